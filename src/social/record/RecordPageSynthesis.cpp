/*
 * Builds the page of all matches from a single tall list; having no graph, it uses the inherited
 * SetRecordData unchanged.
 */
#include "social/record/RecordPageSynthesis.h"

#include "engine/scene/Node.h"
#include "ui/Layout.h"

engine::Template<RecordPageBase> RecordPageSynthesisTemplate() {
  return {"RecordPageSynthesis", [](engine::Node& root) -> RecordPageBase& {
            auto& self = root.AddComponent<RecordPageSynthesis>();
            recordui::RecordList(self, root, {.pos = {0, 0}, .size = {560, 820}});
            return self;
          }};
}
