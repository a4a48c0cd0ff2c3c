/*
 * Shows number widgets in a table with one formatting case in each row, then a number that pops
 * and one drawn in the world. Build makes a single glyph list, and Setup gives it to every widget
 * before its options and value are set. NumbersMotion afterwards drives the last two by counting
 * its own updates.
 */
#include <cstdint>
#include <functional>
#include <limits>
#include <string>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "ui/Layout.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"
#include "ui/number/ImageNumber_fx.h"
#include "ui/number/SpriteNumber.h"

namespace ui::dev {
namespace {

using namespace kit;

// Plays the pop every second and counts the world number up, on the frame
// clock so every run draws the same frames.
class NumbersMotion : public engine::Component {
 public:
  engine::Ref<ImageNumber_fx> pop;
  engine::Ref<SpriteNumber> world;

 protected:
  void Update() override {
    // Plays on frames 25, 85, 145 and so on, so the pop row stays empty for the first 25 frames.
    if (frames_ % 60 == 25 && pop) pop->Play();
    // Adds 7 on frames 0, 6, 12 and so on, 70 in every 60 frames. It builds on the widget's own
    // value, so the starting 98000 becomes 98007 on the first update.
    if (frames_ % 6 == 0 && world) world->SetValue(world->value() + 7);
    ++frames_;
  }

 private:
  int frames_ = 0;
};

// A digit's place in the list is its value, and the indexOf fields hold Glyph values that point
// into the same list, so its order must match that enum. The pitch of 22 is slightly less than the
// 24 pixel width of a glyph.
void Setup(NumberGlyphs& n, const std::vector<engine::SpritePtr>& glyphs) {
  n.spr_numbers = glyphs;
  n.pitch = 22;
}

void Build() {
  const auto glyphs = DigitGlyphs();
  engine::Node& page = Page("数字 <size=22>ImageNumber / SpriteNumber</size>");
  struct Row {
    const char* caption;
    std::int64_t value;
    // Runs after Setup and before SetValue, so a row can replace the shared defaults, as the last
    // row does with the pitch.
    std::function<void(ImageNumber&)> set;
  };
  const Row rows[] = {
      {"区切り", 1234567,
       [](ImageNumber& n) {
         n.digitBreak = true;
         n.indexOfBreak = kComma;
         n.pitchOfBreak = 10;
       }},
      {"ゼロ埋め", 7,
       [](ImageNumber& n) {
         n.zeropad = true;
         n.maxDigits = 3;
       }},
      {"小数", 1234,
       [](ImageNumber& n) {
         n.isFloat = true;
         n.numberOfDecimalPlaces = 2;
         n.scaleOfDecimalPlaces = 0.6f;
         n.indexOfDot = kDot;
         n.pitchOfDot = 10;
       }},
      {"符号", 0,
       [](ImageNumber& n) {
         n.plus = true;
         n.indexOfPlus = kPlus;
         n.pitchOfPlus = 22;
       }},
      {"負数", -5,
       [](ImageNumber& n) {
         n.minus = true;
         n.indexOfMinus = kMinus;
         n.pitchOfMinus = 22;
       }},
      {"倍率と単位", 3,
       [](ImageNumber& n) {
         n.multiple = true;
         n.indexOfMultiple = kTimes;
         n.pitchOfMultiple = 22;
         n.unit = true;
         n.indexOfUnit = kUnit;
         n.pitchOfUnit = 24;
       }},
      {"ゼロは無し", 0,
       [](ImageNumber& n) {
         n.zeroIsNil = true;
         n.indexOfNil = kNil;
       }},
      {"最小値", std::numeric_limits<std::int64_t>::min(),
       [](ImageNumber& n) {
         // This value has 19 digits, and the sign makes 20 glyphs. At a pitch of 16 they take 320
         // of the 412 inside the box, while the usual 22 would need 440. Its positive counterpart
         // does not fit in 64 signed bits, which makes it the edge case for splitting off the
         // sign.
         n.minus = true;
         n.indexOfMinus = kMinus;
         n.pitchOfMinus = 16;
         n.pitch = 16;
       }},
  };
  float y = 80;
  int i = 0;
  for (const Row& r : rows) {
    auto& cap = ui::Label(page, "cap" + std::to_string(i), At(20, y, 170, 44), 22, r.caption);
    cap.alignment = engine::TextAnchor::MiddleLeft;
    auto& back = ui::Image(page, "num" + std::to_string(i), At(200, y, 420, 44), nullptr, kDark);
    auto& n = ui::Box(back.node(), "ImageNumber", ui::Fill(4)).AddComponent<ImageNumber>();
    Setup(n, glyphs);
    // Alignment changes with a period of three rows and colour with a period of two, so a pairing
    // comes back only after six rows.
    n.alignment = i % 3 == 0   ? ImageNumber::ALIGNMENT::LEFT
                  : i % 3 == 1 ? ImageNumber::ALIGNMENT::CENTER
                               : ImageNumber::ALIGNMENT::RIGHT;
    n.SetColor(i % 2 ? kYellow : kGreen);
    r.set(n);
    n.SetValue(r.value);
    // Rows 44 high leave gaps of 10. Eight of them starting at 80 bring y to 512, where the pop
    // row goes.
    y += 54;
    ++i;
  }

  ui::Label(page, "capPop", At(20, y, 170, 60), 22, "ポップ").alignment =
      engine::TextAnchor::MiddleLeft;
  auto& pop = ui::Box(page, "pop", At(200, y, 420, 60)).AddComponent<ImageNumber_fx>();
  Setup(pop, glyphs);
  pop.SetColor(kPink);
  pop.SetValue(100);
  pop.SetVisible(false);  // until its first Play

  // A number in the world, drawn by sprite renderers under the canvas.
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.orthographicSize = 5.68f;
  cam.isMain = true;
  engine::Node& worldNode = engine::SceneManager::CreateRoot("SpriteNumber");
  worldNode.transform().localPosition = {0, -3.2f, 0};
  worldNode.transform().localScale = {1.5f, 1.5f, 1};
  auto& world = worldNode.AddComponent<SpriteNumber>();
  Setup(world, glyphs);
  world.digitBreak = true;
  world.indexOfBreak = kComma;
  world.pitchOfBreak = 10;
  world.color = kYellow;
  world.SetValue(98000);

  auto& motion = page.AddComponent<NumbersMotion>();
  motion.pop = &pop;
  motion.world = &world;
}

}  // namespace

void RegisterNumbersGallery() {
  engine::SceneManager::Register("gallery-numbers", Build);
}

}  // namespace ui::dev
