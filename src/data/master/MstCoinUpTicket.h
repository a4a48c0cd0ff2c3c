/*
 * Declares the coin ticket and its list, which MasterData registers.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A ticket that raises the coins of a match.
class MstCoinUpTicket : public mallowfen::IJsonBasedObject {
 public:
  int coinUpTicketId = 0;
  std::string coinUpTicketName;
  int upPctg = 0;
  std::string description;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstCoinUpTicket>;
class MstCoinUpTicketList : public mallowfen::JSonBasedList<MstCoinUpTicket> {
 public:
  // The name is also the table's key in a reply and its file name; changing it would orphan the
  // stored file.
  MstCoinUpTicketList() : JSonBasedList("mstCoinUpTicketList") {}
  std::shared_ptr<MstCoinUpTicket> FindById(int coinUpTicketId) const;
};
