#pragma once

namespace mallowfen::daifugo {

// What the match state needs of the match-server connection. Implemented by
// the connection and registered with Game::SetConnectionService.
class MatchConnectionService {
 public:
  virtual ~MatchConnectionService() = default;
  // Closes the connection to the match server.
  virtual void Disconnect() = 0;
};

}  // namespace mallowfen::daifugo
