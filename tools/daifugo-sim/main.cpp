// daifugo-sim: plays seeded offline matches without a screen and checks them,
// or lists the legal plays of a hand on a field.
//
//   daifugo-sim run --seed S --matches N [--check] [--jsonl FILE]
//   daifugo-sim legal --hand IDS [--field IDS] [--revolution] [--lock-number]
//                     [--lock-suits S,S] [--first-turn]
//
// IDS are card ids separated by commas, each card once: suit code x 100 +
// number code (101 the spade 3 .. 113 the spade 2), jokers 1001 and 1002.
// run prints its totals, the digest of every notice, and its own rate.
// Exit status 0 when all is well, 1 on a rule violation, 2 on a usage error.

#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "../common/Arguments.h"
#include "match/DaifugoLogic.h"
#include "match/Game.h"
#include "match/controller/GameController.h"
#include "match/offline/TableDriver.h"
#include "rulecheck/MatchReferee.h"

namespace {

using namespace mallowfen::daifugo;
using HandType = DaifugoConst::HandType;

constexpr const char* kUsage =
    "usage: daifugo-sim run --seed S --matches N [--check] [--jsonl FILE]\n"
    "       daifugo-sim legal --hand IDS [--field IDS] [--revolution] [--lock-number]\n"
    "                         [--lock-suits S,S] [--first-turn]\n"
    "       daifugo-sim online --operator FILE --clients N --seed S [--kill-one]\n"
    "                          [--data-root DIR]\n"
    "  run      plays N seeded offline matches of four CPU seats (S and N whole\n"
    "           numbers, N from 1 to 100000000) and prints a summary with a digest;\n"
    "           --check referees every play, --jsonl writes one line per match\n"
    "  legal    lists the legal plays of a hand on a field (IDS: card ids\n"
    "           separated by commas, suit x 100 + number code, jokers 1001 and 1002)\n"
    "  online   runs daifugo-online (headless clients against refserver)\n";

int Usage() {
  std::cerr << kUsage;
  return 2;
}

bool ParseInt(std::string_view text, std::int64_t& out) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc{} && ptr == text.data() + text.size();
}

bool ParseIds(std::string_view text, std::vector<int>& out) {
  out.clear();
  std::size_t begin = 0;
  while (begin <= text.size()) {
    std::size_t end = text.find(',', begin);
    if (end == std::string_view::npos) end = text.size();
    std::int64_t v = 0;
    if (!ParseInt(text.substr(begin, end - begin), v) || v < 0 || v > 100000) return false;
    out.push_back(static_cast<int>(v));
    begin = end + 1;
  }
  return true;
}

// Every id a card of the pack (suit code x 100 + number code, jokers 1001 and
// 1002), each card once over `hands` together. False with a message naming
// the first bad id.
bool CheckCards(std::initializer_list<const std::vector<int>*> hands) {
  std::set<int> seen;
  for (const std::vector<int>* hand : hands) {
    for (int id : *hand) {
      if (!DaifugoConst::IsCard(id)) {
        std::cerr << "daifugo-sim: " << id << " is not a card id\n";
        return false;
      }
      if (!seen.insert(id).second) {
        std::cerr << "daifugo-sim: card " << id << " is given twice\n";
        return false;
      }
    }
  }
  return true;
}

int Run(int argc, char** argv) {
  std::uint64_t seed = 1;
  std::int64_t matches = 1;
  bool check = false;
  bool haveSeed = false;
  bool haveMatches = false;
  std::string jsonl;
  tools::Arguments args("daifugo-sim run", kUsage, argc, argv, 2);
  while (args.Next()) {
    if (args.Is("--help")) return args.Help();
    if (args.Is("--check")) {
      check = true;
    } else if (args.Is("--seed")) {
      if (!args.Number(seed, std::uint64_t{0}, std::numeric_limits<std::uint64_t>::max())) return 2;
      haveSeed = true;
    } else if (args.Is("--matches")) {
      if (!args.Number(matches, std::int64_t{1}, std::int64_t{100000000})) return 2;
      haveMatches = true;
    } else if (args.Is("--jsonl")) {
      if (!args.Value(jsonl)) return 2;
    } else {
      return args.Unknown();
    }
  }
  // A run is named by both: without them it would play some default the
  // caller never asked for.
  if (!haveSeed || !haveMatches) {
    args.Fail(std::string(!haveSeed && !haveMatches ? "--seed S and --matches N are"
                          : !haveSeed               ? "--seed S is"
                                                    : "--matches N is") +
              " missing");
    return 2;
  }
  std::ofstream out;
  if (!jsonl.empty()) {
    out.open(jsonl);
    if (!out) {
      std::cerr << "daifugo-sim run: cannot write " << jsonl << "\n";
      return 2;
    }
  }
  TableDriver::Options options;
  options.seed = seed;
  options.digest = true;
  options.noticeLimit = rulecheck::MatchReferee::kNoticeBound * 4;
  TableDriver driver(options);
  rulecheck::MatchReferee referee;
  std::int64_t m = 0;
  referee.onViolation = [&](const std::string& what) {
    if (referee.violations() <= 20) std::cerr << "match " << m << ": " << what << "\n";
  };
  if (check) referee.Attach(driver);
  const auto started = std::chrono::steady_clock::now();
  for (; m < matches; ++m) {
    const std::int64_t before = driver.stats.notices;
    const bool ended = driver.PlayMatch();
    if (check) referee.CheckEnd(driver, ended);
    if (out) {
      const Game& game = Game::Instance();
      out << "{\"match\":" << m << ",\"ended\":" << (ended ? "true" : "false")
          << ",\"notices\":" << (driver.stats.notices - before) << ",\"places\":[";
      for (int i = 0; i < 4; ++i)
        out << (i ? "," : "") << game.GetPlayer(i)->ranking;
      out << "],\"fouls\":[";
      for (int i = 0; i < 4; ++i)
        out << (i ? "," : "")
            << (game.GetPlayer(i)->state == Player::STATE::HANSOKU ? "true" : "false");
      out << "]}\n";
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  const TableDriver::Stats& s = driver.stats;
  char digest[17];
  std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(s.digest));
  std::cout << "matches " << s.matches << " notices " << s.notices << " plays " << s.plays
            << " revolutions " << s.revolutions << " 8-cuts " << s.hachigiri << " locks " << s.locks
            << " spade3 " << s.spade3 << " fouls " << s.fouls << " digest " << digest << "\n";
  // The rate of this run on its one thread (rule checks and the log included).
  char rate[96];
  std::snprintf(rate, sizeof rate, "rate %.0f matches/s (%.2f s%s)\n",
                seconds > 0 ? static_cast<double>(s.matches) / seconds : 0.0, seconds,
                check ? ", checked" : "");
  std::cout << rate;
  if (check && referee.violations() > 0) {
    std::cerr << referee.violations() << " violations\n";
    return 1;
  }
  return 0;
}

int Legal(int argc, char** argv) {
  std::vector<int> hand;
  std::vector<int> fieldCards;
  std::vector<int> suits;
  bool haveHand = false;
  bool revolution = false;
  bool lockNumber = false;
  bool firstTurn = false;
  tools::Arguments args("daifugo-sim legal", kUsage, argc, argv, 2);
  // IDS after the current option: numbers separated by commas.
  auto ids = [&](std::vector<int>& out) {
    std::string text;
    if (!args.Value(text)) return false;
    if (ParseIds(text, out)) return true;
    return args.Fail(std::string(args.current()) + " wants numbers separated by commas, not '" +
                     text + "'");
  };
  while (args.Next()) {
    if (args.Is("--help")) return args.Help();
    if (args.Is("--hand")) {
      if (!ids(hand)) return 2;
      haveHand = true;
    } else if (args.Is("--field")) {
      if (!ids(fieldCards)) return 2;
    } else if (args.Is("--lock-suits")) {
      if (!ids(suits)) return 2;
      for (int s : suits) {
        if (s < DaifugoConst::SUIT_SPADE || s > DaifugoConst::SUIT_DIA) {
          args.Fail("--lock-suits wants suit codes from 1 to 4, not " + std::to_string(s));
          return 2;
        }
      }
    } else if (args.Is("--revolution")) {
      revolution = true;
    } else if (args.Is("--lock-number")) {
      lockNumber = true;
    } else if (args.Is("--first-turn")) {
      firstTurn = true;
    } else {
      return args.Unknown();
    }
  }
  if (!haveHand) {
    args.Fail("--hand IDS is missing");
    return 2;
  }
  if (!CheckCards({&hand, &fieldCards})) return 2;

  Game& game = Game::Instance();
  game.isKakumei = revolution;
  game.isFirstTurn = firstTurn;
  game.flagShibari = lockNumber ? DaifugoConst::FLAG_SHIBARI_NUMBER : 0;
  for (int s : suits)
    game.flagShibari = static_cast<std::uint8_t>(game.flagShibari | (1u << s));
  if (fieldCards.empty()) {
    game.handType = HandType::FREE;
    game.handCardNum = 0;
    game.handMinNumber = revolution ? 15 : 0;
  } else {
    HandType type = DaifugoLogic::CheckHandType(fieldCards);
    if (fieldCards.size() == 1 && DaifugoConst::IsJoker(fieldCards[0])) type = HandType::SPADE3;
    game.handType = type;
    game.handCardNum = static_cast<int>(fieldCards.size());
    // As the controller records a play: numbered under the revolution before
    // it (a play of four or more cards flipped it), the lowest number, or the
    // highest under revolution.
    const bool before = fieldCards.size() >= 4 ? !revolution : revolution;
    std::vector<int> numbers;
    GameController::CardNumbers(fieldCards, type, before, numbers);
    int pick = numbers.front();
    for (int n : numbers)
      pick = revolution ? std::max(pick, n) : std::min(pick, n);
    game.handMinNumber = pick;
  }
  DaifugoLogic::HandInfoList plays;
  DaifugoLogic::FindSelectableCards(DaifugoLogic::FieldState::FromGame(game), hand, nullptr, plays);
  for (const DaifugoLogic::HandInfo& h : plays.handList()) {
    std::string line;
    for (int id : h.cardList)
      line += (line.empty() ? "" : " ") + std::to_string(id);
    std::cout << line << "\n";
  }
  std::cout << plays.Count() << " plays\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kUsage;
    return 0;
  }
  if (command == "run") return Run(argc, argv);
  if (command == "legal") return Legal(argc, argv);
  if (command == "online") {
    // Online matches run in the daifugo-online tool beside this one; it
    // names itself after its first argument in its messages and usage.
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string tool = (self.parent_path() / "daifugo-online").string();
    std::string name = "daifugo-sim online";
    std::vector<char*> args{name.data()};
    for (int i = 2; i < argc; ++i)
      args.push_back(argv[i]);
    args.push_back(nullptr);
    execv(tool.c_str(), args.data());
    std::cerr << "daifugo-sim: cannot start " << tool << "\n";
    return 2;
  }
  std::cerr << "daifugo-sim: unknown command '" << command << "'\n" << kUsage;
  return 2;
}
