/*
 * Builds numbered picture pages and slides them as a ring by means of one running offset. Show
 * makes the pages and their dots, and ResetRing starts the timed advance. Update then alternates
 * between AUTO, which counts waitAuto down and picks the next page, and SNAPPING, which eases
 * offset towards offsetSnap. OnLeft and OnRight choose the page themselves and clear isAuto, which
 * ends the timed advance. Arriving at the last page unlocks the start button, whose OnClose closes
 * the popup and runs the stored callback.
 */
#include "home/introduction/IntroductionBase.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupWidgets.h"

namespace {

void Interactable(engine::Ref<engine::Button>& b, bool on) {
  if (b) b->SetInteractable(on);
}

bool IsInteractable(const engine::Ref<engine::Button>& b) {
  return b && b->interactable();
}

void ButtonSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
}

}  // namespace

void IntroductionBase::Show(bool active, OnClick click) {
  if (active) {
    onClick = std::move(click);
    isAuto = true;
    introductionItems.clear();
    introductionDispItems.clear();
    for (int i = 1; i <= page_max; ++i) {
      if (!goParent || !prefabIntroductionItemBase.build) break;
      engine::Node& cell = ui::ListItem(*goParent, i - 1);
      IntroductionItemBase* item = nullptr;
      try {
        item = &engine::Instantiate(prefabIntroductionItemBase, cell);
      } catch (...) {
        Debug::LogCurrentException("home: an introduction page cannot be made and is left out");
        item = nullptr;
      }
      if (!item) continue;
      // File names count from 1 while cells count from 0: the first page takes cell 0 and the file
      // name ending in 1.
      item->Set(folderPath, fileName + std::to_string(i));
      introductionItems.emplace_back(item);
    }
    dots.clear();
    if (grid_dot && grid_dot->childCount() > 0 && !introductionItems.empty()) {
      // The layout supplies the first dot, which also sets the size of the others; four pages need
      // three copies.
      engine::Node& first = *grid_dot->GetChild(0);
      dots.emplace_back(first.GetComponent<engine::Image>());
      for (std::size_t i = 1; i < introductionItems.size(); ++i) {
        engine::Node& copy = ui::Image(*grid_dot, "dot" + std::to_string(i),
                                       {.pos = {0, 0}, .size = first.rect().sizeDelta}, nullptr)
                                 .node();
        dots.emplace_back(copy.GetComponent<engine::Image>());
      }
    }
    Interactable(btn_start, false);
    Interactable(btn_left, false);
    // A single page never snaps, so nothing would ever make the start
    // button usable: the popup could not be left.
    if (introductionItems.size() < 2) {
      Interactable(btn_start, true);
      Interactable(btn_right, false);
    }
    ResetRing();
  }
  // With `active` false this is the sole step: pages and the stored callback stay as they were.
  node().SetActive(active);
}

void IntroductionBase::ResetRing() {
  offset = 0;
  introductionDispItems = introductionItems;
  waitAuto = kAutoWait;
  move = AUTO;
}

void IntroductionBase::SetAuto() {
  waitAuto = kAutoWait;
  move = AUTO;
}

float IntroductionBase::Wrap(float p) const {
  const float ring = static_cast<float>(introductionDispItems.size()) * AD_WIDTH;
  if (ring <= 0) return 0;
  // Rounding down also brings negative positions into the ring: with three pages of 640 the ring
  // is 1920, and -640 becomes 1280.
  float w = p - ring * std::floor(p / ring);
  return std::clamp(w, 0.0f, ring);
}

void IntroductionBase::Update() {
  const int n = static_cast<int>(introductionDispItems.size());
  const float W = AD_WIDTH;
  const float dt = engine::Time::deltaTime();
  if (n < 2) {
    offset = 0;
  } else if (move == AUTO) {
    waitAuto -= dt;
    if (waitAuto <= 0) {
      offset = Wrap(offset);
      // Whole widths passed, plus one: an offset of 640 is page 1, so the next is page 2.
      page = (static_cast<int>(offset / W) + 1) % (n + 1);
      offsetSnap = W * static_cast<float>(page);
      move = SNAPPING;
    }
  } else if (move == SNAPPING) {
    // Covers a share of the remaining way: a frame of 0.02 s takes a fifth, so 640 shrinks to 512.
    // The clamp prevents overshooting when a frame lasts longer than 0.1 s.
    offset += (offsetSnap - offset) * std::clamp(10.0f * dt, 0.0f, 1.0f);
    if (std::fabs(offset - offsetSnap) < 1.0f) {
      Interactable(btn_left, page > 0);
      Interactable(btn_right, page < page_max - 1);
      // Set to the exact position because AUTO truncates offset / W; a leftover 639.5 would count
      // as page 0.
      offset = Wrap(offsetSnap);
      // On the last page, or after a button press, move stays SNAPPING, so no new countdown
      // begins.
      if (page >= 0 && page < page_max - 1 && isAuto) {
        waitAuto = kAutoWait;
        move = AUTO;
      }
      // Only ever switched on here, so paging back from the last page leaves the start button
      // usable.
      if (!IsInteractable(btn_start)) Interactable(btn_start, page >= page_max - 1);
    }
  }
  for (int i = 0; i < n; ++i) {
    IntroductionItemBase* item = introductionDispItems[static_cast<std::size_t>(i)].get();
    if (!item) continue;
    float x = W * static_cast<float>(i) - offset;
    // Pages far to the left rejoin on the right: with three pages and an offset of 1280, page 0
    // goes from -1280 to 640, just after page 2.
    while (x < -W)
      x += static_cast<float>(n) * W;
    engine::Node* cell = item->node().parent();
    engine::Node& target = cell ? *cell : item->node();
    target.rect().anchoredPosition = {x, 0};
  }
  for (std::size_t i = 0; i < dots.size(); ++i) {
    engine::Image* dot = dots[i].get();
    if (!dot) continue;
    dot->SetColor(static_cast<int>(i) == page ? color_dot_on : color_dot_off);
  }
}

void IntroductionBase::OnLeft() {
  if (page <= 0) return;
  ButtonSound();
  isAuto = false;
  // Adding page_max before the remainder keeps the sum from going negative; page 2 of 4 gives 5 %
  // 4 = 1.
  page = (page + page_max - 1) % page_max;
  offsetSnap = AD_WIDTH * static_cast<float>(page);
  Interactable(btn_left, page > 0);
  Interactable(btn_right, page < page_max - 1);
  move = SNAPPING;
}

void IntroductionBase::OnRight() {
  if (page >= page_max - 1) return;
  ButtonSound();
  isAuto = false;
  page = (page + 1) % page_max;
  // Only the target changes; Update slides on from the current offset, so a press during a slide
  // redirects it.
  offsetSnap = AD_WIDTH * static_cast<float>(page);
  Interactable(btn_left, page > 0);
  Interactable(btn_right, page < page_max - 1);
  move = SNAPPING;
}

void IntroductionBase::OnClose() {
  ButtonSound();
  // Copied to a local so that the call after Close does not depend on the member.
  OnClick callback = onClick;
  Close();
  if (callback) callback();
}

void BuildIntroductionLayout(engine::Node& root, IntroductionBase& self, const char* heading) {
  popupui::Panel(root, {640, 1136});
  popupui::Text(root, "txtTitle", {.pos = {0, 510}, .size = {600, 56}}, 32, heading);
  engine::Node& view = ui::Box(root, "view", {.pos = {0, 60}, .size = {640, 800}});
  // Clips to the 640 wide view, so neighbouring pages waiting a full width away stay out of sight.
  view.AddComponent<engine::Mask>();
  ui::Image(view, "bg", ui::Fill(), nullptr, engine::Color(1, 1, 1, 0.01f));
  self.goParent = &ui::Box(view, "goParent", ui::Fill());
  self.prefabIntroductionItemBase = IntroductionItemBaseTemplate(self.AD_WIDTH, 760);
  // A dot per page, 12 apart, centred under the pages.
  engine::Node& dotsRow = ui::Box(root, "grid_dot", {.pos = {0, -370}, .size = {400, 24}});
  ui::Row(dotsRow, 12);
  // Show needs this child as its model; with an empty row it makes no dots.
  ui::Image(dotsRow, "dot", {.pos = {0, 0}, .size = {20, 20}}, nullptr, self.color_dot_off);
  self.grid_dot = &dotsRow;
  engine::Button& left =
      popupui::CaptionButton(root, "btn_left", {.pos = {-260, 60}, .size = {80, 120}}, "<");
  left.onClick.AddListener([&self] { self.OnLeft(); });
  self.btn_left = &left;
  engine::Button& right =
      popupui::CaptionButton(root, "btn_right", {.pos = {260, 60}, .size = {80, 120}}, ">");
  right.onClick.AddListener([&self] { self.OnRight(); });
  self.btn_right = &right;
  engine::Button& start =
      popupui::CaptionButton(root, "btn_start", {.pos = {0, -460}, .size = {300, 88}}, "はじめる");
  start.onClick.AddListener([&self] { self.OnClose(); });
  self.btn_start = &start;
}
