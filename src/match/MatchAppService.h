#pragma once

namespace mallowfen::daifugo {

// What the match state needs of the application object. Implemented by
// Main and registered with Game::SetAppService at start-up.
class MatchAppService {
 public:
  virtual ~MatchAppService() = default;
  // Ends an online match: allows login again, closes the match connection and
  // forgets the stored match-server data.
  virtual void EndMultiGame() = 0;
};

}  // namespace mallowfen::daifugo
