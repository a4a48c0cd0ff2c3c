// The edges of play: the CPU seats' moves, auto play for the player, the
// offline result report and the result screens that lead back to the menu.
#include <array>
#include <stdexcept>
#include <utility>

#include "api/Client.h"
#include "api/protocol/endSingleGame.h"
#include "app/Main.h"
#include "data/GameData.h"
#include "data/model/userIdolCard.h"
#include "engine/scene/Node.h"
#include "foundation/Debug.h"
#include "ingame/DaifugoScene.h"
#include "ingame/views/DeckView.h"
#include "ingame/views/FxView.h"
#include "ingame/views/MemberInfoView.h"
#include "ingame/views/Result1/Result1.h"
#include "ingame/views/Result2/Result2.h"
#include "ingame/views/ResultGP/Result_gp.h"
#include "match/GameResult.h"
#include "match/MatchRandom.h"
#include "match/offline/LocalServer.h"
#include "ui/Indicator.h"
#include "ui/IndicatorReply.h"
#include "ui/MenuPopup.h"
#include "ui/card/Common_Card_Base.h"

namespace mallowfen::daifugo {

// Plays one turn for a CPU seat through the local referee. It ends without a move if the seat is
// empty or there is no referee, as in an online match.
engine::Routine DaifugoScene::NPCThink(int who, float wait) {
  Player* p = game().GetPlayer(who);
  if (!p || !localServer) co_return;
  // A seat that has already passed answers at once, without the thinking pause.
  if (p->isPassed) {
    localServer->Pass(who);
    co_return;
  }
  // The pause is there for the player to follow the game, so it is left out once the player is no
  // longer in play.
  if (const Player* me = Me(); me && me->state == Player::STATE::INPLAY)
    co_await engine::Wait{wait};
  // Looked up again because the routine was suspended and the earlier pointer may be stale.
  p = game().GetPlayer(who);
  if (!p || !localServer) co_return;
  std::vector<int> cards = p->Think();
  if (!cards.empty())
    localServer->DropCard(who, cards);
  else
    localServer->Pass(who);
}

void DaifugoScene::AutoPlay() {
  // Ends manual selection in the view but leaves the isDuringSelect flags alone, since
  // waitAutoPlay reads them to see which prompt is still open.
  if (DeckView* v = deckView.get()) v->EndSelect();
  StartRoutine(waitAutoPlay());
}

engine::Routine DaifugoScene::waitAutoPlay() {
  const Player* me = Me();
  if (!me) co_return;
  if (me->UserType() == Player::USERTYPE::HONNIN) {
    // Whole milliseconds turned into seconds: a draw of 1250 waits 1.25 s, so the move does not
    // come instantly.
    const float wait = static_cast<float>(MatchRandom::Shared().Range(1000, 1501)) / 1000.0f;
    co_await engine::Wait{wait};
  }
  me = Me();
  if (!me) co_return;
  // Tested after the wait: if the player answered in the meantime the flag is already cleared and
  // nothing is sent twice.
  if (isDuringSelectHand) {
    if (me->isPassed) {
      OnSelectPass();
    } else {
      // An empty choice needs no special case, because OnSelectHand turns it into a pass.
      const std::vector<int> cards = me->Think();
      OnSelectHand(&cards);
    }
  }
  if (isDuringSelectTrade) OnSelectTrade(me->ThinkTrade());
}

void DaifugoScene::OnEndGame() {
  phase = PHASE::RESULT;
  // An online match without a result, or an offline one with no transaction
  // to report, has nothing to show: back to the menu.
  if (game().isOnlineMulti || GameData::Instance().gameTransactionId == 0) {
    Exit();
    return;
  }
  EndSingleGameParam& param = game().endSingleGameParam;
  // The parameter object lives in the match state, so old entries must go before the seats are
  // added.
  param.ClearSeatRanking();
  for (int seat = 0; seat < Game::SEAT_NUM; ++seat) {
    const Player* p = game().GetPlayer(seat);
    // An empty seat still adds an entry, with ranking 0 and no foul, so the position in the list
    // remains the seat number.
    param.AddSeatRanking(p ? p->ranking : 0, p && p->state == Player::STATE::HANSOKU);
  }
  SendEndMahjong(0, param);
}

void DaifugoScene::SendEndMahjong(int retryCount, const EndSingleGameParam& param) {
  Indicator::Show(1.0f);
  Client* client = Client::Instance();
  ++endSingleGameSends;
  // The reply carries its own retry count and parameters, which OnEndSingleGame needs to repeat
  // the request. A count above 0 marks the request as a repeat.
  const bool queued =
      client && client->EndSingleGame(
                    GameData::Instance().gameTransactionId, retryCount > 0, &param,
                    IndicatorReply(this, &DaifugoScene::OnEndSingleGame, retryCount, param));
  if (queued) return;
  // Not sent: no reply will come to end the match.
  Indicator::Hide();
  Exit();
}

void DaifugoScene::OnEndSingleGame(ClientBase::RESULTTYPE result,
                                   std::shared_ptr<protocol::endSingleGame> message, int retryCount,
                                   EndSingleGameParam param) {
  // Counts 0 to 3 lead to another attempt, so one report is sent at most five times; a timeout at
  // count 4 falls through to the error dialog.
  if (result == ClientBase::WWW_TIMEOUT && retryCount + 1 <= 4) {
    SendEndMahjong(retryCount + 1, param);
    return;
  }
  if (result == ClientBase::SUCCESS) {
    // Marks the report as done: with a zero id OnEndGame goes straight to the menu.
    GameData::Instance().gameTransactionId = 0;
    if (message && message->gameResult)
      ShowResult1(message->gameResult);
    else
      Exit();
    return;
  }
  // The dialog can outlive the scene, so its callback checks the reference before leaving.
  engine::Ref<DaifugoScene> self(this);
  MenuPopup::ShowAPIErrorDialog(
      result, std::move(message),
      [self](int) {
        if (DaifugoScene* me = self.get()) me->Exit();
      },
      false);
}

bool DaifugoScene::ResultShowable(const GameResult& result) const {
  // Each place names a different seat of the table, and every seat holds a
  // player: the screens index the seats by these.
  std::array<bool, Game::SEAT_NUM> seen{};
  for (int seat : result.seatIndexes) {
    // The range must be tested before the seat is used as an index. Places {2, 0, 1, 2} fail at
    // the last entry, because seat 2 has been seen.
    if (seat < 0 || seat >= Game::SEAT_NUM) return false;
    if (seen[static_cast<std::size_t>(seat)]) return false;
    seen[static_cast<std::size_t>(seat)] = true;
    if (!game().GetPlayer(seat)) return false;
  }
  // The grand-prix screen is filled from the first class entry.
  for (const GameResult::BasicEvent& e : result.BasicEventList)
    if (e.basicEventType == 9 && result.gpClassUpList.empty()) return false;
  return true;
}

void DaifugoScene::ShowResult1(std::shared_ptr<GameResult> result) {
  // A result the screens cannot show leaves for the menu: the reply has
  // already brought the player's records up to date.
  if (!result || !ResultShowable(*result)) {
    Exit();
    return;
  }
  try {
    // The table is emptied before the result screen is laid over it.
    if (DeckView* v = deckView.get()) v->Clear();
    if (FxView* v = fxView.get()) v->Clear();
    if (MemberInfoView* v = memberInfoView.get()) v->ClearFx();
    // Requests the card images the result may need: small for every card, and for an evolved one
    // also the middle size of both cards and the small evolved image.
    if (result && result->cardLevelUpInfoList) {
      using Card = Common_Card_Base;
      for (const auto& info : *result->cardLevelUpInfoList) {
        if (!info) continue;
        if (info->cardId != 0) Card::CacheCardImage(info->cardId, Card::card_small);
        if (info->evolveCardInfo && info->evolveCardInfo->cardId != 0) {
          const int evolved = info->evolveCardInfo->cardId;
          Card::CacheCardImage(info->cardId, Card::card_middle);
          Card::CacheCardImage(evolved, Card::card_middle);
          Card::CacheCardImage(evolved, Card::card_small);
        }
      }
    }
    // Thrown on purpose into the catch below, so a missing screen ends the match through Exit and
    // does not leave the player stuck.
    if (!prefabResult1.build || !popup_node) throw std::runtime_error("no first result screen");
    Result1& screen = engine::Instantiate(prefabResult1, *popup_node);
    engine::Ref<Result1> ref(screen);
    // The first screen is destroyed before the second is built. Both references are checked, as
    // the callback runs only when the player moves on.
    screen.Show(result, [self = engine::Ref<DaifugoScene>(this), ref, result] {
      if (Result1* r = ref.get()) r->node().Destroy();
      if (DaifugoScene* s = self.get()) s->ShowResult2(result);
    });
  } catch (...) {
    Debug::LogCurrentException("daifugo: the first result screen cannot be shown; the match ends");
    Exit();
  }
}

void DaifugoScene::ShowResult2(std::shared_ptr<GameResult> result) {
  try {
    if (!prefabResult2.build || !popup_node) throw std::runtime_error("no second result screen");
    Result2& screen = engine::Instantiate(prefabResult2, *popup_node);
    engine::Ref<Result2> ref(screen);
    screen.Show(result, [self = engine::Ref<DaifugoScene>(this), ref, result] {
      DaifugoScene* s = self.get();
      if (!s) return;
      // An event of type 9 adds the grand-prix screen. Without one the match ends here and the
      // second screen stays up while the menu loads.
      bool grandPrix = false;
      if (result)
        for (const auto& e : result->BasicEventList)
          if (e.basicEventType == 9) grandPrix = true;
      if (!grandPrix) {
        s->Exit();
        return;
      }
      if (Result2* r = ref.get()) r->node().Destroy();
      s->ShowResultGp(result);
    });
  } catch (...) {
    Debug::LogCurrentException("daifugo: the second result screen cannot be shown; the match ends");
    Exit();
  }
}

void DaifugoScene::ShowResultGp(std::shared_ptr<GameResult> result) {
  try {
    if (!prefabResultGP.build || !popup_node) throw std::runtime_error("no grand-prix screen");
    Result_gp& screen = engine::Instantiate(prefabResultGP, *popup_node);
    // Last screen of the chain; its callback only has to leave the match.
    screen.Show(result, [self = engine::Ref<DaifugoScene>(this)] {
      if (DaifugoScene* s = self.get()) s->Exit();
    });
  } catch (...) {
    Debug::LogCurrentException(
        "daifugo: the grand-prix result screen cannot be shown; the match ends");
    Exit();
  }
}

void DaifugoScene::Exit() {
  // Several paths can end the match: no report to send, a failed request, an error dialog or a
  // closing result screen. Only the first call acts, so EndGame and LoadMenu run once.
  if (exited_) return;
  exited_ = true;
  GameData::Instance().SaveIngamePref();
  game().EndGame();
  Main::LoadMenu();
}

}  // namespace mallowfen::daifugo
