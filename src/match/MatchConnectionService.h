#pragma once

namespace mallowfen::daifugo {

// What the match state needs of the match-server connection. Implemented by
// the connection (SocketClientListner), which lends itself with Register
// while it exists (an engine::ServiceSlot).
class MatchConnectionService {
 public:
  virtual ~MatchConnectionService() = default;
  // Closes the connection to the match server.
  virtual void Disconnect() = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static MatchConnectionService* Instance();
  static void Register(MatchConnectionService* service);
  // Removes `service` when it is the registered one.
  static void Withdraw(const MatchConnectionService* service);
};

}  // namespace mallowfen::daifugo
