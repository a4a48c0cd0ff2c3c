#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/master/MstIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "foundation/TextFormat.h"
#include "ui/Layout.h"
#include "ui/card/Common_Card.h"
#include "ui/card/Sprite_Card.h"
#include "ui/dev/Galleries.h"
#include "ui/dev/GalleryKit.h"

namespace ui::dev {
namespace {

using namespace kit;

// Cards of the reference server's content; the pictures come from its
// packages when downloads are on (`refserver --assets`), else the
// placeholders show.
// Binds the cards once the page is up: the loaders the widgets reach are
// made on first use, and a service made while a scene is still being built
// runs nothing until the build has finished.
class BindOnStart : public engine::Component {
 public:
  std::vector<std::function<void()>> binds;

 protected:
  void Start() override {
    for (const auto& bind : binds)
      bind();
    binds.clear();
  }
};

std::shared_ptr<MstIdolCard> Card(int id) {
  auto card = std::make_shared<MstIdolCard>();
  card->cardId = id;
  return card;
}

void Build() {
  engine::Node& page = Page("カード <size=22>Common_Card / Sprite_Card</size>");
  auto& binder = page.AddComponent<BindOnStart>();
  auto& said = ui::Label(page, "txtTapped", At(20, 76, 600, 40), 24, "カードをタップ / 長押し");
  said.alignment = engine::TextAnchor::MiddleLeft;
  auto tap = [&said](std::shared_ptr<MstIdolCard> c) {
    said.text = mallowfen::Format("タップ: {0}", c ? c->cardId : 0);
  };
  auto longTap = [&said](std::shared_ptr<MstIdolCard> c) {
    said.text = mallowfen::Format("長押し: {0}", c ? c->cardId : 0);
  };

  struct Place {
    const char* caption;
    Common_Card_Base::CARDSIZE size;
    int cardId;
  };
  const Place places[] = {{"S 10111", Common_Card_Base::card_small, 10111},
                          {"M 10112", Common_Card_Base::card_middle, 10112},
                          {"L 10121", Common_Card_Base::card_large, 10121},
                          {"id 0", Common_Card_Base::card_middle, 0}};
  float x = 20;
  int i = 0;
  for (const Place& p : places) {
    auto& cap = ui::Label(page, "cap" + std::to_string(i), At(x, 124, 140, 30), 20, p.caption);
    cap.alignment = engine::TextAnchor::MiddleCenter;
    engine::Node& slot = ui::Box(page, "card" + std::to_string(i), At(x, 156, 140, 196));
    Common_Card& card = engine::Instantiate(Common_CardTemplate(p.size, ui::Fill()), slot);
    binder.binds.push_back([&card, id = p.cardId, tap, longTap] {
      card.SetCardData(Card(id), tap, nullptr, longTap, false);
    });
    x += 152;
    ++i;
  }

  // The middle card's picture swapped without rebinding: a tap still names
  // the bound card.
  auto* middle = page.Find("card1/Common_Card")->GetComponent<Common_Card>();
  bool evolved = false;
  engine::Button& change = ui::CaptionButton(page, "btnChange", At(20, 372, 290, 64),
                                             "絵だけ切り替え", kMauve, {.fontSize = 22});
  change.onClick.AddListener([middle, evolved]() mutable {
    evolved = !evolved;
    middle->ChangeCardImage(evolved ? 10122 : 10112, nullptr, false);
  });
  engine::Button& placeholder = ui::CaptionButton(page, "btnDefault", At(330, 372, 290, 64),
                                                  "仮の絵", kMauve, {.fontSize = 22});
  placeholder.onClick.AddListener([middle] { middle->LoadDefaultImage(); });

  // A card in the world, inside its sorting group.
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& cam = camNode.AddComponent<engine::Camera>();
  cam.orthographicSize = 5.68f;
  cam.isMain = true;
  Sprite_Card& world = engine::Instantiate(Sprite_CardTemplate(Common_Card_Base::card_middle));
  world.node().transform().localPosition = {0, -2.6f, 0};
  world.node().transform().localScale = {0.9f, 0.9f, 1};
  binder.binds.push_back([&world] { world.SetCardData(10131, nullptr, nullptr, nullptr, false); });
  world.SerSortingOrder(5);
}

}  // namespace

void RegisterCardsGallery() {
  engine::SceneManager::Register("gallery-cards", Build);
}

}  // namespace ui::dev
