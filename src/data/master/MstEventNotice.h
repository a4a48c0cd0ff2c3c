/*
 * Declares the event notice and its list, which is not among the tables MasterData registers.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A notice of one event.
class MstEventNotice : public mallowfen::IJsonBasedObject {
 public:
  // The constructor with five arguments suppresses the implicit default one, so it is requested
  // here.
  MstEventNotice() = default;
  MstEventNotice(int noticeId, std::string title, std::string body, std::string imageUrl,
                 std::string dispDt);

  int noticeId = 0;
  std::string title;
  std::string body;
  std::string imageUrl;
  std::string dispDt;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstEventNotice>;
class MstEventNoticeList : public mallowfen::JSonBasedList<MstEventNotice> {
 public:
  MstEventNoticeList() : JSonBasedList("mstEventNoticeList") {}
  std::shared_ptr<MstEventNotice> FindById(int noticeId) const;
};
