/*
 * Turns a match result into a column of blocks and plays them one at a time. Show creates or
 * reuses the blocks the result calls for, fills them and starts Present, which waits for each
 * block before it begins the next and finally reveals the OK button. While Present runs,
 * forceLockScroll makes Update pull the list towards its end. OnOK then calls the finish callback,
 * guarded by the finished flag that Show resets.
 */
#include "ingame/views/Result2/Result2.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "data/model/userIdolCard.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollView.h"
#include "engine/canvas/Selectable.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/Debug.h"
#include "ingame/views/Result2/Result2_Element.h"
#include "ingame/views/Result2/Result2_Element_Battle.h"
#include "ingame/views/Result2/Result2_Element_Carddeck.h"
#include "ingame/views/Result2/Result2_Element_Hayauchi.h"
#include "ingame/views/Result2/Result2_Element_Oshimen.h"
#include "ingame/views/Result2/Result2_Element_Rensho.h"
#include "ingame/views/Result2/Result2_Element_Top.h"
#include "match/Game.h"
#include "match/GameResult.h"
#include "services/audio/AudioManager.h"

namespace mallowfen::daifugo {

namespace {

// Values of basicEventType that Show acts on; others are skipped. The last one has no block and
// changes only the OK button's picture.
constexpr int kBattle = 1;
constexpr int kTop = 2;
constexpr int kRensho = 3;
constexpr int kHayauchi = 4;
constexpr int kGrandPrix = 9;

// Runs a block's presentation and waits for its end (also when the block
// goes away meanwhile).
engine::Routine RunBlock(Result2_Element& block) {
  // An invalid routine means there is nothing to wait for. Otherwise the condition keeps its own
  // copy of the handle and is tested until the routine stops running.
  engine::Routine r = block.Show();
  if (!r.valid()) co_return;
  engine::WaitUntil until{[r] { return !r.running(); }};
  co_await until;
}

}  // namespace

void Result2::Awake() {
  HideBlocks();
}

template <class T>
T* Result2::Block(engine::Ref<T>& field, const engine::Template<T>& tmpl) {
  // A block made earlier is reused, so a second Show fills the same node again instead of adding
  // another.
  if (T* existing = field.get()) return existing;
  engine::ScrollView* scroll = scroll_view.get();
  engine::Node* content = scroll ? scroll->content.get() : nullptr;
  if (!tmpl.build || !content) return nullptr;
  // A template that throws costs only its own block: the error is logged, the caller gets null and
  // the rest of the result is still shown.
  try {
    T& made = engine::Instantiate(tmpl, *content);
    field = made;
    return &made;
  } catch (const std::exception& e) {
    Debug::LogException(
        e, "daifugo: the result block " + tmpl.name + " cannot be made and is left out");
    return nullptr;
  }
}

void Result2::HideBlocks() {
  if (auto* b = element_basic_battle.get()) b->Hide();
  if (auto* b = element_basic_top.get()) b->Hide();
  if (auto* b = element_basic_rensho.get()) b->Hide();
  if (auto* b = element_basic_hayauchi.get()) b->Hide();
  if (auto* b = element_oshimen.get()) b->Hide();
}

void Result2::Show(std::shared_ptr<GameResult> r, OnFinish finish) {
  // An empty result replaces a null one, so the code below can read its fields without checks.
  result = r ? std::move(r) : std::make_shared<GameResult>();
  onFinish = std::move(finish);
  const GameResult& res = *result;

  if (res.cardLevelUpInfoList && !res.cardLevelUpInfoList->empty())
    if (auto* block = Block(element_carddeck, prefab_element_carddeck)) block->Init(result);

  HideBlocks();
  basic_resuls_index = 0;
  // Without this, a second Show would present the blocks of the previous result again.
  basic_resuls_list.clear();
  bool grandPrix = false;
  const Game& game = Game::Instance();
  for (const GameResult::BasicEvent& e : res.BasicEventList) {
    const std::string name = e.basicEventName.value_or("");
    switch (e.basicEventType) {
      case kBattle:
        if (auto* b = Block(element_basic_battle, prefab_element_basic_battle)) {
          b->Init(name, e.basicGetEventPoint, e.basicTotalEventPoint, e.basicBeforeRanking,
                  e.basicAfterRanking);
          basic_resuls_list.emplace_back(b);
        }
        break;
      case kTop:
        if (auto* b = Block(element_basic_top, prefab_element_basic_top)) {
          b->Init(name, e.basicGetEventPoint, e.basicTotalEventPoint, e.basicBeforeRanking,
                  e.basicAfterRanking);
          basic_resuls_list.emplace_back(b);
        }
        break;
      case kRensho:
        if (auto* b = Block(element_basic_rensho, prefab_element_basic_rensho)) {
          b->Init(name, e.basicGetEventPoint, e.basicTotalEventPoint, res.justGetRewardCnt,
                  res.isCompleteReward, res.canReward, res.rewardList);
          basic_resuls_list.emplace_back(b);
        }
        break;
      case kHayauchi:
        if (auto* b = Block(element_basic_hayauchi, prefab_element_basic_hayauchi)) {
          b->Init(name, game.hayauchiCount, game.basicEventParam2, res.hayauchiCoinRate,
                  res.hayauchiCoin);
          basic_resuls_list.emplace_back(b);
        }
        break;
      case kGrandPrix:
        grandPrix = true;
        break;
      default:
        break;
    }
  }

  // This block stays out of basic_resuls_list; Present plays it by itself after the listed ones.
  if (!res.oshimenEventList.empty())
    if (auto* block = Block(element_oshimen, prefab_element_oshimen)) block->Init(res);

  engine::Button* ok = btn_ok.get();
  if (grandPrix && ok && sprite_btn_next)
    if (auto* image = ok->node().GetComponent<engine::Image>()) image->SetSprite(sprite_btn_next);
  // Hidden until Present has finished, so the screen cannot be left through this button halfway.
  if (ok) ok->node().SetActive(false);
  finished = false;
  node().SetActive(true);
  StartRoutine(Present());
}

engine::Routine Result2::Present() {
  forceLockScroll = true;
  if (Result2_Element_Carddeck* deck = element_carddeck.get()) co_await RunBlock(*deck);
  // A copy: the list is the screen's, and Show may be called again.
  const std::vector<engine::Ref<Result2_Element>> blocks = basic_resuls_list;
  for (const auto& ref : blocks) {
    // The reference is empty when the block was destroyed while an earlier one was playing.
    Result2_Element* block = ref.get();
    if (!block) continue;
    se_panel_in.Play();
    co_await RunBlock(*block);
  }
  if (result && !result->oshimenEventList.empty()) {
    if (Result2_Element_Oshimen* oshimen = element_oshimen.get()) {
      se_panel_in.Play();
      co_await RunBlock(*oshimen);
    }
  }
  if (Result2_Element_Carddeck* deck = element_carddeck.get()) deck->EnableDetailBtn(true);
  if (engine::Button* ok = btn_ok.get()) ok->node().SetActive(true);
  forceLockScroll = false;
}

void Result2::Update() {
  if (!forceLockScroll) return;
  engine::ScrollView* scroll = scroll_view.get();
  if (!scroll) return;
  const float p = scroll->verticalNormalizedPosition();
  // Moves by a share of the remaining distance, ten times the frame time. At 1/60 s, k is about
  // 0.167 and position 1.0 becomes 0.833; from 0.1 s on, the clamp holds k at 1 and the list lands
  // on 0 without overshooting.
  const float k = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  scroll->SetVerticalNormalizedPosition(p + (0 - p) * k);
}

void Result2::OnOK() {
  if (finished) return;
  // Set before the callback runs, so a call back into OnOK from there also ends at the check
  // above.
  finished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  if (onFinish) onFinish();
}

void Result2::Hide() {
  node().SetActive(false);
}

}  // namespace mallowfen::daifugo
