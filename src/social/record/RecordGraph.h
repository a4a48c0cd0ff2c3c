#pragma once

#include <array>
#include <vector>

#include "engine/canvas/Image.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Template.h"

class userGameRecord;

// The line graph of the places of the last ten matches: a point per played
// match, lines joining neighbours. Slot 0 (the latest match) stands at the
// right, so the line reads old to new from left to right.
class RecordGraph : public engine::Component {
 public:
  static constexpr int maxRecord = 10;

  std::array<float, maxRecord> line_x{};  // x of each match slot
  std::array<float, 4> line_y{};          // y of each place, element n - 1 for place n
  engine::Ref<engine::Node> linesParent;
  engine::Template<engine::Image> prefabPoint;
  engine::Template<engine::Image> prefabLine;
  std::vector<engine::Ref<engine::Image>> pointList;
  std::vector<engine::Ref<engine::Image>> lineList;
  std::vector<engine::Vector3> vecList;

  // Draws the record's places (none for no record); the points and lines
  // are made on the first call and reused after.
  void Show(const userGameRecord* record);
};

// Nodes "bg", "linesParent" (the lines "line0".."line8", then the points
// "point0".."point9" once shown).
engine::Template<RecordGraph> RecordGraphTemplate();
