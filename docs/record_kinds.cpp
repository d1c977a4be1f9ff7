#include <cstddef>
#include <cstdint>

#include "zt/hostapi/cells.h"
#include "zt/hostapi/host_api_client.h"

// The record kinds this plug-in uses, completed once in a header of its own
// that every file using them includes. The fields below are placeholders:
// write the host's, in its order and with its sizes.
namespace zt {

struct GroupInfo {
  int64_t group;
  int32_t memberCount;
  int32_t memberLimit;
};

struct FriendInfo {
  int64_t qq;
  int32_t age;
  int32_t gender;
};

}  // namespace zt

// 查询群信息 fills a record of the caller's.
int32_t MemberCount(const zt::HostApiClient& client, int64_t account, int64_t group) {
  zt::GroupInfo info{};
  if (!client.查询群信息(account, group, info)) return -1;
  return info.memberCount;
}

// 取好友列表 stores a block of records of its own into the cell, which the
// cell frees; Elements() copies them out.
std::size_t FriendCount(const zt::HostApiClient& client, int64_t account) {
  zt::ArrayCell<zt::FriendInfo> friends;
  client.取好友列表(account, friends);
  return friends.Elements().size();
}
