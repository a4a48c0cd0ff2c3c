/*
 * Supplies only the command name, so the request has no own keys.
 */
#include "api/protocol/cancelLineAccount.h"

namespace mallowfen::protocol {

cancelLineAccount::cancelLineAccount() : Protocol("cancelLineAccount") {}

}  // namespace mallowfen::protocol
