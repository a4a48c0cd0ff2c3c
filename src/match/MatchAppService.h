#pragma once

namespace mallowfen::daifugo {

// What the match state needs of the application object. Implemented by
// Main, which lends itself with Register at start-up (a slot of
// engine::ServiceSlot); with none registered the match state only ends
// itself.
class MatchAppService {
 public:
  virtual ~MatchAppService() = default;
  // Ends an online match: allows login again, closes the match connection and
  // forgets the stored match-server data.
  virtual void EndMultiGame() = 0;

  // The registered service, or nullptr. Registering nullptr removes it.
  static MatchAppService* Instance();
  static void Register(MatchAppService* service);
};

}  // namespace mallowfen::daifugo
