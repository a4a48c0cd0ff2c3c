#pragma once

#include "engine/scene/Template.h"
#include "social/record/RecordPageBase.h"

// The page of all matches: the statistic rows only.
class RecordPageSynthesis : public RecordPageBase {};

// Nodes "scrollRecord" (rows "item0".."item19" under its "content").
engine::Template<RecordPageBase> RecordPageSynthesisTemplate();
