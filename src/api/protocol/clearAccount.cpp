/*
 * Supplies only the command name; no own keys are sent or read.
 */
#include "api/protocol/clearAccount.h"

namespace mallowfen::protocol {

clearAccount::clearAccount() : Protocol("clearAccount") {}

}  // namespace mallowfen::protocol
