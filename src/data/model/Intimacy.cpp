/*
 * Copies the three numbers from JSON as they come, refusing a null pointer.
 */
#include "data/model/Intimacy.h"

using namespace recordjson;

bool Intimacy::ParseJSON(const Json& json) {
  if (!json) return false;
  level = Int(json, "level");
  exp = Int(json, "exp");
  maxExp = Int(json, "maxExp");
  return true;
}
