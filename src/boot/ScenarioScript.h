#pragma once

#include <string>
#include <vector>

// A scenario: one command a line, "#" starts a comment, strings in double
// quotes (with \", \\ and \n), times as "2.5s" (game seconds) or "N"
// (frames), node paths as SceneManager::Find takes them. Parsed whole before
// the first frame, so every syntax error is reported at once.
//
//   screen 1080x1920 0,132,0,96        (only before any other command)
//   wait scene menu within 20s
//   wait any-node PATH PATH...         (one of them shown)
//   tap Canvas/Panels/Title/title_btn_group/btnTouch
//   drag Canvas/Daifugo/DeckView/card_106 0 150   (pressed, moved, released;
//                                      pixels, y up)
//   press Canvas/Daifugo/ShutampSelect/cyalume0/button 1.5s   (a long press)
//   expect requests beginSingleGame isRetry false,true
//   expect playing BGM_01              (a tune or effect row now playing, or
//                                      a package clip by name: vlt_001_6)
//   store answer buy|cancel|fail [N]   (the desktop store's next answers;
//                                      unanswered purchases wait in its dialog)
//   store currency USD|none, store price PRODUCT "TEXT" (one product's price
//   text from the store's next start), store startfail, store badreceipt,
//   store pause                        (purchases happen, their reports wait)
//   purchase 1 101 velt36.heart.5      (as the shop calls PurchaseManager)
//   restore
//   expect purchase SUCCESS|FAILED|CANCEL|refused, expect restore SUCCESS|FAILD_API
//   links open "URL"                   (a link reaching the running game)
//   wait link within 30s               (an invitation reached the running game)
//   links take                         (as Home: the invitation, then
//                                      getSnsFriendInviteInfo when both ids are set)
//   signin line|apple ok NAME | cancel | error "MSG"
//                                      (the next sign-in's answer; ok takes the
//                                      reference server's token for the account NAME)
//   signout line|apple ok | error "MSG"
//   expect url "URL" [regex]           (an address the game opened; regex: one
//                                      that the whole expression matches)
//   expect uncovered PATH              (shown, and what a tap at its centre hits)
//   expect inside PATH [PARENT]        (its rectangle inside the screen, or PARENT)
//   expect picture PATH                (a loaded picture, not blank or a placeholder)
//   expect interactable PATH, expect not-interactable PATH
//   expect request CMD key=JSON key~=REGEX key=* [count N]
//   expect only-requests timeProc,login (no other command since the mark)
//   type PATH "text" replace           (the field emptied first)
//   server ROUTE {JSON}                (POST /admin/ROUTE: profile, event, clock, ...)
//   server get ROUTE expect KEY=VALUE...   (an admin route's JSON answer; KEY a
//                                      dotted path, numbers index arrays)
//   scene collection-dev               (loads a scene behind the curtain, as a
//                                      change of tab would: a development scene
//                                      after the login; "wait scene" then)
//   capture VAR PATH                   (the node's text kept as $VAR, for later
//                                      "type" strings and, with --vars FILE, later runs)
//   capture VAR shared-link            (the first http/https address in the last
//                                      text the game shared or tried to share)
//   share answer line|twitter ok|unavailable|error   (the next share's answer;
//                                      unavailable without one, as on the desktop)
//   expect share line|twitter "TEXT"   (a text the game shared to that app)
struct ScenarioCommand {
  int line = 0;
  std::string verb;                // "wait", "tap", "expect", ...
  std::vector<std::string> words;  // the rest, strings unquoted
  std::vector<bool> quoted;        // which of `words` were strings
  int withinFrames = 600;          // waits: "within T", 10 s by default
};

struct ScenarioScript {
  std::string file;
  std::string name;  // the file's stem: where its pictures go
  std::vector<ScenarioCommand> commands;
  std::vector<std::string> errors;  // "FILE:LINE: message"
  // "screen": the size and safe-area insets (left, top, right, bottom).
  int width = 0;
  int height = 0;
  float insets[4] = {0, 0, 0, 0};

  static ScenarioScript Parse(const std::string& file, const std::string& text);
  static ScenarioScript Load(const std::string& file);

  // "2.5s" as frames of the fixed 1/60 s step, "N" as N frames; -1 when
  // neither.
  static int ParseTime(const std::string& word);
};
