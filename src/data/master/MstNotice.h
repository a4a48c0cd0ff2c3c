/*
 * Declares a notice that can be made in code as well as parsed, and the list that finds notices by
 * id.
 */
#pragma once

#include <memory>
#include <string>

#include "data/master/MstJson.h"
#include "foundation/JSonBasedList.h"

// A notice.
class MstNotice : public mallowfen::IJsonBasedObject {
 public:
  // Needed because the constructor below suppresses the implicit default one, and an empty notice
  // must exist before ParseJSON can fill it.
  MstNotice() = default;
  MstNotice(int noticeId, std::string title, std::string body, std::string imageUrl,
            std::string postingBeginDt);

  int noticeId = 0;
  std::string title;
  std::string body;
  std::string imageUrl;
  std::string postingBeginDt;

  bool ParseJSON(const mallowfen::JSONObjectPtr& json) override;
};

extern template class mallowfen::JSonBasedList<MstNotice>;
class MstNoticeList : public mallowfen::JSonBasedList<MstNotice> {
 public:
  MstNoticeList() : JSonBasedList("mstNoticeList") {}
  std::shared_ptr<MstNotice> FindById(int noticeId) const;
};
