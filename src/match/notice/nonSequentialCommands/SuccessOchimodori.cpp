/*
 * Converts an accepted rejoin into the set-up from which the match is restored and replayed.
 */
#include "match/notice/nonSequentialCommands/SuccessOchimodori.h"

namespace mallowfen::daifugo {

OchimodoriSetup SuccessOchimodori::ToSetup() const {
  OchimodoriSetup setup;
  // Without a matching message the set-up keeps its default here.
  if (noticeMatchingComplete) setup.noticeMatchingComplete = noticeMatchingComplete->ToSetup();
  // The order must be kept, because the replay treats the last notice differently.
  setup.commandList.assign(commandList.begin(), commandList.end());
  setup.remainChoukoTime = remainChoukoTime;
  setup.remainBasicTime = remainBasicTime;
  setup.hayauchiCount = hayauchiCount;
  setup.cyalumeState = cyalumeState;
  return setup;
}

}  // namespace mallowfen::daifugo
