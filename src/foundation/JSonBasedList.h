#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/IJsonBasedObject.h"
#include "foundation/IJsonBasedObjectList.h"
#include "foundation/JSONObject.h"

namespace mallowfen {

// A list of records of kind T read from a JSON array, which it remembers as
// received so that it can save exactly that to its C-file (named like the
// list, in the folder given to Save; Load reads it from the persistent data
// folder). Records are shared: screens may keep one after the list has been
// refilled. Changes made to records in memory are not saved.
//
// The bodies of Load, Save and ParseJSON are in JSonBasedListImpl.h. Each
// record header declares its list `extern template class JSonBasedList<X>;`
// and the record's .cpp instantiates it, so that the list's code and vtable
// are compiled once rather than in every unit that names the list.
template <typename T>
class JSonBasedList : public std::vector<std::shared_ptr<T>>, public IJsonBasedObjectList {
  static_assert(std::is_base_of_v<IJsonBasedObject, T>, "records implement IJsonBasedObject");
  static_assert(std::is_default_constructible_v<T>, "records are made without arguments");

 public:
  explicit JSonBasedList(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const override { return _name; }

  // Reads the file from the persistent data folder. False when it is missing,
  // cannot be decrypted or is not readable JSON; true otherwise, also when
  // the JSON holds no array for this list (the records then stay as they were).
  bool Load() override;

  // Writes the JSON last received to path/name; nothing when the list never
  // received a value. A failed write leaves no file.
  void Save(const std::string& path) override;

  // Takes the array under this list's name when json is an object that has
  // it, else json itself. Anything but an array fails and leaves the records
  // as they were; an array replaces them, one record per element (a record
  // that fails to read is kept with what it read).
  bool ParseJSON(const JSONObjectPtr& json) override;

  // The JSON value last taken by ParseJSON or Load; null until then.
  const JSONObjectPtr& JoList() const { return joList; }

 protected:
  std::string _name;
  JSONObjectPtr joList;
};

}  // namespace mallowfen
