#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "match/DaifugoLogic.h"
#include "match/MatchWire.h"

namespace refserver::match {

// The referee of one online table: deals, collects trades, gives turns,
// applies the special rules (8-cut, revolution, spade 3 against a lone
// joker, number and suit locks, foul finishes, the former top class
// dropping to last) and ranks the seats. Every play and trade is checked
// against the rules before it is applied. Emits the match notices with
// their fields through `emit`; no I/O of its own.
class MatchTable {
 public:
  using Emit = std::function<void(const std::string& name, const Bytes& fields)>;

  struct Seat {
    int cls = 3;  // class 1 (top) .. 5, 0 unknown
    int state = 0;
    int ranking = 0;
    std::vector<int> deck;
    bool gaveTrade = false;
    std::vector<int> exchange;
  };

  MatchTable(std::array<int, 4> classes, std::uint64_t seed, Emit emit);

  void Start();
  // False (and nothing changes) for a seat not asked, a wrong count or cards not held.
  bool Trade(int who, const std::vector<int>& cards);
  bool Play(int who, const std::vector<int>& cards);
  bool Pass(int who);
  // What a CPU (or an absent player) plays now: the weakest legal hand on an
  // empty field, the weakest that beats the field otherwise, or none.
  std::vector<int> CpuPlay(int who) const;
  std::vector<int> CpuTrade(int who) const;
  // How many cards the seat gives in the trade (0: none).
  int TradeCount(int who) const;
  // The next notice index (for notices the server adds, the result).
  int TakeIndex() { return ++index_; }

  bool trading() const { return trading_; }
  bool ended() const { return ended_; }
  int current() const { return current_; }
  const Seat& seat(int i) const { return seats_[static_cast<std::size_t>(i)]; }
  // The seat that finished 1st..4th (valid once ended).
  std::array<int, 4> Order() const;

 private:
  void Notice(const std::string& name, Out fields);
  // The field as the rules read it: the lead's kind, size and number, the
  // revolution and the locks.
  mallowfen::daifugo::DaifugoLogic::FieldState Field() const;
  void BeginFirstPeriod();
  void BeginPeriod();
  void Turn();
  void EndPeriod();
  void NextPlayer();
  void Ranking();
  void EndGame();
  bool InPlay(int s) const { return seats_[static_cast<std::size_t>(s)].state == 0; }
  int PartnerClass(int cls) const {
    return cls == 1 ? 5 : cls == 2 ? 4 : cls == 4 ? 2 : cls == 5 ? 1 : 0;
  }

  std::array<Seat, 4> seats_;
  std::mt19937_64 rng_;
  Emit emit_;
  int index_ = 0;
  int current_ = 0;
  int last_ = 0;
  int winners_ = 0;
  int inplay_ = 4;
  int handType_ = 0;  // DaifugoConst::HandType values
  int handCardNum_ = 0;
  int handMinNumber_ = 0;
  bool kakumei_ = false;
  std::uint8_t shibari_ = 0;
  std::array<int, 3> histNumber_{};
  std::array<std::uint8_t, 3> histSuit_{};
  bool trading_ = false;
  bool ended_ = false;
};

}  // namespace refserver::match
