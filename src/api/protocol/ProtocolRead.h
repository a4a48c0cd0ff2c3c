#pragma once

#include <memory>
#include <string_view>

#include "foundation/JSONObject.h"

// Readers shared by the messages' reply parsing.
namespace mallowfen::protocol::read {

// A new record or list read from the key's value when the key is present
// (whatever its value); null otherwise.
template <class T>
std::shared_ptr<T> IfPresent(const JSONObjectPtr& j, std::string_view key) {
  if (!j || !j->HasField(key)) return nullptr;
  auto record = std::make_shared<T>();
  record->ParseJSON(j->GetField(key));
  return record;
}

// The same, but only when the value is not the JSON null.
template <class T>
std::shared_ptr<T> IfValue(const JSONObjectPtr& j, std::string_view key) {
  if (!j) return nullptr;
  JSONObjectPtr value = j->GetField(key);
  if (!value || value->IsNull()) return nullptr;
  auto record = std::make_shared<T>();
  record->ParseJSON(value);
  return record;
}

// True when the key is present and its value is not the JSON null.
inline bool HasValue(const JSONObjectPtr& j, std::string_view key) {
  if (!j) return false;
  JSONObjectPtr value = j->GetField(key);
  return value && !value->IsNull();
}

}  // namespace mallowfen::protocol::read
