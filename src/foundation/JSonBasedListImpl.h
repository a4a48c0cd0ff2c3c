/*
 * Load turns the stored text into JSON and hands it to ParseJSON, which picks the list's array and
 * builds the records. Save prints joList, the value those two leave behind, so records are never
 * turned back into JSON.
 */
#pragma once

// The bodies of JSonBasedList<T>. Included only by the source file that
// instantiates a list (`template class mallowfen::JSonBasedList<X>;`).

#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "foundation/Debug.h"
#include "foundation/JSONObject.h"
#include "foundation/JSonBasedList.h"
#include "foundation/Utility.h"

namespace mallowfen {

template <typename T>
bool JSonBasedList<T>::Load() {
  auto path = Utility::PathCombine(Utility::PersistentDataPath(), _name);
  if (!path) return false;
  auto text = Utility::LoadCFile(*path, true);
  if (!text) return false;
  JSONObjectPtr json;
  try {
    json = JSONObject::Create(*text, -2, false, false);
  } catch (const JSONObject::ParseError& e) {
    Debug::LogWarning("data: JSonBasedList::Load cannot read its text: ", e.what());
    return false;
  }
  // ParseJSON's result is ignored here: true means the text was read, even if no record came from
  // it.
  joList = json;
  ParseJSON(json);
  return true;
}

template <typename T>
void JSonBasedList<T>::Save(const std::string& path) {
  if (!joList) return;
  auto file = Utility::PathCombine(path, _name);
  if (!file) return;
  Utility::SaveCFile(*file, joList->Print(false), true);
}

template <typename T>
bool JSonBasedList<T>::ParseJSON(const JSONObjectPtr& json) {
  if (!json) return false;
  try {
    // With the name "cards", {"cards":[1,2]} yields [1,2]; a bare [1,2] is taken whole. joList
    // changes before the array check, so a value that is refused still becomes what Save writes.
    joList = json->HasField(_name) ? json->GetField(_name) : json;
    if (!joList || !joList->IsArray()) return false;
    this->clear();
    this->reserve(static_cast<size_t>(joList->Count()));
    for (const JSONObjectPtr& element : *joList) {
      auto record = std::make_shared<T>();
      record->ParseJSON(element);
      this->push_back(std::move(record));
    }
    return true;
  } catch (const std::exception& e) {
    Debug::LogWarning("data: JSonBasedList::ParseJSON cannot read its text: ", e.what());
    return false;
  }
}

}  // namespace mallowfen
