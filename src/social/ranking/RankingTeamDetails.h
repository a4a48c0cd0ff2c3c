#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"
#include "ui/AbstractPopup.h"

namespace engine {
class Text;
}

// The details text of a ranking of teams, as the server sent it.
class RankingTeamDetails : public AbstractPopup {
 public:
  engine::Ref<engine::Text> txtMsg;

  // A server text: the rich-text subset, cut at 1,000 characters.
  void SetMessage(const std::string& msg);
  void OnClose();
};

// Nodes "txtMsg", "btnClose".
engine::Template<RankingTeamDetails> RankingTeamDetailsTemplate();
