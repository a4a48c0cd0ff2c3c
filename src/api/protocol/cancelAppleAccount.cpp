/*
 * Supplies only the command name; Create and Parse are the inherited ones.
 */
#include "api/protocol/cancelAppleAccount.h"

namespace mallowfen::protocol {

cancelAppleAccount::cancelAppleAccount() : Protocol("cancelAppleAccount") {}

}  // namespace mallowfen::protocol
