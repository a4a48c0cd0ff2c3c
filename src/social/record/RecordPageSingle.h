#pragma once

#include <array>

#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Toggle.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "social/record/RecordGraph.h"
#include "social/record/RecordPageBase.h"

// The page of offline matches: the statistic rows, the graph of the last
// ten places, and a second list (the special plays explained) chosen by the
// page's two toggles.
class RecordPageSingle : public RecordPageBase {
 public:
  enum RecordType { statistics = 0, yaku = 1 };

  engine::Ref<RecordGraph> recordGraph;
  engine::Ref<engine::ScrollView> scrollYaku;
  std::array<engine::Ref<engine::Toggle>, 2> toggles;
  int recordType = statistics;

  void SetRecordData(const userGameRecord& record, Record::PAGE_TYPE type) override;
  void OnToggleRecordType(int type);
};

// Nodes "RecordGraph", "toggles" ("toggle0" statistics, "toggle1" special
// plays), "scrollRecord", "scrollYaku".
engine::Template<RecordPageBase> RecordPageSingleTemplate();

namespace recordui {
// The graph, toggles and two lists of the offline and online pages.
void GraphPage(RecordPageSingle& page, engine::Node& root);
}  // namespace recordui
