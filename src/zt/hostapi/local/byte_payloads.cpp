// The operations that hand the host byte data as a data address and a count,
// or receive it through a byte-array cell; six of them append the uploaded
// item's attributes to the code the host returns. The words each host API
// receives are the registry's (Host_ calls, generated).
#include "zt/hostapi/host_api_client.h"
#include "zt/hostapi/local/attribute_suffix.h"

namespace zt {

std::string HostApiClient::上传好友图片(int64_t account, int64_t friendQq, bool flag,
                                        const Bytes& picture, int32_t width, int32_t height,
                                        bool cartoon, TextArg text) const {
  const std::string code = Host_上传好友图片(account, friendQq, flag, picture);
  return AppendCodeAttributes(code, {width, height, cartoon, text.CStr(), std::nullopt});
}

std::string HostApiClient::上传群图片(int64_t account, int64_t group, bool flag,
                                      const Bytes& picture, int32_t width, int32_t height,
                                      bool cartoon, TextArg text) const {
  const std::string code = Host_上传群图片(account, group, flag, picture);
  return AppendCodeAttributes(code, {width, height, cartoon, text.CStr(), std::nullopt});
}

std::string HostApiClient::上传好友语音(int64_t account, int64_t friendQq, int32_t number,
                                        TextArg text, const Bytes& voice, int32_t duration) const {
  const std::string code = Host_上传好友语音(account, friendQq, number, text, voice);
  return AppendCodeAttributes(code,
                              {std::nullopt, std::nullopt, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传群语音(int64_t account, int64_t group, int32_t number, TextArg text,
                                      const Bytes& voice, int32_t duration) const {
  const std::string code = Host_上传群语音(account, group, number, text, voice);
  return AppendCodeAttributes(code,
                              {std::nullopt, std::nullopt, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传头像(int64_t account, const Bytes& picture) const {
  return Host_上传头像(account, picture);
}

bool HostApiClient::上传群头像(int64_t account, int64_t group, const Bytes& picture) const {
  return Host_上传群头像(account, group, picture);
}

std::string HostApiClient::发送群公告(int64_t account, int64_t group, TextArg first, TextArg second,
                                      const Bytes& picture, TextArg third, bool flag1, bool flag2,
                                      bool flag3, bool flag4, bool flag5) const {
  // The picture is fifth for the caller but last for the host.
  return Host_发送群公告(account, group, first, second, third, flag1, flag2, flag3, flag4, flag5,
                         picture);
}

std::string HostApiClient::上传小视频(int64_t account, int64_t target, TextArg text,
                                      const Bytes& video, int32_t width, int32_t height,
                                      int32_t duration) const {
  const std::string code = Host_上传小视频(account, target, text, video);
  return AppendCodeAttributes(code, {width, height, std::nullopt, std::nullopt, duration});
}

std::string HostApiClient::上传照片墙图片(int64_t account, const Bytes& picture) const {
  return Host_上传照片墙图片(account, picture);
}

std::string HostApiClient::QQ列表_二维码登录_拉取二维码(int64_t number, Bytes& picture) const {
  if (Address(Api::QQ列表_二维码登录_拉取二维码) == 0) return {};
  // An empty block, which the host may replace by one holding the picture.
  ByteArrayCell cell{Bytes()};
  std::string answer = Host_QQ列表_二维码登录_拉取二维码(number, cell);
  picture = cell.Contents();
  return answer;
}

std::string HostApiClient::上传频道图片(int64_t account, int64_t second, int64_t third,
                                        const Bytes& picture, int32_t width, int32_t height,
                                        bool cartoon) const {
  const std::string code = Host_上传频道图片(account, second, third, picture);
  return AppendCodeAttributes(code, {width, height, cartoon, std::nullopt, std::nullopt});
}

std::string HostApiClient::上传群聊语音红包匹配语音(int64_t account, int64_t group,
                                                    const Bytes& voice) const {
  return Host_上传群聊语音红包匹配语音(account, group, voice);
}

}  // namespace zt
