#pragma once

#include "match/MatchAppService.h"

namespace mallowfen::daifugo {

class RecordingMatchLinkScreens;

// What Main::EndMultiGame does at the end of online play, for the tests and
// the headless tool that run the match link without the application: allows
// login again on the recording screens, closes the match and its connection
// and forgets the stored match-server data.
class HeadlessMatchAppService : public MatchAppService {
 public:
  RecordingMatchLinkScreens* screens = nullptr;

  void EndMultiGame() override;
};

}  // namespace mallowfen::daifugo
