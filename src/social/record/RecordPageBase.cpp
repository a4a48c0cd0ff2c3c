/*
 * Rebuilds a page's statistic rows from a record. RecordList has to give the page its scroll view
 * first; SetRecordData then goes through FillRows, which clears the content and adds each row with
 * AddRecordItem. Derived pages can override SetRecordData and still call FillRows for the common
 * rows.
 */
#include "social/record/RecordPageBase.h"

#include <vector>

#include "data/ConstLanguage.h"
#include "data/model/userGameRecord.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"

void RecordPageBase::SetRecordData(const userGameRecord& record, Record::PAGE_TYPE type) {
  FillRows(record, type);
}

void RecordPageBase::FillRows(const userGameRecord& record, Record::PAGE_TYPE type) {
  // Without a list nothing changes, and pageType_ keeps its former value too.
  if (!scrollRecord || !scrollRecord->content) return;
  engine::Node& content = *scrollRecord->content;
  // Needed before rows are added: AddRecordItem numbers them by child count, so children still
  // counted here would shift the names.
  recordui::DestroyChildren(content);
  pageType_ = type;
  using L = ConstLanguage;
  const std::string times = L::unitTimes;
  auto n = [](int v) { return std::to_string(v); };
  // Values are held as text because the averages come from the record ready to show, while the
  // counts are converted by n.
  struct Row {
    const char* title;
    std::string value;
    std::string unit;
  };
  // The order here is the order on screen; a new statistic goes in where it should appear.
  const std::vector<Row> rows = {
      {L::recordPlayCnt, n(record.playCnt), times},
      {L::recordAve1st, record.ave1st, unitPercent},
      {L::recordAve2nd, record.ave2nd, unitPercent},
      {L::recordAve3rd, record.ave3rd, unitPercent},
      {L::recordAve4th, record.ave4th, unitPercent},
      {L::recordAveRank, record.aveRank, L::unitRanking},
      {L::recordMaxStraightRank1Cnt, n(record.maxStraightRank1Cnt), times},
      {L::recordUseHeartCnt, n(record.useHeartCnt), L::unitNumber},
      {L::recordNarisumashiFugoCnt, n(record.narisumashiFugoCnt), times},
      {L::recordNarisumashiDaifugoCnt, n(record.narisumashiDaifugoCnt), times},
      {L::recordSuitShibariCnt, n(record.suitShibariCnt), times},
      {L::recordNumberShibariCnt, n(record.numberShibariCnt), times},
      {L::recordGekiShibariCnt, n(record.gekiShibariCnt), times},
      {L::recordKaidanCnt, n(record.kaidanCnt), times},
      {L::recordHachigiriCnt, n(record.hachigiriCnt), times},
      {L::recordKakumeiCnt, n(record.kakumeiCnt), times},
      {L::recordKakumeiGaeshiCnt, n(record.kakumeiGaeshiCnt), times},
      {L::recordHansokuAgariCnt, n(record.hansokuAgariCnt), times},
      {L::recordSpade3Cnt, n(record.spade3Cnt), times},
      {L::recordGekokujyoCnt, n(record.gekokujyoCnt), times},
  };
  for (const Row& row : rows)
    AddRecordItem(content, row.title, row.value, row.unit);
}

RecordItem* RecordPageBase::AddRecordItem(engine::Node& parent, const std::string& title,
                                          const std::string& body, const std::string& unit) {
  // Only this copy is renamed, so prefabRecordItem stays the same for the next row.
  engine::Template<RecordItem> named = prefabRecordItem;
  // The count is taken before the new row exists, so the first row gets the name for 0.
  named.name = ui::ItemName(static_cast<int>(parent.childCount()));
  RecordItem& item = engine::Instantiate(named, parent);
  item.SetData(title, body, unit);
  return &item;
}

namespace recordui {

void RecordList(RecordPageBase& page, engine::Node& root, const ui::Rect& rect) {
  ScrollList list = MakeScrollList(root, "scrollRecord", rect);
  page.scrollRecord = list.scroll;
}

}  // namespace recordui
