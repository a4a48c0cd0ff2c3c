#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace mallowfen::daifugo {
class Command;
class TableDriver;
}  // namespace mallowfen::daifugo

namespace mallowfen::daifugo::rulecheck {

// Watches whole offline matches played by a TableDriver and checks them with
// the rule predicate: while a match runs, every deal against the pack, every
// play against the rules, the turn and the count it leaves, every trade
// against the class's count and the hand; at its end the cards, the places,
// the agreement of the referee's hands with the table's, and its length.
// Works on Game::Instance(), as the driver does.
class MatchReferee {
 public:
  // A longest match: every card played singly with every other seat passing,
  // plus the periods, turns, trades and rankings around it.
  static constexpr int kNoticeBound = 54 * 8 + 64;

  // Sees every finding as it is made, in order (none: only counted).
  std::function<void(const std::string& what)> onViolation;

  // Makes this referee the driver's notice callback; a callback installed
  // before is replaced.
  void Attach(TableDriver& driver);
  // Checks one notice before the driver executes it.
  void OnNotice(const Command& c);

  // After each TableDriver::PlayMatch (`ended` is what it returned); starts
  // the counts of the next match.
  void CheckEnd(const TableDriver& driver, bool ended = true);

  std::int64_t violations() const { return violations_; }
  // The first finding of all; empty while there is none.
  const std::string& first() const { return first_; }

 private:
  void Fail(const std::string& what);

  std::int64_t violations_ = 0;
  std::string first_;
  std::size_t played_ = 0;  // cards played in the current match
  std::int64_t notices_ = 0;
};

}  // namespace mallowfen::daifugo::rulecheck
