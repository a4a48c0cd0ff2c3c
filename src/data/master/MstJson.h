#pragma once

#include "foundation/RecordJson.h"

// Readers shared by the master records: every key is read with a typed getter
// and its type's default, so a key missing from a record resets its field. A
// present key that holds no text (a JSON null, a number) reads as "". They are
// the readers of the player records.
namespace mstjson {

using recordjson::Bool;
using recordjson::Float;
using recordjson::Int;
using recordjson::Str;

// The first record of a list, in list order, that matches; null when none.
using recordjson::FindFirst;

}  // namespace mstjson
