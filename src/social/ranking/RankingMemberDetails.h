#pragma once

#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

// How the qualifying places of a member ranking are counted: the
// template's own text.
class RankingMemberDetails : public AbstractPopup {
 public:
  void OnClose();
};

// Nodes "txtMsg", "btnClose".
engine::Template<RankingMemberDetails> RankingMemberDetailsTemplate();
