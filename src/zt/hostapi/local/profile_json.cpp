#include "zt/hostapi/local/profile_json.h"

#include "zt/text/json_escape.h"
#include "zt/text/text.h"

namespace zt {
namespace {

// The host knows no other value, so anything outside the range becomes the
// first one.
std::string BoundedNumber(int32_t value, int32_t high) {
  return text::ToText(value >= 1 && value <= high ? value : 1);
}

class ItemWriter {
 public:
  void Text(const char* key, const std::optional<std::string>& value) {
    if (value) Item(key, text::JsonEscape(*value));
  }
  void Number(const char* key, const std::optional<int32_t>& value, int32_t high) {
    if (value) Item(key, BoundedNumber(*value, high));
  }
  std::string Take() const { return items_.Take(); }

 private:
  void Item(const char* key, const std::string& value) {
    if (items_.Size()) items_.Append(",");
    items_.Append("\"", key, "\":\"", value, "\"");
  }
  text::TextBuilder items_;
};

}  // namespace

std::string ProfileJson(const ProfileChange& change) {
  ItemWriter items;
  items.Text("昵称", change.nickname);
  items.Number("性别", change.gender, 2);
  items.Text("生日", change.birthday);
  items.Number("职业", change.occupation, 14);
  items.Text("公司", change.company);
  items.Text("所在地", change.location);
  items.Text("家乡", change.homeTown);
  items.Text("邮箱", change.mail);
  items.Text("个人说明", change.note);
  return "{\"info\":{" + items.Take() + "}}";
}

}  // namespace zt
