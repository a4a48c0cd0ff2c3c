/*
 * Shows the guide character's lines and plays her voice. The SetGuide overloads and SetGuide2 all
 * end in Put, which decides by priority whether a line may replace the current one, then sets
 * picture, voice, log and text together. Init chooses the character and her wording and should
 * come before the first line; Update counts down the hold and lets the window follow the guide
 * option.
 */
#include "ingame/views/NavigationView.h"

#include <algorithm>

#include "data/master/MasterData.h"
#include "data/master/MstIdolMember.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "ingame/media/IngameAssets.h"
#include "ingame/media/IngameSound.h"
#include "match/Game.h"
#include "services/BuiltinResources.h"
#include "ui/Layout.h"

namespace mallowfen::daifugo {

void NavigationView::Init() {
  memberId = Game::Instance().guideMemberId;
  voicePattern = 0;
  imageId = 0;
  if (engine::Text* t = text_guide.get()) t->text.clear();
  if (engine::Image* img = image_guide.get()) img->node().SetActive(false);
  if (memberId != 0) {
    MasterData* master = MasterData::Instance();
    if (master && master->mstIdolMemberList) {
      // The table counts wordings from 1 and the guide texts from 0, so a 3 becomes 2; values
      // outside 1..5 go to the nearest end. With no member found, the pattern stays 0.
      if (auto member = master->mstIdolMemberList->FindById(memberId))
        voicePattern = std::clamp(member->voicePattern - 1, 0, 4);
    }
  }
  currentPriority = 10;
  node().SetActive(true);
}

void NavigationView::Update() {
  if (engine::Node* w = serifWindow.get()) w->SetActive(Game::Instance().guideActive);
  // Has to stop at exactly 0, because Put takes any other value as a hold still running.
  if (waitPriority > 0) waitPriority = std::max(0.0f, waitPriority - engine::Time::deltaTime());
}

void NavigationView::SetGuide(int image, const std::string& text, int voiceId, int priority,
                              bool always) {
  Put(0, image, text, voiceId, priority, always);
}

bool NavigationView::Put(int guideId, int image, const std::string& text, int voiceId, int priority,
                         bool always) {
  // A smaller number is more important. While a line of priority 3 holds, a 5 is refused but a 3
  // or a 1 replaces it; after the 2 s anything passes.
  if (waitPriority != 0 && currentPriority < priority) return false;
  currentPriority = priority;
  waitPriority = 2.0f;
  imageId = image;
  if (engine::Image* img = image_guide.get()) {
    IngameAssets* assets = IngameAssets::Instance();
    engine::SpritePtr sprite = assets ? assets->GetGuideSprite(imageId) : nullptr;
    img->SetSprite(sprite);
    // Without a sprite the picture is hidden, so the last line's face does not stay beside a new
    // text.
    img->node().SetActive(sprite != nullptr);
  }
  const Game& game = Game::Instance();
  if (voiceId != 0 && (always || game.guideActive)) {
    Note("voice " + std::to_string(voiceId));
    if (IngameSound* sound = IngameSound::Instance()) sound->PlayVoice(voiceId);
  }
  lastGuideId = guideId;
  lastText = text;
  // A table line can be found by its id, so the wording is logged just for free texts, whose id is
  // 0.
  Note("guide " + std::to_string(guideId) + (guideId == 0 ? " " + text : std::string()));
  // Read when the line is put up: switching auto play later does not recolour a line already
  // shown.
  isAutoMode = game.autoActive;
  if (engine::Text* t = text_guide.get())
    t->text = std::string(isAutoMode ? color_auto : color_normal) + text + "</color>";
  return true;
}

// Returns a pointer into the guide itself, so it is good for as long as the guide is. Null means
// no guide or no text for this speaking style, and callers then show nothing.
const std::string* NavigationView::Wording(const GuideData::Guide* guide) const {
  if (!guide || voicePattern < 0 || voicePattern >= static_cast<int>(guide->text.size()))
    return nullptr;
  return &guide->text[static_cast<std::size_t>(voicePattern)];
}

// The guide's id doubles as its voice id.
void NavigationView::SetGuide(const GuideData::Guide* guide, int priority, bool always) {
  if (const std::string* text = Wording(guide))
    Put(guide->id, guide->image, *text, guide->id, priority, always);
}

void NavigationView::SetGuide(int guideId, int priority, bool always) {
  SetGuide(GuideData::Get(guideId), priority, always);
}

// Just the picture differs from the table line; wording, voice and logged id still come from
// guideId.
void NavigationView::SetGuide2(int image, int guideId, int priority, bool always) {
  const GuideData::Guide* guide = GuideData::Get(guideId);
  if (const std::string* text = Wording(guide))
    Put(guide->id, image, *text, guide->id, priority, always);
}

engine::Template<NavigationView> NavigationViewTemplate() {
  return {"NavigationView", [](engine::Node& root) -> NavigationView& {
            ui::Rect{.pos = {100, -95}, .size = {420, 150}}.ApplyTo(root.rect());
            auto& self = root.AddComponent<NavigationView>();
            engine::Image& window = ui::Image(
                root, "serifWindow", {.pos = {60, 0}, .size = {300, 130}},
                BuiltinResources::LoadSprite("ingame/serif_window"), engine::Color::white());
            // The text is a child of the window and disappears with it, while the picture hangs
            // from the root and stays visible when the guide option hides the window.
            self.serifWindow = window.node();
            self.text_guide = ui::Label(window.node(), "text_guide", ui::Fill(12), 20);
            self.image_guide =
                ui::Image(root, "image_guide", {.pos = {-150, 0}, .size = {120, 120}}, nullptr);
            return self;
          }};
}

}  // namespace mallowfen::daifugo
