// The profile-change JSON for 修改资料 from arbitrary fields: read with a
// strict JSON reader, as GBK, it must be {"info":{...}} holding exactly the
// fields passed, in their order, each text read back as it was given and each
// number within its range.
#include <vector>

#include "fuzz_input.h"
#include "gbk_reference.h"
#include "json_reader.h"
#include "zt/hostapi/local/profile_json.h"

namespace {

// A field's key in GBK, as the host reads it.
struct Field {
  const char* key;
  std::optional<std::string> zt::ProfileChange::*text;
  std::optional<int32_t> zt::ProfileChange::*number;
  int32_t high;
};

const Field kFields[] = {
    {"\xEA\xC7\xB3\xC6", &zt::ProfileChange::nickname, nullptr, 0},              // 昵称
    {"\xD0\xD4\xB1\xF0", nullptr, &zt::ProfileChange::gender, 2},                // 性别
    {"\xC9\xFA\xC8\xD5", &zt::ProfileChange::birthday, nullptr, 0},              // 生日
    {"\xD6\xB0\xD2\xB5", nullptr, &zt::ProfileChange::occupation, 14},           // 职业
    {"\xB9\xAB\xCB\xBE", &zt::ProfileChange::company, nullptr, 0},               // 公司
    {"\xCB\xF9\xD4\xDA\xB5\xD8", &zt::ProfileChange::location, nullptr, 0},      // 所在地
    {"\xBC\xD2\xCF\xE7", &zt::ProfileChange::homeTown, nullptr, 0},              // 家乡
    {"\xD3\xCA\xCF\xE4", &zt::ProfileChange::mail, nullptr, 0},                  // 邮箱
    {"\xB8\xF6\xC8\xCB\xCB\xB5\xC3\xF7", &zt::ProfileChange::note, nullptr, 0},  // 个人说明
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  zt::ProfileChange change;
  // What each passed field must read back as, in order.
  std::vector<std::pair<std::string, std::string>> expected;
  for (const Field& f : kFields) {
    if (in.ConsumeBool()) continue;
    if (f.text) {
      const std::string t = fuzz::Text(in, 32);
      change.*f.text = t;
      expected.emplace_back(f.key, ref::AsRead(t));
    } else {
      const int32_t n = fuzz::Number(in, f.high);
      change.*f.number = n;
      expected.emplace_back(f.key, std::to_string(n >= 1 && n <= f.high ? n : 1));
    }
  }

  const std::string json = zt::ProfileJson(change);
  std::optional<std::unique_ptr<fuzz::JsonValue>> doc = fuzz::JsonReader(json).ReadDocument();
  FUZZ_CHECK(doc.has_value());
  const auto& top = (*doc)->members;
  FUZZ_CHECK(top.size() == 1 && top[0].first == "info");
  const auto& items = top[0].second->members;
  FUZZ_CHECK(items.size() == expected.size());
  for (std::size_t k = 0; k < items.size(); ++k) {
    FUZZ_CHECK_EQ_TEXT(items[k].first, expected[k].first);
    FUZZ_CHECK(items[k].second->kind == fuzz::JsonValue::Kind::kString);
    FUZZ_CHECK_EQ_TEXT(items[k].second->text, expected[k].second);
  }
  return 0;
}
