/*
 * Referees one four-seat card match: it deals, runs the card trade, checks each play against the
 * rules, and tracks turns, periods and final ranks. Start comes first; if seats must trade, Play
 * and Pass are refused until Trade has been accepted from each of them. After that the caller
 * feeds moves to Play or Pass, and these move current_ on themselves. Every change goes out
 * through Notice with a rising index_, so the stream of notices retells the match in order. The
 * CPU helpers change nothing: they pick cards that the caller hands back to Trade or Play.
 */
#include "match/MatchTable.h"

#include <algorithm>

#include "match/DaifugoConst.h"
#include "match/DaifugoLogic.h"
#include "rulecheck/RuleChecker.h"

namespace refserver::match {

namespace {

using mallowfen::daifugo::DaifugoConst;
using mallowfen::daifugo::DaifugoLogic;
// These values are cast to and from DaifugoConst::HandType in Field and Play, so they must stay
// equal to that enum's.
constexpr int FREE = 0, SINGLE = 1, MULTI = 2, KAIDAN = 3, SPADE3 = 4;

bool IsJoker(int id) {
  return id == 1001 || id == 1002;
}
// A card id is suit times 100 plus number, so 207 gives 7. Jokers get 14, above the highest
// number, 13.
int Num(int id) {
  return IsJoker(id) ? 14 : id % 100;
}

// The number each position of a play stands for (jokers take their place).
std::vector<int> Numbers(const std::vector<int>& cards, int handType, bool kakumei) {
  // Stairs run upwards normally and downwards under kakumei. A joker that opens them is counted
  // back from the first real card: 1001, 205, 206 has firstReal 1, so the joker is 5 - 1 = 4,
  // giving 4, 5, 6.
  std::vector<int> out;
  int firstReal = -1;
  for (std::size_t i = 0; i < cards.size() && firstReal < 0; ++i)
    if (!IsJoker(cards[i])) firstReal = static_cast<int>(i);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    int n = 14;
    if (!IsJoker(cards[i])) {
      n = Num(cards[i]);
    } else if (handType == KAIDAN) {
      if (i > 0)
        n = out[i - 1] + (kakumei ? -1 : 1);
      else if (firstReal >= 0)
        n = kakumei ? Num(cards[static_cast<std::size_t>(firstReal)]) + firstReal
                    : Num(cards[static_cast<std::size_t>(firstReal)]) - firstReal;
    } else if (handType == MULTI) {
      // In a set every joker takes the number of the first real card. A set of jokers alone stays
      // at 14.
      if (i > 0)
        n = out[0];
      else if (firstReal >= 0)
        n = Num(cards[static_cast<std::size_t>(firstReal)]);
    }
    out.push_back(n);
  }
  return out;
}

}  // namespace

MatchTable::MatchTable(std::array<int, 4> classes, std::uint64_t seed, Emit emit)
    : rng_(seed), emit_(std::move(emit)) {
  for (int i = 0; i < 4; ++i)
    seats_[static_cast<std::size_t>(i)].cls = classes[static_cast<std::size_t>(i)];
}

void MatchTable::Notice(const std::string& name, Out fields) {
  emit_(name, fields.b);
}

// Must run once, before any other move. The notice carries all four hands as dealt, before any
// trade.
void MatchTable::Start() {
  std::vector<int> pack;
  for (int suit = 1; suit <= 4; ++suit)
    for (int n = 1; n <= 13; ++n)
      pack.push_back(suit * 100 + n);
  pack.push_back(1001);
  pack.push_back(1002);
  // Fisher-Yates shuffle driven by the seeded generator.
  for (std::size_t i = pack.size() - 1; i > 0; --i) {
    std::uniform_int_distribution<std::size_t> pick(0, i);
    std::swap(pack[i], pack[pick(rng_)]);
  }
  // 54 cards do not divide by four: seats 0 and 1 get 14 cards, seats 2 and 3 get 13.
  for (std::size_t k = 0; k < pack.size(); ++k)
    seats_[k % 4].deck.push_back(pack[k]);
  Out deal;
  deal.I16(++index_);
  for (auto& s : seats_) {
    DaifugoLogic::SortCards(s.deck);
    deal.I32(static_cast<std::int32_t>(s.deck.size()));
    for (int c : s.deck)
      deal.I32(c);
  }
  Notice("noticeDealCard", deal);
  bool anyTrade = false;
  for (auto& s : seats_)
    anyTrade = anyTrade || TradeCount(static_cast<int>(&s - seats_.data())) > 0;
  if (anyTrade) {
    trading_ = true;
    // Seats with nothing to trade count as done, or the all-given test in Trade would never pass.
    for (int i = 0; i < 4; ++i)
      if (TradeCount(i) == 0) seats_[static_cast<std::size_t>(i)].gaveTrade = true;
  } else {
    BeginFirstPeriod();
  }
}

// How many cards this seat owes: none when its class has no partner class or no seat holds that
// class, two for classes 1 and 5, otherwise one.
int MatchTable::TradeCount(int who) const {
  int cls = seats_[static_cast<std::size_t>(who)].cls;
  int partner = PartnerClass(cls);
  if (partner == 0) return 0;
  bool present =
      std::any_of(seats_.begin(), seats_.end(), [&](const Seat& s) { return s.cls == partner; });
  if (!present) return 0;
  return cls == 1 || cls == 5 ? 2 : 1;
}

// Accepts a seat's cards once. The first of a pair to give keeps its hand unchanged; the cards
// change places when the partner has given too. False means nothing changed.
bool MatchTable::Trade(int who, const std::vector<int>& cards) {
  if (!trading_ || who < 0 || who > 3) return false;
  Seat& s = seats_[static_cast<std::size_t>(who)];
  if (s.gaveTrade || static_cast<int>(cards.size()) != TradeCount(who)) return false;
  // Cards are struck off a copy, so a card that is not held, or is named twice, is refused before
  // any state changes.
  std::vector<int> left = s.deck;
  for (int c : cards) {
    auto it = std::find(left.begin(), left.end(), c);
    if (it == left.end()) return false;
    left.erase(it);
  }
  s.gaveTrade = true;
  s.exchange = cards;
  Out f;
  f.I16(++index_).U8(who).U8(static_cast<int>(cards.size()));
  for (int c : cards)
    f.I32(c);
  Notice("noticeTradeCard", f);
  int partner = PartnerClass(s.cls);
  for (auto& o : seats_) {
    // Swap only with a partner that has already given and really owed cards; a seat marked done by
    // Start has no exchange to hand over.
    if (&o == &s || o.cls != partner || !o.gaveTrade ||
        TradeCount(static_cast<int>(&o - seats_.data())) == 0)
      continue;
    // The find cannot miss: the cards were checked against this hand, which has not changed since.
    // Both removals come before both inserts, so no received card is removed again.
    for (int c : s.exchange)
      s.deck.erase(std::find(s.deck.begin(), s.deck.end(), c));
    for (int c : o.exchange)
      o.deck.erase(std::find(o.deck.begin(), o.deck.end(), c));
    s.deck.insert(s.deck.end(), o.exchange.begin(), o.exchange.end());
    o.deck.insert(o.deck.end(), s.exchange.begin(), s.exchange.end());
    DaifugoLogic::SortCards(s.deck);
    DaifugoLogic::SortCards(o.deck);
  }
  if (std::all_of(seats_.begin(), seats_.end(), [](const Seat& x) { return x.gaveTrade; }))
    BeginFirstPeriod();
  return true;
}

std::vector<int> MatchTable::CpuTrade(int who) const {
  const Seat& s = seats_[static_cast<std::size_t>(who)];
  int n = TradeCount(who);
  std::vector<int> out;
  if (n == 0) return out;
  // Top classes give their weakest cards, bottom classes their strongest.
  bool giveStrong = s.cls >= 4;
  // Works on a copy and relies on the hand being sorted, taking from the back for strong cards and
  // from the front for weak ones.
  std::vector<int> d = s.deck;
  for (int i = 0; i < n && !d.empty(); ++i) {
    out.push_back(giveStrong ? d.back() : d.front());
    if (giveStrong)
      d.pop_back();
    else
      d.erase(d.begin());
  }
  return out;
}

// The holder of card 401 leads. This runs after the trade because the card may have changed hands.
void MatchTable::BeginFirstPeriod() {
  trading_ = false;
  for (int i = 0; i < 4; ++i) {
    const auto& d = seats_[static_cast<std::size_t>(i)].deck;
    if (std::find(d.begin(), d.end(), 401) != d.end()) {
      current_ = last_ = i;
      break;
    }
  }
  BeginPeriod();
}

// Clears what lasts for one period: the field, the play history and the shibari locks. kakumei_ is
// left alone, as it carries over between periods.
void MatchTable::BeginPeriod() {
  histNumber_ = {};
  histSuit_ = {};
  shibari_ = 0;
  handType_ = FREE;
  handCardNum_ = 0;
  // A bound that any number beats: 0 lies below them all, and 15 above them all when kakumei makes
  // lower numbers stronger.
  handMinNumber_ = kakumei_ ? 15 : 0;
  Notice("noticeBeginPeriod", Out().I16(++index_));
  Turn();
}

// Keeps current_ if that seat is still in play, otherwise moves to the next one that is, then
// announces the turn.
void MatchTable::Turn() {
  for (int i = 0; i < 4 && !InPlay(current_); ++i)
    current_ = (current_ + 1) % 4;
  Out f;
  f.I16(++index_).U8(current_).U8(handType_).U8(handCardNum_);
  Notice("noticeTurnPlayer", f);
}

// Moves on at least one seat, unlike Turn. It ends up back at the same seat if no other is in
// play.
void MatchTable::NextPlayer() {
  for (int i = 0; i < 4; ++i) {
    current_ = (current_ + 1) % 4;
    if (InPlay(current_)) return;
  }
}

void MatchTable::EndPeriod() {
  Notice("noticeEndPeriod", Out().I16(++index_));
  BeginPeriod();
}

bool MatchTable::Pass(int who) {
  if (ended_ || trading_ || who != current_) return false;
  // The seat offered the answer to a lone joker declines. The period ends without a pass notice,
  // and the lead returns to the joker's player or, if that seat is out, to the next in play.
  if (handType_ == SPADE3) {
    current_ = last_;
    if (!InPlay(current_)) NextPlayer();
    EndPeriod();
    return true;
  }
  if (handType_ == FREE) return false;  // the lead must play
  Notice("noticePassTurn", Out().I16(++index_).U8(who));
  // Reaching last_ before any seat in play means nobody else is left to answer. last_ is tested
  // first because that seat may itself have gone out. With last_ 1, seat 3 passing and seat 0 out,
  // the walk goes 0, 1 and the period ends. No pass is remembered, so a seat that passed may play
  // again if the turn comes round.
  int s = who;
  for (int i = 0; i < 4; ++i) {
    s = (s + 1) % 4;
    if (s == last_) {
      current_ = last_;
      if (!InPlay(current_)) NextPlayer();
      EndPeriod();
      return true;
    }
    if (InPlay(s)) {
      current_ = s;
      Turn();
      return true;
    }
  }
  return true;
}

// One snapshot of the field for both CpuPlay and Play, so the CPU chooses under the same
// conditions its play is checked against.
DaifugoLogic::FieldState MatchTable::Field() const {
  DaifugoLogic::FieldState field;
  field.handType = static_cast<DaifugoConst::HandType>(handType_);
  field.handCardNum = handCardNum_;
  field.handMinNumber = handMinNumber_;
  field.isKakumei = kakumei_;
  field.flagShibari = shibari_;
  return field;
}

std::vector<int> MatchTable::CpuPlay(int who) const {
  const Seat& s = seats_[static_cast<std::size_t>(who)];
  const DaifugoLogic::FieldState field = Field();
  DaifugoLogic::HandInfoList legal;
  DaifugoLogic::FindSelectableCards(field, s.deck, nullptr, legal);
  if (legal.handList().empty()) return {};
  // The weakest hand that uses no joker when one exists, fewest cards first.
  const DaifugoLogic::HandInfo* best = nullptr;
  // Fewer jokers win. At equal jokers a longer hand wins on a free field; otherwise the hand
  // listed first stays.
  for (const auto& h : legal.handList()) {
    if (h.cardList.empty()) continue;
    if (!best || (h.useJokerCnt < best->useJokerCnt) ||
        (h.useJokerCnt == best->useJokerCnt && h.cardList.size() > best->cardList.size() &&
         handType_ == FREE))
      best = &h;
  }
  if (!best) return {};
  std::vector<int> out;
  int jokers = 0;
  for (int id : best->cardList) {
    // Ids from 1000 up mean a joker. The first becomes the first joker in the deck, the second the
    // next. An id still at 1000 means no joker was left to fill it, and the empty result then
    // counts as a pass.
    if (id >= 1000) {
      int found = 0;
      for (int c : s.deck)
        if (IsJoker(c) && found++ == jokers) id = c;
      ++jokers;
      if (id == 1000) return {};
    }
    out.push_back(id);
  }
  return out;
}

// Checks the cards, then applies the play in a fixed order: going out, period end, kakumei, locks,
// notices, next turn. An empty list is a pass.
bool MatchTable::Play(int who, const std::vector<int>& cards) {
  if (ended_ || trading_ || who != current_) return false;
  if (cards.empty()) return Pass(who);
  Seat& seat = seats_[static_cast<std::size_t>(who)];
  // Every card held, none twice.
  std::vector<int> left = seat.deck;
  for (int c : cards) {
    auto it = std::find(left.begin(), left.end(), c);
    if (it == left.end()) return false;
    left.erase(it);
  }
  // The play must be one of the hands the rules allow on this field.
  const DaifugoLogic::FieldState field = Field();
  DaifugoLogic::HandInfoList legal;
  DaifugoLogic::FindSelectableCards(field, seat.deck, nullptr, legal);
  if (!std::any_of(
          legal.handList().begin(), legal.handList().end(),
          [&](const DaifugoLogic::HandInfo& h) { return h.isMatch(std::span<const int>(cards)); }))
    return false;
  // And the independent statement of the rules agrees: a lead is read by its
  // cards (one suited card with jokers may be stairs as well), an answer has
  // the field's kind.
  using HT = DaifugoConst::HandType;
  const HT declared = handType_ == FREE     ? DaifugoLogic::CheckHandType(cards)
                      : handType_ == SPADE3 ? HT::SINGLE
                                            : static_cast<HT>(handType_);
  if (!mallowfen::daifugo::rulecheck::IsLegalPlay(field, seat.deck, cards, declared) &&
      !mallowfen::daifugo::rulecheck::IsLegalPlay(field, seat.deck, cards, HT::KAIDAN))
    return false;

  // Every refusal lies above this point; from here on the play is applied in full.
  last_ = who;
  seat.deck = left;
  if (handType_ == FREE) {
    handType_ = static_cast<int>(DaifugoLogic::CheckHandType(cards));
    handCardNum_ = static_cast<int>(cards.size());
  }
  // Kept because a lone joker may switch handType_ to SPADE3 below, while the later tests need the
  // kind this play was made as.
  const int periodType = handType_;
  bool periodEnds = false;
  bool matchEnds = false;
  bool wentOut = false;
  bool spade3Given = false;
  if (seat.deck.empty()) {
    wentOut = true;
    bool foul = false;
    for (int c : cards) {
      // Going out on a joker, a number 6 or the strongest number is a foul. kakumei_ still has its
      // value from before this play, as the flip comes later.
      if (IsJoker(c) || Num(c) == 6 || Num(c) == (kakumei_ ? 1 : 13)) foul = true;
    }
    if (periodType == SPADE3 && cards.front() == 101) foul = true;
    if (foul) {
      // The newest foul takes rank 4 and pushes earlier fallen seats up one: the first foul gets
      // 4, and a second turns that into 3 and takes 4 itself.
      for (auto& s : seats_)
        if (s.state == 1 || s.state == 3) --s.ranking;
      seat.state = 1;
      seat.ranking = 4;
    } else {
      seat.ranking = ++winners_;
      seat.state = 2;
      for (int i = 0; i < 4; ++i) {
        Seat& o = seats_[static_cast<std::size_t>(i)];
        // A clean finish by another seat drops a class 1 seat that is still playing. It takes rank
        // 4, earlier fouls move up one, and two seats leave play at once.
        if (o.state == 0 && o.cls == 1 && i != who) {
          for (auto& s : seats_)
            if (s.state == 1) --s.ranking;
          o.state = 3;
          o.ranking = 4;
          --inplay_;
          break;
        }
      }
    }
    --inplay_;
    if (inplay_ < 2) matchEnds = true;
  }
  if (std::any_of(cards.begin(), cards.end(), [](int c) { return !IsJoker(c) && Num(c) == 6; })) {
    periodEnds = true;
  } else if (periodType == SPADE3 && cards.front() == 101) {
    periodEnds = true;
    if (!InPlay(who)) NextPlayer();
  } else if (periodType == SINGLE && IsJoker(cards.front())) {
    // A lone joker can be answered by card 101 alone. Its holder gets the turn out of order if
    // still in play; if there is no such seat, the period ends.
    int holder = -1;
    for (int i = 0; i < 4 && holder < 0; ++i) {
      if (i == who) continue;
      const auto& d = seats_[static_cast<std::size_t>(i)].deck;
      if (std::find(d.begin(), d.end(), 101) != d.end()) holder = i;
    }
    if (holder >= 0 && InPlay(holder)) {
      current_ = holder;
      handType_ = SPADE3;
      spade3Given = true;
    } else {
      periodEnds = true;
    }
  } else if (periodType == MULTI && cards.size() >= 2 && IsJoker(cards[0]) && IsJoker(cards[1])) {
    periodEnds = true;
  }
  if (!matchEnds) {
    // Four or more cards, set or stairs, flip the order of strength; a second such play flips it
    // back.
    if (cards.size() >= 4) kakumei_ = !kakumei_;
    if (!periodEnds && (periodType == SINGLE || (periodType == MULTI && cards.size() <= 3))) {
      bool joker = std::any_of(cards.begin(), cards.end(), IsJoker);
      int b = joker ? 0 : Num(cards.front());
      // One bit per suit, bits 1 to 4: cards 203 and 303 give 4 + 8 = 12. A play with a joker is
      // stored as 0 for both number and suits, which breaks any run towards a lock.
      std::uint8_t bits = 0;
      for (int c : cards)
        bits = static_cast<std::uint8_t>(bits | (1u << (c / 100)));
      if (joker) bits = 0;
      int old0 = histNumber_[0], old1 = histNumber_[1];
      std::uint8_t s0 = histSuit_[0], s1 = histSuit_[1];
      histNumber_ = {b, old0, old1};
      histSuit_ = {bits, s0, s1};
      // Bit 0 of shibari_ is the number lock, set by three plays in a row one step apart, such as
      // 3, 4, 5, or 5, 4, 3 under kakumei. A run ending on the strongest number sets no lock,
      // since no number follows it.
      if (!(shibari_ & 1) && b && old0 && old1) {
        if ((!kakumei_ && b == old0 + 1 && b == old1 + 2 && b != 13) ||
            (kakumei_ && b == old0 - 1 && b == old1 - 2 && b != 1))
          shibari_ = static_cast<std::uint8_t>(shibari_ | 1);
      }
      // The suit lock needs the same suits three times running: 203, 204, 207 each give 4, so 4 is
      // added. It then holds until the period ends.
      if (!(shibari_ & 0x1E) && bits && s0 == bits && s1 == bits)
        shibari_ = static_cast<std::uint8_t>(shibari_ | bits);
    }
  }
  // The field is remembered by the play's weakest number, the largest under kakumei. Stairs of 4,
  // 5 and a joker count as 4, 5, 6 and leave 4 to beat.
  auto numbers = Numbers(cards, handType_ == SPADE3 ? SINGLE : handType_, kakumei_);
  if (!numbers.empty())
    handMinNumber_ = kakumei_ ? *std::max_element(numbers.begin(), numbers.end())
                              : *std::min_element(numbers.begin(), numbers.end());
  // Sent after the field is updated, so it carries the new kind and locks, and before the ranking
  // and turn notices that result from this play.
  Out f;
  f.I16(++index_).U8(who).U8(static_cast<int>(seat.deck.size())).U8(static_cast<int>(cards.size()));
  for (int c : cards)
    f.I32(c);
  f.U8(handType_).U8(shibari_);
  Notice("noticeDropCard", f);
  if (wentOut) Ranking();
  if (matchEnds) {
    EndGame();
  } else if (periodEnds) {
    // The player who ended the period leads the next one, or the next seat in play if that player
    // just went out.
    current_ = who;
    if (!InPlay(current_)) NextPlayer();
    EndPeriod();
  } else {
    // When card 101 may answer, current_ already points at its holder and must not move on.
    if (!spade3Given) NextPlayer();
    Turn();
  }
  return true;
}

void MatchTable::Ranking() {
  Out f;
  f.I16(++index_);
  for (const auto& s : seats_)
    f.U8(s.state).U8(s.ranking);
  Notice("noticeRanking", f);
}

// At most one seat is still unranked here and takes the place after the clean finishers: with two
// of those and one foul at rank 4, it gets 3.
void MatchTable::EndGame() {
  for (auto& s : seats_) {
    if (s.ranking == 0) {
      s.ranking = winners_ + 1;
      Ranking();
    }
  }
  ended_ = true;
}

// Turns ranks by seat into seats by rank: ranks 3, 1, 4, 2 give 1, 3, 0, 2. Unranked seats are
// skipped and leave default entries, so the result is meaningful only once the match has ended.
std::array<int, 4> MatchTable::Order() const {
  std::array<int, 4> order{0, 1, 2, 3};
  for (int i = 0; i < 4; ++i) {
    int r = seats_[static_cast<std::size_t>(i)].ranking;
    if (r >= 1 && r <= 4) order[static_cast<std::size_t>(r - 1)] = i;
  }
  return order;
}

}  // namespace refserver::match
