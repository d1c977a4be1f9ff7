// The host's record kinds. Their layouts are the host's: the client only
// passes their addresses, so each kind is a distinct type that plug-in code
// completes with the host's layout, and a record of one kind cannot be
// passed where another is expected.
#pragma once

#define ZT_RECORD_KINDS(X)                                                                   \
  X(FriendInfo) X(GroupListItem) X(GroupMemberItem) X(DiscussionMemberItem)                  \
  X(ForwardedMessageItem) X(GroupInfo) X(WalletInfo) X(OrderDetail) X(PaymentVerification)   \
  X(GroupFileItem) X(UnclaimedRedPacketItem) X(GroupMemberBrief) X(GroupMemberInfo)          \
  X(ProfileDisplaySettings) X(LoginDeviceInfo) X(SubscriptionItem) X(DiscussionItem)         \
  X(GroupAppItem) X(GroupCollectionItem) X(GroupCollectionStatus) X(MemberRemovalItem)       \
  X(ChannelSearchItem) X(ChannelMemberItem) X(ChannelInfo) X(ChannelMemberRoleItem)          \
  X(ChannelRoleItem) X(SubChannelItem) X(ChannelUserProfileItem) X(ChannelUserInfo)          \
  X(SubChannelGroupItem) X(ChannelUserItem) X(TopicPostItem) X(ScheduleInfo)

namespace zt {

#define ZT_DECLARE_RECORD(R) struct R;
ZT_RECORD_KINDS(ZT_DECLARE_RECORD)
#undef ZT_DECLARE_RECORD

}  // namespace zt
