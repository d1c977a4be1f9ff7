// The JSON text of a profile change for the host's 修改资料. Free of
// windows.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zt {

// The fields of a profile change; a field left empty (nullopt) is not sent,
// while an empty text is sent as an empty value.
struct ProfileChange {
  std::optional<std::string> nickname;  // 昵称
  std::optional<int32_t> gender;        // 性别, 1 to 2
  std::optional<std::string> birthday;  // 生日
  std::optional<int32_t> occupation;    // 职业, 1 to 14
  std::optional<std::string> company;   // 公司
  std::optional<std::string> location;  // 所在地
  std::optional<std::string> homeTown;  // 家乡
  std::optional<std::string> mail;      // 邮箱
  std::optional<std::string> note;      // 个人说明
};

// {"info":{"key":"value",...}} without white space, the fields in the order
// above. Texts are escaped as JSON strings; a number outside its range is
// sent as 1.
std::string ProfileJson(const ProfileChange& change);

}  // namespace zt
