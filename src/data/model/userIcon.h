/*
 * Declares one record class and one list class for each kind of item, all to the same pattern: the
 * record reads its own JSON object through the virtual ParseJSON, and the list holds records by
 * shared pointer and finds one by its id. userInfo keeps these lists, apart from userAgentList,
 * and swaps in a whole new list when a reply carries the matching key. A record fetched earlier
 * stays alive but belongs to the old list, so look it up again after a reply.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "foundation/JSonBasedList.h"
#include "foundation/RecordJson.h"

// The player's items as "userInfo" reports them: icons, titles, stamps,
// glowsticks and the two kinds of match ticket.

class userIcon : public mallowfen::IJsonBasedObject {
 public:
  int iconId = 0;
  int iconCnt = 0;
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

// Keeps units that include this header from instantiating the list's non-inline members; one
// source file must provide the matching explicit instantiation, or uses of them fail to link.
extern template class mallowfen::JSonBasedList<userIcon>;
class userIconList : public mallowfen::JSonBasedList<userIcon> {
 public:
  // The same text is the key under which userInfo::ParseJSON looks for the list.
  userIconList() : JSonBasedList("userIconList") {}
  // Const applies to the list only: the record comes back through a pointer to non-const.
  std::shared_ptr<userIcon> FindById(int iconId) const;
};

class userSyogo : public mallowfen::IJsonBasedObject {
 public:
  int syogoId = 0;
  int achieveCnt = 0;
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userSyogo>;
class userSyogoList : public mallowfen::JSonBasedList<userSyogo> {
 public:
  userSyogoList() : JSonBasedList("userSyogoList") {}
  std::shared_ptr<userSyogo> FindById(int syogoId) const;
};

class userStamp : public mallowfen::IJsonBasedObject {
 public:
  // Unlike an icon, a stamp has no count, only its id and the new flag.
  int stampId = 0;
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userStamp>;
class userStampList : public mallowfen::JSonBasedList<userStamp> {
 public:
  userStampList() : JSonBasedList("userStampList") {}
  std::shared_ptr<userStamp> FindById(int stampId) const;
};

class userCyalume : public mallowfen::IJsonBasedObject {
 public:
  int cyalumeId = 0;  // colour code 501 to 510
  int cyalumeCnt = 0;
  bool isNew = false;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userCyalume>;
class userCyalumeList : public mallowfen::JSonBasedList<userCyalume> {
 public:
  userCyalumeList() : JSonBasedList("userCyalumeList") {}
  std::shared_ptr<userCyalume> FindById(int cyalumeId) const;
};

class userCoinUpTicket : public mallowfen::IJsonBasedObject {
 public:
  int coinUpTicketId = 0;
  int ticketCnt = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userCoinUpTicket>;
class userCoinUpTicketList : public mallowfen::JSonBasedList<userCoinUpTicket> {
 public:
  userCoinUpTicketList() : JSonBasedList("userCoinUpTicketList") {}
  std::shared_ptr<userCoinUpTicket> FindById(int coinUpTicketId) const;
};

class userCardExpUpTicket : public mallowfen::IJsonBasedObject {
 public:
  int cardExpUpTicketId = 0;
  int ticketCnt = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userCardExpUpTicket>;
class userCardExpUpTicketList : public mallowfen::JSonBasedList<userCardExpUpTicket> {
 public:
  userCardExpUpTicketList() : JSonBasedList("userCardExpUpTicketList") {}
  std::shared_ptr<userCardExpUpTicket> FindById(int cardExpUpTicketId) const;
};

class userAgent : public mallowfen::IJsonBasedObject {
 public:
  int agentId = 0;
  int agentCnt = 0;
  bool ParseJSON(const recordjson::Json& json) override;
};

extern template class mallowfen::JSonBasedList<userAgent>;
// userInfo has no field for this list, so userInfo::ParseJSON does not fill it.
class userAgentList : public mallowfen::JSonBasedList<userAgent> {
 public:
  userAgentList() : JSonBasedList("userAgentList") {}
  std::shared_ptr<userAgent> FindById(int agentId) const;
};
