/*
 * Plays out a draw that is already stored in GameData. Start calls LayOut, which copies the draw
 * and puts closed prizes at their positions, and then starts TaskShow; that routine waits for the
 * pictures, lets the player open the prizes and hands over to a result popup. From there OnFinish
 * shows omakeList, if it holds anything, and Exit loads the menu. Taps and the open-all button do
 * not drive the routine directly: it reads the prizes' state and forceOpenAll once a frame.
 */
#include "shop/gacha/Gacha.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "app/Main.h"
#include "app/SceneChanger.h"
#include "collection/card/CardGet.h"
#include "data/GameData.h"
#include "data/master/GachaRecords.h"
#include "data/model/userIdolCard.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "services/audio/AudioManager.h"
#include "shop/gacha/GachaOmake.h"
#include "shop/gacha/GachaPopups.h"
#include "shop/gacha/GachaPrizeCard.h"
#include "shop/gacha/GachaPrizeIcon.h"
#include "ui/Layout.h"
#include "ui/MenuPopup.h"
#include "ui/PopupSounds.h"
#include "ui/PopupWidgets.h"

template <class T>
void Gacha::CreatePrizeItem(const std::vector<engine::Template<T>>& templates, engine::Node& parent,
                            const std::shared_ptr<winPrize>& prize) {
  // expectationType counts from 1 and the templates from 0: with the three set by BuildGachaScene,
  // type 3 takes index 2, while type 4 or a null prize is skipped. A skipped prize is not in
  // instance_prizes, so the later waits do not hang on it.
  const int index = prize ? prize->expectationType - 1 : -1;
  if (index < 0 || index >= static_cast<int>(templates.size()) ||
      !templates[static_cast<std::size_t>(index)].build) {
    ++skippedPrizes;
    Debug::LogWarning("gacha: no closed look for expectation type ",
                      prize ? prize->expectationType : 0, ": the prize is not shown");
    return;
  }
  T& item = engine::Instantiate(templates[static_cast<std::size_t>(index)], parent);
  engine::Ref<Gacha> self(this);
  item.Init(prize, [self](GachaPrizeBase& tapped) {
    if (Gacha* g = self.get()) g->OnTapItem(tapped);
  });
  instance_prizes.emplace_back(&item);
}

// LayOut throws when it cannot place the draw. Catching that here sends the player back to the
// menu, and the routine is not started on a half-built layout.
void Gacha::Start() {
  try {
    LayOut();
  } catch (const std::exception& e) {
    Debug::LogError("gacha: the draw cannot be shown (", e.what(), "): back to the menu");
    Exit();
    return;
  }
  task_ = StartRoutine(TaskShow());
}

void Gacha::LayOut() {
  if (obj_3D) obj_3D->SetActive(true);
  if (obj_tx) obj_tx->SetActive(false);
  if (btn_all) btn_all->SetActive(false);
  enableOpen = false;
  forceOpenAll = false;

  GameData& data = GameData::Instance();
  prizeType = data.gacha_prizeType;
  getKiramekiPt = data.getKiramekiPt;
  winPrizeList = data.gacha_winPrizeList;
  cardLevelUpInfoList = data._cardLevelUpInfoList;
  omakeList = data.gacha_omakeList;
  if (!winPrizeList) throw std::runtime_error("no stored draw");
  const std::size_t n = winPrizeList->size();
  // The position lists are indexed by i below, so a draw larger than they are has to be refused
  // before the loop.
  if (n > static_cast<std::size_t>(kMaxPrizes))
    throw std::runtime_error(std::to_string(n) + " prizes, more than the positions");
  // With another prize type nothing is placed. TaskShow then finds its checks true for the empty
  // list and ends in Exit.
  if (prizeType != 1 && prizeType != 2) return;
  for (std::size_t i = 0; i < n; ++i) {
    // A single prize takes the enlarged position whatever its type; several go by index into the
    // list of their type.
    engine::Node* at = n == 1           ? position_one.get()
                       : prizeType == 1 ? gacha_pos_card_list[i].get()
                                        : gacha_pos_icon_list[i].get();
    if (!at) throw std::runtime_error("a position is missing");
    if (prizeType == 1)
      CreatePrizeItem(prizeCards, *at, (*winPrizeList)[i]);
    else
      CreatePrizeItem(prizeIcons, *at, (*winPrizeList)[i]);
  }
}

// Prizes that no longer exist are passed over, so they cannot block the wait, and with no prizes
// the answer is true. The two checks below work the same way.
bool Gacha::CheckItemsReady() const {
  for (const auto& p : instance_prizes)
    if (p && !p->isReady) return false;
  return true;
}
bool Gacha::CheckItemsOpen() const {
  for (const auto& p : instance_prizes)
    if (p && !p->isOpen) return false;
  return true;
}
bool Gacha::CheckItemFinish() const {
  for (const auto& p : instance_prizes)
    if (p && !p->isFinish) return false;
  return true;
}

// Single taps count only from the end of the entrance until OnOpenAll, and a prize that is already
// open is not opened twice.
void Gacha::OnTapItem(GachaPrizeBase& item) {
  if (!enableOpen || forceOpenAll || item.isOpen) return;
  item.Open();
}

// Clearing enableOpen makes single taps and a second press do nothing from here on. The opening
// itself is left to TaskShow, which sees forceOpenAll when it next resumes its loop.
void Gacha::OnOpenAll() {
  if (!enableOpen) return;
  enableOpen = false;
  forceOpenAll = true;
}

engine::Routine Gacha::TaskShow() {
  auto hideButtons = [this] {
    if (btn_all) btn_all->SetActive(false);
    if (obj_tx) obj_tx->SetActive(false);
  };
  hideButtons();
  // The curtain stays closed until every picture is in, or the limit.
  const float start = engine::Time::time();
  engine::WaitUntil ready{
      [this, start] { return CheckItemsReady() || engine::Time::time() - start >= kReadyLimit; }};
  co_await ready;
  if (SceneChanger* changer = SceneChanger::Instance()) changer->Open(false);
  co_await engine::Wait{0.5f};
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlayBGM("BGM_01", GameData::Instance().enableBgmIntro);
  // LayOut has filled instance_prizes before the routine starts. Nothing may be added while this
  // loop is suspended, as that could invalidate its iterators. The short pauses make the prizes
  // appear one after another.
  for (const auto& ref : instance_prizes) {
    if (GachaPrizeBase* p = ref.get()) p->Show();
    co_await engine::Wait{0.05f};
  }
  co_await engine::Wait{0.4f};
  enableOpen = true;
  if (btn_all) btn_all->SetActive(true);
  if (obj_tx) obj_tx->SetActive(true);
  while (!CheckItemsOpen()) {
    if (forceOpenAll) {
      hideButtons();
      for (const auto& ref : instance_prizes) {
        GachaPrizeBase* p = ref.get();
        if (!p || p->isOpen) continue;
        // Open returns how long to wait before the next prize; those the player opened by hand are
        // skipped along with their pause.
        const float pause = p->Open();
        co_await engine::Wait{pause};
      }
      break;
    }
    co_await engine::NextFrame{};
  }
  co_await engine::Wait{1.0f};
  hideButtons();
  // An open prize need not be finished yet, so the result waits for isFinish as well.
  engine::WaitUntil finished{[this] { return CheckItemFinish(); }};
  co_await finished;
  if (prizeType == 2)
    ShowGetIconList(winPrizeList, getKiramekiPt);
  else if (prizeType == 1)
    ShowGetCardList();
  else
    Exit();
}

void Gacha::ShowGetCardList() {
  if (obj_3D) obj_3D->SetActive(false);
  MenuPopup* popups = MenuPopup::Instance();
  // One prize takes the single layout; the present box's "more than three"
  // is not this scene's rule.
  const bool one = winPrizeList && winPrizeList->size() == 1;
  CardGet* get = popups ? popups->AddChild(nullptr, one ? cardGetOne : cardGetList) : nullptr;
  // A result that cannot open goes on to OnFinish and not straight to Exit, so omakeList still
  // gets its turn.
  if (!get) {
    Debug::LogError("gacha: the card result cannot open: back to the menu");
    return OnFinish();
  }
  engine::Ref<Gacha> self(this);
  get->Show(cardLevelUpInfoList, [self] {
    if (Gacha* g = self.get()) g->OnFinish();
  });
}

void Gacha::ShowGetIconList(std::shared_ptr<std::vector<std::shared_ptr<winPrize>>> prizeList,
                            int emeralds) {
  if (obj_3D) obj_3D->SetActive(false);
  engine::Ref<Gacha> self(this);
  GachaPopups::Done done = [self] {
    if (Gacha* g = self.get()) g->OnFinish();
  };
  const bool one = prizeList && prizeList->size() == 1;
  AbstractPopup* popup = one ? MenuPopup::Open<GachaPopups::IconGetSingle>(
                                   PopupPlace::stacked, prizeList, emeralds, done)
                             : MenuPopup::Open<GachaPopups::IconGetSeveral>(
                                   PopupPlace::stacked, prizeList, emeralds, done);
  // Without a popup nothing would call done, so the scene goes on from here instead of getting
  // stuck.
  if (!popup) OnFinish();
}

// An empty or missing omakeList goes straight to the menu, and so does a popup that cannot open.
void Gacha::OnFinish() {
  if (!omakeList || omakeList->empty()) return Exit();
  engine::Ref<Gacha> self(this);
  GachaPopups::Done done = [self] {
    if (Gacha* g = self.get()) g->Exit();
  };
  if (!MenuPopup::Open<GachaPopups::GachaOmake>(PopupPlace::stacked, omakeList, done)) Exit();
}

// Reached from the exit button, the popups' callbacks and the failure paths. The flag lets only
// the first call load the menu, and the routines are stopped so that TaskShow does not open a
// result while the scene is being left.
void Gacha::Exit() {
  if (exited_) return;
  exited_ = true;
  StopAllRoutines();
  Main::LoadMenu();
}

// --- the scene

namespace {

const engine::Color kSky = engine::Color::FromRGBA8(0x2A, 0x14, 0x3C);

// Ten positions in rows of 4, 3 and 3, in world units.
constexpr engine::Vector3 kTen[Gacha::kMaxPrizes] = {
    {-2.25f, 2.9f, 0}, {-0.75f, 2.9f, 0}, {0.75f, 2.9f, 0},  {2.25f, 2.9f, 0}, {-1.5f, 0.6f, 0},
    {0, 0.6f, 0},      {1.5f, 0.6f, 0},   {-1.5f, -1.7f, 0}, {0, -1.7f, 0},    {1.5f, -1.7f, 0}};

}  // namespace

// Prizes hang under a root of their own, apart from the canvas that carries the component and its
// buttons. LayOut reads the fields filled here, so they must be set before Start runs.
Gacha& BuildGachaScene(engine::Node& canvas) {
  engine::Node& camNode = engine::SceneManager::CreateRoot("Main Camera");
  auto& camera = camNode.AddComponent<engine::Camera>();
  camera.orthographicSize = 5.68f;
  camera.isMain = true;
  camera.clearBackground = true;
  camera.backgroundColor = kSky;

  engine::Node& world = engine::SceneManager::CreateRoot("obj_3D");
  engine::Node& root = ui::Stretch(canvas, "Gacha");
  auto& self = root.AddComponent<Gacha>();
  self.obj_3D = &world;
  // Pushed in the order 1, 2, 3, so that expectationType - 1 is the right index in
  // CreatePrizeItem.
  for (int t = 1; t <= 3; ++t) {
    self.prizeCards.push_back(GachaPrizeCardTemplate(t));
    self.prizeIcons.push_back(GachaPrizeIconTemplate(t));
  }
  self.cardGetOne = CardGetTemplate();
  self.cardGetList = CardGetListTemplate();

  engine::Node& one = world.AddChild("position_one");
  one.transform().localPosition = {0, 0.8f, 0};
  one.transform().localScale = {1.6f, 1.6f, 1};
  self.position_one = &one;
  engine::Node& cards = world.AddChild("gacha_pos_card_list");
  engine::Node& icons = world.AddChild("gacha_pos_icon_list");
  // Cards and icons share the same places and differ only in scale. A draw has one prizeType, so
  // only one of the two sets is used at a time.
  for (int i = 0; i < Gacha::kMaxPrizes; ++i) {
    engine::Node& c = cards.AddChild("pos" + std::to_string(i));
    c.transform().localPosition = kTen[i];
    c.transform().localScale = {0.78f, 0.78f, 1};
    self.gacha_pos_card_list[static_cast<std::size_t>(i)] = &c;
    engine::Node& ic = icons.AddChild("pos" + std::to_string(i));
    ic.transform().localPosition = kTen[i];
    ic.transform().localScale = {0.55f, 0.55f, 1};
    self.gacha_pos_icon_list[static_cast<std::size_t>(i)] = &ic;
  }

  engine::Text& hint = popupui::Text(root, "obj_tx", {.pos = {0, -340}, .size = {560, 50}}, 28,
                                     "カードをタップしてめくろう！");
  hint.SetColor(engine::Color::white());
  self.obj_tx = &hint.node();
  engine::Button& all = popupui::CaptionButton(
      root, "btn_all", {.pos = {0, -430}, .size = {300, 84}}, "まとめてめくる");
  all.onClick.AddListener([&self] { self.OnOpenAll(); });
  self.btn_all = &all.node();
  // Shown from the start and clear of the prizes: the way out at any phase.
  popupui::CaptionButton(
      root, "btnExit",
      {.pos = {20, -20}, .size = {150, 64}, .anchor = ui::kTopLeft, .pivot = ui::kTopLeft},
      "もどる", popupui::kButtonQuiet)
      .onClick.AddListener([&self] {
        // Leaves at once, without the result popup or omakeList.
        popupsound::Button();
        self.Exit();
      });
  return self;
}
