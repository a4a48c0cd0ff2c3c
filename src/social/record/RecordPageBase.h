#pragma once

#include <string>

#include "engine/canvas/ScrollView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/record/Record.h"
#include "social/record/RecordItem.h"
#include "ui/Rect.h"
#include "ui/AbstractPopup.h"

class userGameRecord;

// A page of the play-record popup: the twenty statistic rows of one record
// type. A page lives inside Record; it is never stacked by itself.
class RecordPageBase : public AbstractPopup {
 public:
  std::string unitPercent = "％";
  engine::Ref<engine::ScrollView> scrollRecord;
  engine::Template<RecordItem> prefabRecordItem = RecordItemTemplate();

  Record::PAGE_TYPE pageType() const { return pageType_; }

  // Refills the page from the record.
  virtual void SetRecordData(const userGameRecord& record, Record::PAGE_TYPE type);

  // A row under `parent`: title, then body followed directly by unit.
  RecordItem* AddRecordItem(engine::Node& parent, const std::string& title, const std::string& body,
                            const std::string& unit);

 protected:
  // The twenty rows, in the order the page shows them.
  void FillRows(const userGameRecord& record, Record::PAGE_TYPE type);

 private:
  Record::PAGE_TYPE pageType_ = Record::page_synthesis;
};

namespace recordui {
// The rows' list of a page at `rect`, kept as the page's scrollRecord.
void RecordList(RecordPageBase& page, engine::Node& root, const ui::Rect& rect);
}  // namespace recordui
