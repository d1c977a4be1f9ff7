// The operations that prepare or finish a host call with work of their own:
// the profile JSON, text defaults, a routine's address, the private channel's
// two numbers, the card code's force_send and the parser object.
#include "zt/hostapi/host_api_client.h"
#include "zt/hostapi/local/card_code.h"
#include "zt/hostapi/local/profile_json.h"
#include "zt/hostapi/text_code_parser.h"
#include "zt/text/text.h"

namespace zt {
namespace {

// The check-in the host's own client sends by default: gallery picture 124
// of category 9 and the text 学习打卡 (UTF-8), everything else empty or 0.
constexpr char kDefaultCheckInForm[] =
    "template_data=&gallery_info=%7B%22category_id%22%3A9%2C%22page%22%3A0%2C%22pic_id%22%3A124%7D"
    "&template_id=%7B%7D&client=2&lgt=0&lat=0&poi=&pic_id="
    "&text=%E5%AD%A6%E4%B9%A0%E6%89%93%E5%8D%A1";

std::optional<std::string> Copied(const std::optional<TextArg>& text) {
  if (!text) return std::nullopt;
  return std::string(text->CStr());
}

}  // namespace

bool HostApiClient::修改资料(int64_t account, std::optional<TextArg> nickname,
                             std::optional<int32_t> gender, std::optional<TextArg> birthday,
                             std::optional<int32_t> occupation, std::optional<TextArg> company,
                             std::optional<TextArg> location, std::optional<TextArg> homeTown,
                             std::optional<TextArg> mail, std::optional<TextArg> note) const {
  const std::string json =
      ProfileJson({Copied(nickname), gender, Copied(birthday), occupation, Copied(company),
                   Copied(location), Copied(homeTown), Copied(mail), Copied(note)});
  return Host_修改资料(account, json);
}

bool HostApiClient::群聊签到(int64_t account, int64_t group, TextArg form) const {
  const char* sent = *form.CStr() ? form.CStr() : kDefaultCheckInForm;
  return Host_群聊签到(account, group, sent);
}

void HostApiClient::重载自身(std::optional<TextArg> text) const {
  Host_重载自身(text ? *text : TextArg("empty"));
}

int32_t HostApiClient::置文件下载(TextArg first, TextArg second, RoutineAddress routine,
                                  TextArg third, int32_t number) const {
  return Host_置文件下载(first, second, routine, third, number);
}

bool HostApiClient::取私信频道Id(int64_t account, int64_t second, int64_t third, int64_t& firstId,
                                 int64_t& secondId) const {
  firstId = 0;
  secondId = 0;
  TextCell firstText;
  TextCell secondText;
  const bool answer = Host_取私信频道Id(account, second, third, firstText, secondText);
  firstId = text::ToInt64(firstText.Text());
  secondId = text::ToInt64(secondText.Text());
  return answer;
}

std::string HostApiClient::构造卡片消息文本代码(TextArg card, int32_t number,
                                                bool forceSend) const {
  return InsertForceSend(Host_构造卡片消息文本代码(card, number), forceSend);
}

TextCodeParser HostApiClient::创建野山桃文本代码解析类对象() const {
  return ParserFromHostAnswer(Host_创建野山桃文本代码解析类对象());
}

}  // namespace zt
