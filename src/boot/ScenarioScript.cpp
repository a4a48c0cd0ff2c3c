/*
 * Turns the text of a scenario into checked commands before a game runs. Load reads the file and
 * hands the text to Parse, which takes it line by line: Tokenize splits the line, the first word
 * becomes the verb, and Check tests the rest and may move a closing "within T" into withinFrames.
 * A bad line adds an error and parsing goes on, so a caller must look at errors before it plays
 * commands. "screen" lines set the size and insets and never become commands.
 */
#include "boot/ScenarioScript.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

namespace {

// Refuses the empty word, and with it dots, slashes and blanks, so a screenshot or scene name is
// one plain word.
bool IsName(const std::string& s) {
  if (s.empty()) return false;
  // isalnum is undefined for negative values, which a plain char can hold for non-ASCII bytes,
  // hence the cast.
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

// Splits a line into words and strings; false with `error` on a bad string.
bool Tokenize(const std::string& line, std::vector<std::string>& words, std::vector<bool>& quoted,
              std::string& error) {
  // words and quoted grow together, one flag for each word. On failure the words read so far stay
  // in them, and Parse drops the line.
  std::size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    // A carriage return counts as a blank because Parse splits at the newline only, so files with
    // CRLF endings read the same.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      // Reached only where a word could start: in a#b or inside a string the sign is ordinary
      // text.
      break;
    } else if (c == '"') {
      std::string out;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '"') {
          closed = true;
          break;
        }
        if (d != '\\') {
          out += d;
          continue;
        }
        // A backslash that ends the line leaves closed false, so it is reported as an unterminated
        // string.
        if (i >= line.size()) break;
        char e = line[i++];
        if (e == 'n') {
          out += '\n';
        } else if (e == '"' || e == '\\') {
          out += e;
        } else {
          error = std::string("unknown escape \\") + e;
          return false;
        }
      }
      if (!closed) {
        error = "unterminated string";
        return false;
      }
      // The quotes are gone from the word now, so the flag is the one sign that it was a string.
      // An empty string still counts as a word.
      words.push_back(out);
      quoted.push_back(true);
    } else {
      std::size_t start = i;
      // A JSON value runs to the end of its brackets, blanks included.
      if (c == '{' || c == '[') {
        // Both kinds of bracket share one depth, and brackets inside strings don't count: {"a":
        // [1, "}"]} goes 1, 2, 1, 0 and ends at the last brace. Without a closing bracket the word
        // takes the rest of the line.
        int depth = 0;
        bool inString = false;
        for (; i < line.size(); ++i) {
          char d = line[i];
          if (inString) {
            if (d == '\\')
              ++i;
            else if (d == '"')
              inString = false;
            continue;
          }
          if (d == '"')
            inString = true;
          else if (d == '{' || d == '[')
            ++depth;
          else if ((d == '}' || d == ']') && --depth == 0) {
            ++i;
            break;
          }
        }
      } else {
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
          if (line[i] == '"') {  // KEY="text" stays one word
            // Here the quotes and backslashes stay in the word as written, since the value is
            // JSON. An escaped character is stepped over, so \" does not end the quoted part.
            ++i;
            while (i < line.size() && line[i] != '"')
              i += line[i] == '\\' ? 2 : 1;
          }
          ++i;
        }
      }
      // Skipping an escape at the end of the line can leave i one past the end; substr cuts the
      // length to what is there.
      words.push_back(line.substr(start, i - start));
      quoted.push_back(false);
    }
  }
  return true;
}

// Both sides must lie in 16 to 8192, and w and h are written only on success. "x1920" and "1080x"
// fail because the missing side reads as 0.
bool ParseSize(const std::string& s, int& w, int& h) {
  auto x = s.find('x');
  if (x == std::string::npos) return false;
  char* end = nullptr;
  long a = std::strtol(s.c_str(), &end, 10);
  // The first number must stop exactly at the x, so "10a80x1920" is refused.
  if (end != s.c_str() + x) return false;
  long b = std::strtol(s.c_str() + x + 1, &end, 10);
  if (*end != '\0' || a < 16 || b < 16 || a > 8192 || b > 8192) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

// "0,132,0,96" gives left 0, top 132, right 0, bottom 96. Values are stored as they are read, so a
// failure can leave the first ones changed; Parse then records an error.
bool ParseInsets(const std::string& s, float out[4]) {
  std::stringstream in(s);
  std::string part;
  int n = 0;
  while (std::getline(in, part, ',')) {
    // Tested before the store below, so a fifth value can't write past the array.
    if (n >= 4) return false;
    char* end = nullptr;
    long v = std::strtol(part.c_str(), &end, 10);
    if (part.empty() || *end != '\0' || v < 0 || v > 8192) return false;
    out[n++] = static_cast<float>(v);
  }
  return n == 4;
}

// KEY=JSON, KEY~=REGEX or KEY=* (present, any value).
std::string CheckKeyMatch(const std::string& word) {
  const auto eq = word.find('=');
  if (eq == std::string::npos || eq == 0)
    return "expected KEY=JSON, KEY~=REGEX or KEY=*, got " + word;
  // The first equals sign splits the word, so a pattern may hold more of them: name~=a=b tests
  // a=b. The regex is built only to see whether it throws; plain values are not checked here.
  if (word[eq - 1] == '~') {
    try {
      std::regex(word.substr(eq + 1));
    } catch (const std::regex_error& e) {
      return "bad pattern in " + word + ": " + e.what();
    }
  }
  return "";
}

// How many words each verb takes (after the verb and its subverb), for the
// checks that need no running game.
std::string Check(ScenarioCommand& c) {
  // w refers to the command's own words and sees them shrink, while n is a copy that has to be
  // lowered by hand. needs reads n by reference and follows it.
  const auto& w = c.words;
  auto n = w.size();
  auto needs = [&](std::size_t k) { return n == k; };
  if (c.verb == "wait") {
    // "within T" may end any wait.
    if (n >= 2 && w[n - 2] == "within") {
      // "wait scene menu within 20s" has n = 4: the time gives 1200 frames, the last two words go,
      // and the checks below see "scene menu" with n = 2. Without it withinFrames keeps its
      // default of 600.
      int f = ScenarioScript::ParseTime(w[n - 1]);
      if (f < 0) return "bad time " + w[n - 1];
      c.withinFrames = f;
      c.words.resize(n - 2);
      c.quoted.resize(n - 2);
      n -= 2;
    }
    if (n < 1) return "wait what?";
    if (w[0] == "link") return needs(1) ? "" : "wait link takes nothing";
    if (w[0] == "any-node") return n >= 3 ? "" : "wait any-node takes two names or more";
    if (w[0] == "scene" || w[0] == "node" || w[0] == "gone" || w[0] == "interactable")
      return needs(2) ? "" : "wait " + w[0] + " takes one name";
    // The count is tested first so that quoted[2] exists when it is read; the checks below keep
    // the same order.
    if (w[0] == "text") return needs(3) && c.quoted[2] ? "" : "wait text takes a path and a string";
    return "unknown wait " + w[0];
  }
  if (c.verb == "tap") return needs(1) ? "" : "tap takes a path";
  if (c.verb == "drag") {
    if (!needs(3)) return "drag takes a path and a move in pixels (x right, y up)";
    char* end = nullptr;
    for (int i = 1; i <= 2; ++i) {
      // Only the form of the number is tested; the words stay text in the command.
      std::strtof(w[static_cast<std::size_t>(i)].c_str(), &end);
      if (!end || *end) return "drag: bad move " + w[static_cast<std::size_t>(i)];
    }
    return "";
  }
  if (c.verb == "type")
    return (needs(2) || (needs(3) && w[2] == "replace")) && c.quoted[1]
               ? ""
               : "type takes a path, a string and optionally replace";
  if (c.verb == "press") {
    if (!needs(2)) return "press takes a path and a time";
    // Zero is refused too, so a press lasts at least one frame; "0.001s" rounds to 0 and fails.
    return ScenarioScript::ParseTime(w[1]) > 0 ? "" : "bad time " + w[1];
  }
  if (c.verb == "frames" || c.verb == "seconds") {
    if (!needs(1)) return c.verb + " takes one time";
    // "seconds 2" is read as "2s", which is 120 frames, while "frames 2" is 2 frames. A time that
    // already ends in s is left alone.
    int f =
        ScenarioScript::ParseTime(c.verb == "seconds" && w[0].back() != 's' ? w[0] + "s" : w[0]);
    return f < 0 ? "bad time " + w[0] : "";
  }
  if (c.verb == "pace") {
    // Real milliseconds after each frame of later waits and pauses (0 ends
    // it).
    if (!needs(1)) return "pace takes milliseconds";
    // ParseTime serves here as a plain number reader. The test for a closing s is needed because
    // "1s" would come back as 60 and pass as milliseconds.
    int ms = ScenarioScript::ParseTime(w[0]);
    return ms < 0 || ms > 100 || w[0].back() == 's' ? "pace takes 0 to 100 milliseconds" : "";
  }
  if (c.verb == "back" || c.verb == "pause" || c.verb == "resume" || c.verb == "mark")
    return needs(0) ? "" : c.verb + " takes nothing";
  if (c.verb == "screenshot")
    return needs(1) && IsName(w[0]) ? "" : "screenshot takes a name of [A-Za-z0-9_-]";
  if (c.verb == "scene") return needs(1) && IsName(w[0]) ? "" : "scene takes a scene's name";
  if (c.verb == "network")
    return needs(1) && (w[0] == "on" || w[0] == "off") ? "" : "network on|off";
  if (c.verb == "lose-reply") {
    if (!needs(2)) return "lose-reply takes a command and a count";
    return ScenarioScript::ParseTime(w[1]) >= 0 ? "" : "bad count " + w[1];
  }
  if (c.verb == "server") {
    if (n < 2) return "server takes a route and JSON";
    if (w[0] == "script" || w[0] == "file-fault")
      return needs(3) ? "" : "server " + w[0] + " takes a name and JSON";
    if (w[0] == "get") {
      // server get ROUTE expect KEY=JSON|KEY~=REGEX|KEY=* ...
      if (n < 4 || w[2] != "expect") return "server get takes a route, expect and KEY=VALUE...";
      for (std::size_t i = 3; i < n; ++i) {
        std::string problem = CheckKeyMatch(w[i]);
        if (!problem.empty()) return problem;
      }
      return "";
    }
    return needs(2) ? "" : "server ROUTE takes JSON";
  }
  if (c.verb == "store") {
    if (n < 1) return "store what?";
    if (w[0] == "answer") {
      if ((n != 2 && n != 3) || (w[1] != "buy" && w[1] != "cancel" && w[1] != "fail"))
        return "store answer takes buy|cancel|fail and a count";
      // The count may be left out, but when given it must be at least 1.
      return n == 3 && ScenarioScript::ParseTime(w[2]) < 1 ? "bad count " + w[2] : "";
    }
    if (w[0] == "currency") return needs(2) ? "" : "store currency takes a code (or none)";
    if (w[0] == "price") return needs(3) ? "" : "store price takes a product and a text";
    if (w[0] == "startfail" || w[0] == "badreceipt" || w[0] == "pause")
      return needs(1) ? "" : w[0] + " takes nothing";
    return "unknown store " + w[0];
  }
  if (c.verb == "purchase") {
    // The shop type and goods id must be readable as numbers; the product id is taken as it
    // stands.
    if (!needs(3) || ScenarioScript::ParseTime(w[0]) < 0 || ScenarioScript::ParseTime(w[1]) < 0)
      return "purchase takes a shop type, a goods id and a product id";
    return "";
  }
  if (c.verb == "restore") return needs(0) ? "" : "restore takes nothing";
  if (c.verb == "signin") {
    // A form that matches none of the lines inside falls through to the usage text below.
    if (n >= 2 && (w[0] == "line" || w[0] == "apple")) {
      if (w[1] == "ok" && needs(3)) return "";
      if (w[1] == "cancel" && needs(2)) return "";
      if (w[1] == "error" && needs(3) && c.quoted[2]) return "";
    }
    return "signin line|apple ok NAME | cancel | error \"MESSAGE\"";
  }
  if (c.verb == "signout") {
    if (n >= 2 && (w[0] == "line" || w[0] == "apple")) {
      if (w[1] == "ok" && needs(2)) return "";
      if (w[1] == "error" && needs(3) && c.quoted[2]) return "";
    }
    return "signout line|apple ok | error \"MESSAGE\"";
  }
  if (c.verb == "capture") {
    if (!needs(2)) return "capture takes a name and a path";
    // Narrower than IsName: a hyphen is refused in a variable's name.
    bool name = !w[0].empty();
    for (char ch : w[0])
      name = name && (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_');
    return name ? "" : "capture takes a name of [A-Za-z0-9_]";
  }
  if (c.verb == "share") {
    if (needs(3) && w[0] == "answer" && (w[1] == "line" || w[1] == "twitter") &&
        (w[2] == "ok" || w[2] == "unavailable" || w[2] == "error"))
      return "";
    return "share answer line|twitter ok|unavailable|error";
  }
  if (c.verb == "links") {
    if (needs(1) && w[0] == "take") return "";
    if (needs(2) && w[0] == "open" && c.quoted[1]) return "";
    return "links take, or links open \"URL\"";
  }
  if (c.verb == "expect") {
    if (n < 1) return "expect what?";
    const std::string& what = w[0];
    if (what == "purchase" || what == "restore") {
      // Waits for the result, "within T" (10 s by default).
      if (n == 4 && w[2] == "within") {
        int f = ScenarioScript::ParseTime(w[3]);
        if (f < 0) return "bad time " + w[3];
        c.withinFrames = f;
        c.words.resize(2);
        c.quoted.resize(2);
        return "";
      }
      if (needs(2)) return "";
      return what == "purchase" ? "expect purchase takes SUCCESS|FAILED|CANCEL|refused"
                                : "expect restore takes SUCCESS|FAILD_API";
    }
    if (what == "text")
      return needs(3) && c.quoted[2] ? "" : "expect text takes a path and a string";
    if (what == "active" || what == "inactive" || what == "uncovered" || what == "picture" ||
        what == "interactable" || what == "not-interactable")
      return needs(2) ? "" : "expect " + what + " takes a path";
    if (what == "inside")
      return needs(2) || needs(3) ? "" : "expect inside takes a path and optionally its parent";
    if (what == "share")
      return needs(3) && (w[1] == "line" || w[1] == "twitter") && c.quoted[2]
                 ? ""
                 : "expect share takes line|twitter and a string";
    if (what == "url") {
      if (needs(2) && c.quoted[1]) return "";
      if (!(needs(3) && c.quoted[1] && c.words[2] == "regex"))
        return "expect url takes a string, optionally followed by regex";
      try {
        // Compiled just to report a bad pattern before the run starts. Without the word regex the
        // string is not compiled.
        std::regex check(c.words[1]);
      } catch (const std::regex_error&) {
        return "expect url: not a regular expression";
      }
      return "";
    }
    if (what == "playing") return needs(2) ? "" : "expect playing takes a tune or effect name";
    if (what == "no-request") return needs(2) ? "" : "expect no-request takes a command";
    if (what == "only-requests")
      return needs(2) ? "" : "expect only-requests takes commands joined by \",\"";
    if (what == "requests")
      return needs(4) ? "" : "expect requests takes a command, a key and values";
    if (what == "request") {
      if (n < 2) return "expect request takes a command";
      for (std::size_t i = 2; i < n; ++i) {
        if (w[i] == "count") {
          // In "request CMD a=1 count 2" n is 5 and count stands at 3, so 3 + 2 == 5 proves it is
          // second to last. That test comes first, which keeps w[i + 1] in range.
          if (i + 2 != n || ScenarioScript::ParseTime(w[i + 1]) < 0)
            return "count takes a number, last";
          break;
        }
        std::string problem = CheckKeyMatch(w[i]);
        if (!problem.empty()) return problem;
      }
      return "";
    }
    return "unknown expect " + what;
  }
  // Each block above returns, so only a verb that none of them knows gets here.
  return "unknown command " + c.verb;
}

}  // namespace

// Also reads counts and ids for Check, so -1 is the one failure value and 0 is a valid result.
// "2.5s" gives 150, "90" gives 90, and "2.5" fails because frames must be whole.
int ScenarioScript::ParseTime(const std::string& word) {
  if (word.empty()) return -1;
  char* end = nullptr;
  if (word.back() == 's') {
    std::string number = word.substr(0, word.size() - 1);
    double s = std::strtod(number.c_str(), &end);
    if (number.empty() || *end != '\0' || s < 0 || s > 3600) return -1;
    // Rounds to the nearest frame: 0.16 s is 9.6 steps and gives 10, 0.99 s is 59.4 and gives 59.
    return static_cast<int>(std::lround(s * 60.0));
  }
  long n = std::strtol(word.c_str(), &end, 10);
  if (*end != '\0' || n < 0 || n > 1000000) return -1;
  return static_cast<int>(n);
}

ScenarioScript ScenarioScript::Parse(const std::string& file, const std::string& text) {
  ScenarioScript script;
  script.file = file;
  script.name = std::filesystem::path(file).stem().string();
  std::stringstream in(text);
  std::string line;
  int number = 0;
  bool started = false;
  // Captures number by reference, so a message names the line being read when it is called.
  auto fail = [&](const std::string& message) {
    script.errors.push_back(file + ":" + std::to_string(number) + ": " + message);
  };
  while (std::getline(in, line)) {
    // Counted before a line can be skipped, so blank and comment lines keep the numbers true to
    // the file.
    ++number;
    ScenarioCommand c;
    c.line = number;
    std::vector<std::string> words;
    std::string error;
    if (!Tokenize(line, words, c.quoted, error)) {
      fail(error);
      continue;
    }
    if (words.empty()) continue;
    if (c.quoted[0]) {
      fail("a command starts with a word");
      continue;
    }
    c.verb = words[0];
    c.words.assign(words.begin() + 1, words.end());
    // Tokenize also flagged the verb. Dropping that flag lines quoted[i] up with words[i], which
    // Check relies on.
    c.quoted.erase(c.quoted.begin());
    // Several screen lines may come first; a later size replaces the earlier one, and a line
    // without insets keeps those already set.
    if (c.verb == "screen") {
      if (started) {
        fail("screen only before any other command");
      } else if (c.words.empty() || c.words.size() > 2 ||
                 !ParseSize(c.words[0], script.width, script.height) ||
                 (c.words.size() == 2 && !ParseInsets(c.words[1], script.insets))) {
        fail("screen takes WxH and optionally L,T,R,B");
      }
      continue;
    }
    // Set before Check, so even a faulty command ends the part where screen is allowed.
    started = true;
    std::string problem = Check(c);
    if (!problem.empty()) {
      fail(problem);
      continue;
    }
    // Only commands that passed Check get in, so their word counts can be relied on when they are
    // played.
    script.commands.push_back(std::move(c));
  }
  return script;
}

ScenarioScript ScenarioScript::Load(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    // No line was read, so this error carries the file alone, and name stays empty.
    ScenarioScript script;
    script.file = file;
    script.errors.push_back(file + ": cannot read the scenario");
    return script;
  }
  std::stringstream text;
  text << in.rdbuf();
  return Parse(file, text.str());
}
