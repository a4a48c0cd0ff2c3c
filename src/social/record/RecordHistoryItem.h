#pragma once

#include <array>

#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class userGameRecordHistory;

// One past match of the history: when it was played, its class, the hearts
// spent and the items used (impersonation, coin-up ticket, card-experience-up
// ticket, in that order and without gaps).
class RecordHistoryItem : public engine::Component {
 public:
  static constexpr const char* folderIconItemPath = "iconItem";

  engine::Ref<engine::Text> txtTime;
  engine::Ref<engine::Image> imgRank;
  engine::Ref<engine::Text> txtHeart;
  std::array<engine::Ref<engine::Image>, 3> imgTickets;

  // classSprite: none leaves the row without a class picture.
  void SetData(const userGameRecordHistory& match, engine::SpritePtr classSprite);
};

// Nodes "txtTime", "imgRank", "txtHeart", "imgTickets" ("imgTicket0".."2").
engine::Template<RecordHistoryItem> RecordHistoryItemTemplate();
