/*
 * Supplies only the command name; the answer is the inherited Parse's result.
 */
#include "api/protocol/checkChangeName.h"

namespace mallowfen::protocol {

checkChangeName::checkChangeName() : Protocol("checkChangeName") {}

}  // namespace mallowfen::protocol
