/*
 * Names the timeProc request, which adds no fields of its own.
 */
#include "api/protocol/timeProc.h"

namespace mallowfen::protocol {

timeProc::timeProc() : Protocol("timeProc") {}

}  // namespace mallowfen::protocol
