/*
 * Checks a match from its notices while Game still shows the state before each move, so hands,
 * field and turn are those the player acted on. OnNotice tells deals, plays and trades apart by
 * dynamic type and merely counts other notices. A deal zeroes the played cards and plays add to
 * them; CheckEnd sets that sum against the cards left in the hands, so it must run after each
 * match and before the next.
 */
#include "rulecheck/MatchReferee.h"

#include <set>

#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/notice/SequentialCommands/NoticeDealCard.h"
#include "match/notice/SequentialCommands/NoticeDropCard.h"
#include "match/notice/SequentialCommands/NoticeTradeCard.h"
#include "match/offline/TableDriver.h"
#include "rulecheck/RuleChecker.h"

namespace mallowfen::daifugo::rulecheck {

using HandType = DaifugoConst::HandType;

void MatchReferee::Attach(TableDriver& driver) {
  // The callback keeps a bare pointer to this referee, which must therefore stay at its address
  // for as long as the driver may send notices.
  driver.onNotice = [this](const Command& c) { OnNotice(c); };
}

void MatchReferee::Fail(const std::string& what) {
  if (violations_++ == 0) first_ = what;
  if (onViolation) onViolation(what);
}

void MatchReferee::OnNotice(const Command& c) {
  ++notices_;
  const Game& game = Game::Instance();
  if (const auto* deal = dynamic_cast<const NoticeDealCard*>(&c)) {
    std::multiset<int> all;
    for (const auto& hand : deal->deck)
      all.insert(hand.begin(), hand.end());
    // The multiset counts duplicates and the set does not: 54 cards with one dealt twice give
    // sizes 54 and 53, and fail.
    if (all.size() != 54 || std::set<int>(all.begin(), all.end()).size() != 54)
      Fail("the deal is not the pack");
    played_ = 0;
  } else if (const auto* drop = dynamic_cast<const NoticeDropCard*>(&c)) {
    played_ += drop->dropCardList.size();
    const Player* p = game.GetPlayer(drop->who);
    if (p == nullptr) {
      Fail("a play of no seat: " + drop->Dump());
      return;
    }
    const auto field = DaifugoLogic::FieldState::FromGame(game);
    // A lead is read by its cards (one suited card with jokers may be stairs
    // as well as a multiple); an answer has the field's kind.
    const HandType declared = field.handType == HandType::FREE
                                  ? DaifugoLogic::CheckHandType(drop->dropCardList)
                              : field.handType == HandType::SPADE3 ? HandType::SINGLE
                                                                   : field.handType;
    // The second call matters for a lead that CheckHandType reads as another kind; on a single or
    // multiple field IsLegalPlay refuses stairs.
    const bool legal = IsLegalPlay(field, p->deck, drop->dropCardList, declared) ||
                       IsLegalPlay(field, p->deck, drop->dropCardList, HandType::KAIDAN);
    if (!legal || drop->who != game.currentPlayerIndex) {
      std::string d = " field " + std::to_string(static_cast<int>(field.handType)) + " n" +
                      std::to_string(field.handCardNum) + " min" +
                      std::to_string(field.handMinNumber) + " rev" +
                      std::to_string(field.isKakumei) + " sh" + std::to_string(field.flagShibari) +
                      " deck";
      for (int id : p->deck)
        d += " " + std::to_string(id);
      Fail("illegal play: " + drop->Dump() + d);
    }
    // The hand still holds the played cards here: 10 held and 3 played must announce 7.
    if (static_cast<int>(p->deck.size() - drop->dropCardList.size()) != drop->remain)
      Fail("the count left is wrong: " + drop->Dump());
  } else if (const auto* trade = dynamic_cast<const NoticeTradeCard*>(&c)) {
    const Player* p = game.GetPlayer(trade->who);
    if (p == nullptr || static_cast<int>(trade->tradeCardList.size()) !=
                            DaifugoConst::GetTradeCardNum(p->currentClass)) {
      Fail("a trade of the wrong size: " + c.Dump());
      return;
    }
    for (int id : trade->tradeCardList) {
      if (!p->HasCard(id)) Fail("a trade of a card not held: " + c.Dump());
    }
  }
}

void MatchReferee::CheckEnd(const TableDriver& driver, bool ended) {
  const Game& game = Game::Instance();
  if (!ended) Fail("the match did not end");
  if (notices_ > kNoticeBound) Fail("more notices than a match can take");
  std::set<int> places;
  std::size_t cards = played_;
  for (int i = 0; i < 4; ++i) {
    const Player* p = game.GetPlayer(i);
    places.insert(p->ranking);
    cards += p->deck.size();
    if (driver.server.playerState[static_cast<std::size_t>(i)].deck != p->deck)
      Fail("the referee and the table disagree on the hand of seat " + std::to_string(i));
  }
  if (cards != 54) Fail("cards not conserved");
  // A shared place collapses in the set: 1, 2, 2, 4 leaves three entries and fails.
  if (places != std::set<int>{1, 2, 3, 4}) Fail("places are not a permutation");
  // Only the per-match counts restart; violations_ and first_ carry on across matches.
  played_ = 0;
  notices_ = 0;
}

}  // namespace mallowfen::daifugo::rulecheck
