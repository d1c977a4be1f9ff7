// The operations that hand the host byte data as a data address and a count,
// or receive it through a byte-array cell; six of them append the uploaded
// item's attributes to the code the host returns.
#include "hostapi/attribute_suffix.h"
#include "hostapi/host_api_client.h"

namespace zt {
namespace {

using kind::Flag;
using kind::Payload;

}  // namespace

std::string HostApiClient::上传好友图片(int64_t account, int64_t friendQq, bool flag,
                                     const Bytes& picture, int32_t width, int32_t height,
                                     bool cartoon, TextArg text) const {
  const std::string code = CallApi<result::Text>(Api::上传好友图片, account, friendQq,
                                                 Flag::Host(flag), Payload::Host(picture));
  return AppendCodeAttributes(code, {width, height, cartoon, text.CStr(), std::nullopt});
}

std::string HostApiClient::上传群图片(int64_t account, int64_t group, bool flag,
                                    const Bytes& picture, int32_t width, int32_t height,
                                    bool cartoon, TextArg text) const {
  const std::string code = CallApi<result::Text>(Api::上传群图片, account, group,
                                                 Flag::Host(flag), Payload::Host(picture));
  return AppendCodeAttributes(code, {width, height, cartoon, text.CStr(), std::nullopt});
}

std::string HostApiClient::上传好友语音(int64_t account, int64_t friendQq, int32_t number,
                                     TextArg text, const Bytes& voice, int32_t duration) const {
  const std::string code = CallApi<result::Text>(Api::上传好友语音, account, friendQq, number,
                                                 text.CStr(), Payload::Host(voice));
  return AppendCodeAttributes(code, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传群语音(int64_t account, int64_t group, int32_t number,
                                    TextArg text, const Bytes& voice, int32_t duration) const {
  const std::string code = CallApi<result::Text>(Api::上传群语音, account, group, number,
                                                 text.CStr(), Payload::Host(voice));
  return AppendCodeAttributes(code, {std::nullopt, std::nullopt, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传头像(int64_t account, const Bytes& picture) const {
  return CallApi<result::Text>(Api::上传头像, account, Payload::Host(picture));
}

bool HostApiClient::上传群头像(int64_t account, int64_t group, const Bytes& picture) const {
  return CallApi<result::Flag>(Api::上传群头像, account, group, Payload::Host(picture));
}

std::string HostApiClient::发送群公告(int64_t account, int64_t group, TextArg first,
                                    TextArg second, const Bytes& picture, TextArg third,
                                    bool flag1, bool flag2, bool flag3, bool flag4,
                                    bool flag5) const {
  // The picture is fifth for the caller but last for the host.
  return CallApi<result::Text>(Api::发送群公告, account, group, first.CStr(), second.CStr(),
                               third.CStr(), Flag::Host(flag1), Flag::Host(flag2),
                               Flag::Host(flag3), Flag::Host(flag4), Flag::Host(flag5),
                               Payload::Host(picture));
}

std::string HostApiClient::上传小视频(int64_t account, int64_t target, TextArg text,
                                    const Bytes& video, int32_t width, int32_t height,
                                    int32_t duration) const {
  const std::string code = CallApi<result::Text>(Api::上传小视频, account, target, text.CStr(),
                                                 Payload::Host(video));
  return AppendCodeAttributes(code, {width, height, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传照片墙图片(int64_t account, const Bytes& picture) const {
  return CallApi<result::Text>(Api::上传照片墙图片, account, Payload::Host(picture));
}

std::string HostApiClient::QQ列表_二维码登录_拉取二维码(int64_t number, Bytes& picture) const {
  if (Address(Api::QQ列表_二维码登录_拉取二维码) == 0) return {};
  // An empty block, which the host may replace by one holding the picture.
  ByteArrayCell cell{Bytes()};
  std::string answer =
      CallApi<result::Text>(Api::QQ列表_二维码登录_拉取二维码, number, cell.Location());
  picture = cell.Contents();
  return answer;
}

std::string HostApiClient::上传频道图片(int64_t account, int64_t second, int64_t third,
                                     const Bytes& picture, int32_t width, int32_t height,
                                     bool cartoon) const {
  const std::string code = CallApi<result::Text>(Api::上传频道图片, account, second, third,
                                                 Payload::Host(picture));
  return AppendCodeAttributes(code, {width, height, cartoon, std::nullopt, std::nullopt});
}

std::string HostApiClient::上传群聊语音红包匹配语音(int64_t account, int64_t group,
                                              const Bytes& voice) const {
  return CallApi<result::Text>(Api::上传群聊语音红包匹配语音, account, group,
                               Payload::Host(voice));
}

}  // namespace zt
