/*
 * Gives the base Protocol the name distEventReward and adds nothing else to it.
 */
#include "api/protocol/distEventReward.h"

namespace mallowfen::protocol {

distEventReward::distEventReward() : Protocol("distEventReward") {}

}  // namespace mallowfen::protocol
