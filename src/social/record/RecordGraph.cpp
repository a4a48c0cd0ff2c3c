/*
 * Turns the places stored in a record into a line graph, using a fixed pool of images. The
 * template first sets the coordinates of slots and places, the parent node and the two image
 * prefabs. Show then makes the pool if it is empty, hides it, collects the points in vecList and
 * lays out as many lines and points as that list needs. As every call starts with all images
 * hidden, a short graph leaves nothing behind from a longer one.
 */
#include "social/record/RecordGraph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "data/model/userGameRecord.h"
#include "engine/scene/Node.h"
#include "social/record/RecordScreenLayout.h"
#include "ui/Layout.h"
#include "ui/PopupWidgets.h"

void RecordGraph::Show(const userGameRecord* record) {
  // One set of lines and points for the popup's life: a page shown again
  // reuses them rather than stacking new ones.
  if (linesParent && lineList.empty() && pointList.empty()) {
    // Ten points have nine gaps between them, so there is one line fewer than points. The lines
    // become children of linesParent ahead of the points.
    for (int i = 0; i < maxRecord - 1; ++i) {
      engine::Image& line = engine::Instantiate(prefabLine, *linesParent);
      line.node().SetName("line" + std::to_string(i));
      line.node().SetActive(false);
      lineList.emplace_back(&line);
    }
    for (int i = 0; i < maxRecord; ++i) {
      engine::Image& point = engine::Instantiate(prefabPoint, *linesParent);
      point.node().SetName("point" + std::to_string(i));
      point.node().SetActive(false);
      pointList.emplace_back(&point);
    }
  }
  for (const auto& line : lineList)
    if (line) line->node().SetActive(false);
  for (const auto& point : pointList)
    if (point) point->node().SetActive(false);

  // Emptied before the null test, so a call without a record leaves an empty graph and no stale
  // positions.
  vecList.clear();
  if (!record) return;
  // The list may be shorter or longer than the graph; entries past the tenth are ignored.
  const int slots = std::min<int>(maxRecord, static_cast<int>(record->pastRankList.size()));
  for (int i = 0; i < slots; ++i) {
    const int r = record->pastRankList[static_cast<std::size_t>(i)];
    // The graph ends at the first slot without a match; a place outside the
    // four ends it too rather than reading past the places.
    if (r < 1 || r > static_cast<int>(line_y.size())) break;
    // Places count from 1 and line_y from 0. Places 1, 3, 0, 2 give (207, 84) and (161, -28), then
    // the 0 stops the loop and the last 2 is not drawn.
    vecList.push_back(
        {line_x[static_cast<std::size_t>(i)], line_y[static_cast<std::size_t>(r - 1)], 0});
  }

  // Written as k + 1 < size because size() - 1 would wrap to a huge number for an empty list. A
  // single point gets no line.
  for (std::size_t k = 0; k + 1 < vecList.size() && k < lineList.size(); ++k) {
    engine::Image* line = lineList[k].get();
    if (!line) continue;
    const engine::Vector3 a = vecList[k];
    const engine::Vector3 b = vecList[k + 1];
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    engine::Node& n = line->node();
    // The image is stretched to the distance between the two points and centred on their midpoint.
    // From (207, 84) to (161, -28) the length is about 121 and the centre (184, 28).
    n.rect().sizeDelta = {std::sqrt(dx * dx + dy * dy), 4.5f};
    n.rect().anchoredPosition = {0, 0};
    n.transform().localPosition = {(a.x + b.x) / 2, (a.y + b.y) / 2, 0};
    // atan2 gives radians, and the factor turns them into degrees. It also copes with dx = 0,
    // where a plain division would not.
    n.transform().localRotation = engine::Quaternion::Euler(0, 0, std::atan2(dy, dx) * 57.29578f);
    n.SetActive(true);
  }
  for (std::size_t k = 0; k < vecList.size() && k < pointList.size(); ++k) {
    engine::Image* point = pointList[k].get();
    if (!point) continue;
    point->node().rect().anchoredPosition = {0, 0};
    point->node().transform().localPosition = vecList[k];
    point->node().SetActive(true);
  }
}

engine::Template<RecordGraph> RecordGraphTemplate() {
  return {"RecordGraph", [](engine::Node& root) -> RecordGraph& {
            root.rect().sizeDelta = {520, 250};
            ui::Image(root, "bg", ui::Fill(), recordui::Art("graph_bg"));
            auto& self = root.AddComponent<RecordGraph>();
            // Slot 0, the latest match, at the right; place 1 at the top.
            for (int i = 0; i < RecordGraph::maxRecord; ++i)
              self.line_x[static_cast<std::size_t>(i)] = 207.0f - 46.0f * static_cast<float>(i);
            // Must be set before the captions below, which read their heights from it. Rows are 56
            // apart around the centre, while the slots run from x = 207 down to -207.
            self.line_y = {84.0f, 28.0f, -28.0f, -84.0f};
            self.linesParent = &ui::Box(root, "linesParent", {.size = {520, 250}});
            // The places beside the graph's rows.
            for (int r = 1; r <= 4; ++r)
              popupui::Text(
                  root, "place" + std::to_string(r),
                  {.pos = {-236, self.line_y[static_cast<std::size_t>(r - 1)]}, .size = {44, 30}},
                  20, std::to_string(r) + "位");
            // No size is given here because Show sizes each line to its gap; the points keep the
            // fixed size set in their own prefab.
            self.prefabLine = {"line", [](engine::Node& n) -> engine::Image& {
                                 auto& image = n.AddComponent<engine::Image>();
                                 image.SetSprite(recordui::Art("line"));
                                 return image;
                               }};
            self.prefabPoint = {"point", [](engine::Node& n) -> engine::Image& {
                                  n.rect().sizeDelta = {18, 18};
                                  auto& image = n.AddComponent<engine::Image>();
                                  image.SetSprite(recordui::Art("point"));
                                  return image;
                                }};
            return self;
          }};
}
