#pragma once

#include <optional>
#include <vector>

namespace mallowfen::daifugo {
class MatchRandom;
}

// The member's call of the game's title on the title screen: a built-in line
// "title_voice/vlt_NNN_3" played once as a voice.
class TitleCall {
 public:
  TitleCall() = delete;

  static constexpr const char* kVoiceFormat = "title_voice/vlt_{0:D3}_3";

  // Whose call to play: the member when the list has a call for it;
  // otherwise an entry drawn from the second to the last (the first entry
  // is only ever called for its own member's players). None when there is
  // nothing to draw from: an empty list, or a list of one entry that is
  // not the member's.
  static std::optional<int> Choose(int member, const std::vector<int>& defaultTitleCall,
                                   mallowfen::daifugo::MatchRandom& random);
  // Plays the member's call through the sound service (no loop, volume 1,
  // no delay). False when there is no such line or no sound service.
  static bool Play(int memberId);
};
