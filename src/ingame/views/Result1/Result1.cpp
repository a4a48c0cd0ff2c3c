/*
 * Turns one match's GameResult into a prepared but mostly hidden screen, then reveals it step by
 * step from a coroutine. Show has to run first: it fills the rows, numbers, items and experience
 * counters, hides the marks and starts Sequence. Sequence and Update share member_disp_index,
 * through which the coroutine releases rows and the frame update slides them in. The rank bar runs
 * on exp_cur, exp_next and exp_max, which Show seeds and Sequence advances, with Draw painting
 * them. At the end the next button appears, and OnNext hands control back through the stored
 * callback.
 */
#include "ingame/views/Result1/Result1.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/canvas/Image.h"
#include "engine/canvas/Selectable.h"
#include "engine/canvas/Text.h"
#include "engine/scene/Node.h"
#include "engine/scene/Time.h"
#include "foundation/TextFormat.h"
#include "ingame/media/IngameSound.h"
#include "ingame/views/NavigationView.h"
#include "ingame/views/Result1/Result1_item.h"
#include "ingame/views/Result1/Result1_member.h"
#include "match/Game.h"
#include "match/GameResult.h"
#include "match/Player.h"
#include "services/audio/AudioManager.h"
#include "services/icons/IconManager.h"
#include "services/icons/RewardManager.h"
#include "ui/Layout.h"
#include "ui/number/ImageNumber.h"

namespace mallowfen::daifugo {

namespace {

// Local x at which a row waits before its slide; Update moves it towards 0.
constexpr float kRowStartX = 640;
// The basic event that pays High & Low chips.
constexpr int kChipEventType = 10;

// Accepts an unassigned node, so a layout that lacks a decoration still runs.
void Activate(engine::Node* n, bool b) {
  if (n) n->SetActive(b);
}

// The value is written even when hiding, so Show can load a total early and a later call with the
// same total reveals it.
void Numbers(const std::vector<engine::Ref<ImageNumber>>& list, int value, bool visible) {
  for (const engine::Ref<ImageNumber>& r : list)
    if (ImageNumber* n = r.get()) {
      n->SetValue(value);
      n->node().SetActive(visible);
    }
}

void PlayMemberVoice(int voiceId) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayMemberVoice(voiceId);
}

}  // namespace

void Result1::Show(std::shared_ptr<GameResult> r, OnFinish finish) {
  // Without a result the earlier result, callback and running sequence stay as they were.
  if (!r) return;
  result = std::move(r);
  onFinish = std::move(finish);
  const GameResult& res = *result;
  Game& game = Game::Instance();

  member_disp_index = 0;
  for (int i = 0; i < 4; ++i) {
    const auto at = static_cast<std::size_t>(i);
    Result1_member* row = at < members.size() ? members[at].get() : nullptr;
    if (!row) continue;
    // Places count from 1 while the lists count from 0. A negative seat leaves the place without a
    // player, and the row is then set up with null.
    const int seat = res.SeatOfPlace(i + 1);
    const Player* p = seat >= 0 ? game.GetPlayer(seat) : nullptr;
    // The test on p keeps an empty place from passing as the local player if MyPlayer is null too.
    row->Init(at < sprite_classes.size() ? sprite_classes[at] : nullptr, p,
              p && p == game.MyPlayer(), res.friendState[at], res.gameIconFlg[at]);
  }

  Numbers(number_get_exp, res.getPlayerRankExp, false);
  Numbers(number_get_coin, res.getCoin, false);

  rank = 0;
  exp_cur = exp_next = exp_max = 0;
  rank_disp_index = 0;
  // Entry 0 is where the bar starts. Entry 1 ends the first climb and is read for its exp alone;
  // entries from 2 on are rank-ups. With 100 of 300 followed by 250, the bar climbs from 100 to
  // 250 under the first rank.
  const auto& ranks = res.playerRankList;
  if (!ranks.empty()) {
    rank = ranks[0].playerRank;
    exp_cur = static_cast<float>(ranks[0].exp);
    exp_max = static_cast<float>(ranks[0].maxExp);
    exp_next = exp_cur;
    rank_disp_index = 1;
  }
  if (rank_disp_index < static_cast<int>(ranks.size()))
    exp_next = static_cast<float>(ranks[static_cast<std::size_t>(rank_disp_index)].exp);
  // A climb takes about 30 frames: 100 to 250 gives steps of 5. The floor of 1 shortens small
  // climbs, so a gain of 12 takes 12 frames.
  exp_add = std::max((exp_next - exp_cur) / 30.0f, 1.0f);
  Draw();

  timeBonusFactor = res.timeBonusFactor;
  honninBonusFactor = res.honninBonusFactor;
  coinTicketFactor = res.coinTicketFactor;
  heartFactor = res.heartFactor;
  isGetFriendBonusCoin = res.isGetFriendBonusCoin;
  isDispCoinGekokujoIcon = res.isDispCoinGekokujoIcon;
  Activate(fx_rankup.get(), false);
  if (engine::Button* b = btn_next.get()) b->node().SetActive(false);
  for (const engine::Ref<Result1_member>& m : members)
    if (Result1_member* row = m.get()) row->node().transform().localPosition.x = kRowStartX;
  // Mark can only switch a mark on, so those left from an earlier result are cleared here.
  for (const engine::Ref<engine::Node>& mark : Marks())
    Activate(mark.get(), false);

  instanceItems.clear();
  if (res.getLotteryCnt > 0)
    MakeItem(RewardManager::reward_ticket_lootery, 0, res.getLotteryCnt, nullptr);
  if (res.getLockboxType == 1) MakeItem(RewardManager::reward_box_gold, 0, 1, nullptr);
  if (res.getLockboxType == 2) MakeItem(RewardManager::reward_box_rainbow, 0, 1, nullptr);
  for (const GameResult::GetLockboxkey& key : res.getLockboxkeyList) {
    if (key.keyType == 1) MakeItem(RewardManager::reward_key_silver, 0, key.cnt, nullptr);
    if (key.keyType == 2) MakeItem(RewardManager::reward_key_gold, 0, key.cnt, nullptr);
  }
  // Tiles of type 0 bring their own sprite, while the rewards above pass a type and no sprite.
  if (res.isGetRareNpcReward)
    MakeItem(0, 0, 1, IconManager::GetItemIcon(IconManager::mystery, 0, 1, false));
  // The points become the tile's count: 50 points give one tile of 50, not 50 tiles.
  for (const GameResult::BasicEvent& e : res.BasicEventList)
    if (e.basicEventType == kChipEventType && e.basicGetEventPoint > 0)
      MakeItem(0, 0, e.basicGetEventPoint,
               IconManager::GetItemIcon(IconManager::chip, 0, 1, false));
  Activate(obj_get_item.get(), !instanceItems.empty());
  Activate(obj_separator.get(), instanceItems.empty());

  finished = false;
  node().SetActive(true);
  // A sequence left from an earlier call would go on changing the same counters, so it is stopped
  // before the new one starts.
  StopAllRoutines();
  StartRoutine(Sequence());
}

// Adds a hidden tile that Sequence reveals later together with the others. Without a template or a
// parent nothing is added, and if the list stays empty Show picks the separator instead of the
// block.
void Result1::MakeItem(int rewardType, int rewardId, int rewardCnt, engine::SpritePtr sprite) {
  engine::Node* parent = items.get();
  if (!prefabItem.build || !parent) return;
  Result1_item& item = engine::Instantiate(prefabItem, *parent);
  item.node().SetName(ui::ItemName(static_cast<int>(instanceItems.size())));
  item.Set(rewardType, rewardId, rewardCnt, std::move(sprite));
  item.Hide();
  instanceItems.emplace_back(item);
  Note("item " + std::to_string(rewardType) + " x" + std::to_string(rewardCnt));
}

void Result1::OnNext() {
  if (finished) return;
  // Set before the callback runs, so a second tap, or a call from inside the callback, returns at
  // once.
  finished = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  Note("OnNext");
  if (onFinish) onFinish();
}

void Result1::Update() {
  // At 60 frames a second t is about 0.17, taking a row from 640 to about 533 in its first frame.
  // The clamp makes a frame longer than 0.1 s land on 0 instead of overshooting.
  const float t = std::clamp(engine::Time::deltaTime() * 10.0f, 0.0f, 1.0f);
  // With member_disp_index at 2, rows 0 and 1 move while rows 2 and 3 keep waiting.
  for (int i = 0; i < member_disp_index && i < static_cast<int>(members.size()); ++i)
    if (Result1_member* row = members[static_cast<std::size_t>(i)].get()) {
      float& x = row->node().transform().localPosition.x;
      x += (0 - x) * t;
    }
}

void Result1::Draw() {
  if (ImageNumber* n = number_rank.get()) n->SetValue(rank);
  if (engine::Text* t = text_exp_bar.get())
    t->text = mallowfen::Format("{0} / {1}", static_cast<long long>(exp_cur),
                                static_cast<long long>(exp_max));
  // No maximum (an empty rank list among them) draws an empty bar, not 0/0.
  if (engine::Image* bar = image_exp_bar.get())
    bar->SetFillAmount(exp_max > 0 ? std::clamp(exp_cur / exp_max, 0.0f, 1.0f) : 0.0f);
}

void Result1::Bonus() {
  if (IngameSound* s = IngameSound::Instance()) s->PlayBonus();
  Note("bonus");
}

// A false flag leaves the mark alone rather than hiding it, so callers can pass one comparison per
// variant and light at most one.
void Result1::Mark(const engine::Ref<engine::Node>& mark, bool on) {
  engine::Node* n = mark.get();
  if (!n || !on) return;
  n->SetActive(true);
  Note("mark " + n->name());
}

// The marks Show has to hide. One left out of this list would stay lit when the screen is shown
// again.
std::vector<engine::Ref<engine::Node>> Result1::Marks() const {
  return {icon_result_goldpass,      icon_result_bonustime,     icon_result_exp_heart_x2,
          icon_result_exp_heart_x3,  icon_result_coin_heart_x2, icon_result_coin_heart_x3,
          icon_result_coin_x2,       icon_result_coin_x3,       icon_result_coin_x10,
          icon_result_coin_honnin,   icon_result_coin_friend,   icon_result_coin_gekokujo,
          icon_result_item_heart_x2, icon_result_item_heart_x3};
}

// Each co_await returns control to the engine. The result member keeps the GameResult alive
// meanwhile, so the reference taken below stays valid across the waits.
engine::Routine Result1::Sequence() {
  co_await engine::Wait{0.5f};
  if (se_kansei.clip) se_kansei.Play();
  Note("se_kansei");
  Game& game = Game::Instance();
  for (int k = 0; k < 4; ++k) {
    member_disp_index = k;
    if (se_panel.clip) se_panel.Play();
    Note("se_panel " + std::to_string(k));
    const int seat = result->SeatOfPlace(k + 1);
    const Player* p = seat >= 0 ? game.GetPlayer(seat) : nullptr;
    if (p && p == game.MyPlayer()) {
      // The guide number follows the local player's place: 23 for first, 26 for fourth.
      if (NavigationView* nav = NavigationView::Instance()) nav->SetGuide(23 + k, 0, true);
      Note("guide " + std::to_string(23 + k));
    }
    co_await engine::Wait{0.3f};
  }
  // Inside the loop the count stops at 3, which releases rows 0 to 2; this lets the last row slide
  // in.
  member_disp_index = 4;

  const GameResult& res = *result;
  if (res.isDispGoldPassIcon) {
    Bonus();
    Mark(icon_result_goldpass, true);
    co_await engine::Wait{0.3f};
  }
  if (timeBonusFactor > 0) {
    Mark(icon_result_bonustime, true);
    Bonus();
    co_await engine::Wait{0.3f};
  }
  if (heartFactor > 0) {
    Mark(icon_result_exp_heart_x2, heartFactor == 2);
    Mark(icon_result_exp_heart_x3, heartFactor == 3);
    Bonus();
    co_await engine::Wait{0.3f};
  }
  Bonus();
  Numbers(number_get_exp, res.getPlayerRankExp, true);
  Note("exp " + std::to_string(res.getPlayerRankExp));
  co_await engine::Wait{0.5f};

  if (honninBonusFactor > 0) {
    Bonus();
    Mark(icon_result_coin_honnin, true);
    co_await engine::Wait{0.3f};
  }
  if (isDispCoinGekokujoIcon) {
    Bonus();
    Mark(icon_result_coin_gekokujo, true);
    co_await engine::Wait{0.3f};
  }
  if (isGetFriendBonusCoin) {
    Bonus();
    Mark(icon_result_coin_friend, true);
    co_await engine::Wait{0.3f};
  }
  if (heartFactor > 1) {
    Bonus();
    Mark(icon_result_coin_heart_x2, heartFactor == 2);
    Mark(icon_result_coin_heart_x3, heartFactor == 3);
    co_await engine::Wait{0.3f};
  }
  // Factors 2, 3 and 10 have a mark. Another factor above 1 still gets the sound and the pause,
  // but no mark.
  if (coinTicketFactor > 1) {
    Bonus();
    Mark(icon_result_coin_x2, coinTicketFactor == 2);
    Mark(icon_result_coin_x3, coinTicketFactor == 3);
    Mark(icon_result_coin_x10, coinTicketFactor == 10);
    co_await engine::Wait{0.3f};
  }
  Bonus();
  Numbers(number_get_coin, res.getCoin, true);
  Note("coin " + std::to_string(res.getCoin));
  co_await engine::Wait{0.5f};

  if (!instanceItems.empty()) {
    if (res.isDispHeartIconByGetItem && res.getItemHeartFactor >= 2) {
      Bonus();
      Mark(icon_result_item_heart_x2, res.getItemHeartFactor == 2);
      Mark(icon_result_item_heart_x3, res.getItemHeartFactor == 3);
      co_await engine::Wait{0.3f};
    }
    // Box types 1 and 2 have their own voice; items without such a box use 84.
    const int voice = res.getLockboxType == 1 ? 82 : res.getLockboxType == 2 ? 83 : 84;
    PlayMemberVoice(voice);
    Note("voice " + std::to_string(voice));
    for (const engine::Ref<Result1_item>& r : instanceItems)
      if (Result1_item* item = r.get()) item->Show();
    co_await engine::Wait{1.5f};
  }

  const auto& ranks = res.playerRankList;
  for (;;) {
    if (exp_cur < exp_next) {
      if (IngameSound* s = IngameSound::Instance()) s->PlayCountUp();
      Activate(fx_rankup.get(), false);
      // Drawn before the step, so a last step that passes exp_next is not painted.
      Draw();
      exp_cur += exp_add;
      co_await engine::NextFrame{};
      continue;
    }
    // Removes the overshoot: 248 plus a step of 5 gives 253, which returns to a target of 250.
    exp_cur = exp_next;
    if (IngameSound* s = IngameSound::Instance()) s->StopCountUp();
    ++rank_disp_index;
    if (rank_disp_index >= static_cast<int>(ranks.size())) {
      Draw();
      if (engine::Button* b = btn_next.get()) b->node().SetActive(true);
      Note("next");
      co_return;
    }
    const GameResult::rank& up = ranks[static_cast<std::size_t>(rank_disp_index)];
    rank = up.playerRank;
    // exp_cur and exp_max still belong to the finished climb here, so the new rank number stands
    // beside the old bar during the pause. The bar restarts from 0 when the next climb begins.
    Draw();
    exp_cur = 0;
    exp_next = static_cast<float>(up.exp);
    exp_max = static_cast<float>(up.maxExp);
    exp_add = std::max(exp_next / 30.0f, 1.0f);
    Activate(fx_rankup.get(), true);
    if (IngameSound* s = IngameSound::Instance()) s->PlayLevelup();
    Note("levelup " + std::to_string(rank));
    PlayMemberVoice(32);
    Note("voice 32");
    co_await engine::Wait{0.5f};
  }
}

}  // namespace mallowfen::daifugo
