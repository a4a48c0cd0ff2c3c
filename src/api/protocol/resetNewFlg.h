/*
 * Names one kind of badge and one target id per request, with the kinds taken from
 * ProtocolCodes.h.
 */
#pragma once

#include <string>

#include "api/protocol/Protocol.h"
#include "data/ProtocolCodes.h"

namespace mallowfen::protocol {

// Clears "new" badges.
class resetNewFlg : public Protocol {
 public:
  using FlagType = codes::resetNewFlg::FlagType;
  // These repeat the shared codes under this class, so a new kind is added in ProtocolCodes.h
  // first and then aliased here.
  static constexpr FlagType flg_card = codes::resetNewFlg::flg_card;
  static constexpr FlagType flg_icon = codes::resetNewFlg::flg_icon;
  static constexpr FlagType flg_syougou = codes::resetNewFlg::flg_syougou;
  static constexpr FlagType flg_syutamp = codes::resetNewFlg::flg_syutamp;
  static constexpr FlagType flg_friend_list = codes::resetNewFlg::flg_friend_list;
  static constexpr FlagType flg_friend_pending = codes::resetNewFlg::flg_friend_pending;
  static constexpr FlagType flg_cyalume = codes::resetNewFlg::flg_cyalume;

  resetNewFlg();

  using Protocol::Create;
  // Despite the plural name, targetTypes is a single value and goes out as "targetType".
  bool Create(FlagType targetTypes, int targetId);
};

}  // namespace mallowfen::protocol
