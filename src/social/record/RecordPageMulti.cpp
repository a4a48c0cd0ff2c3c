/*
 * Builds the online page by passing a RecordPageMulti to GraphPage, so rows, graph and toggles
 * behave as on the offline page.
 */
#include "social/record/RecordPageMulti.h"

#include "engine/scene/Node.h"

engine::Template<RecordPageBase> RecordPageMultiTemplate() {
  return {"RecordPageMulti", [](engine::Node& root) -> RecordPageBase& {
            auto& self = root.AddComponent<RecordPageMulti>();
            recordui::GraphPage(self, root);
            return self;
          }};
}
