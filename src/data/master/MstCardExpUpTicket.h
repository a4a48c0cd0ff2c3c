/*
 * Declares the card experience ticket and its list, which MasterData registers.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A ticket that raises the card experience of a match.
class MstCardExpUpTicket : public mallowfen::IJsonBasedObject {
 public:
  int cardExpUpTicketId = 0;
  std::string cardExpUpTicketName;
  int upPctg = 0;
  std::string description;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

// Stops units that include this header from instantiating the list themselves; they link to the
// instantiation in MstCardExpUpTicket.cpp.
extern template class mallowfen::JSonBasedList<MstCardExpUpTicket>;
class MstCardExpUpTicketList : public mallowfen::JSonBasedList<MstCardExpUpTicket> {
 public:
  MstCardExpUpTicketList() : JSonBasedList("mstCardExpUpTicketList") {}
  std::shared_ptr<MstCardExpUpTicket> FindById(int ticketId) const;
};
