#pragma once

#include "engine/scene/Template.h"
#include "social/record/RecordPageSingle.h"

// The page of online matches: the offline page's twin.
class RecordPageMulti : public RecordPageSingle {};

// Nodes as RecordPageSingleTemplate's.
engine::Template<RecordPageBase> RecordPageMultiTemplate();
