#pragma once

namespace mallowfen {

// Base of values that are handed around by handle and tested for presence.
// In C++ the handle (a pointer or std::shared_ptr) is what gets tested: `if
// (json)` is true when the handle points at a value, whatever that value is
// (a JSON null included). The class carries no state.
class NullCheckable {
 protected:
  NullCheckable() = default;
  ~NullCheckable() = default;
  NullCheckable(const NullCheckable&) = default;
  NullCheckable& operator=(const NullCheckable&) = default;
};

}  // namespace mallowfen
