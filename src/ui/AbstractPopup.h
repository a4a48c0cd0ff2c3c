#pragma once

#include "engine/scene/Component.h"

// The base of every popup: a window over a screen, made from a template and
// destroyed when it closes. Subclasses override these two in this slot order;
// popup bases of features add their own virtual operations after them.
class AbstractPopup : public engine::Component {
 public:
  // Asks the loaded scene's popup manager to close this popup (destroy it and
  // take it off the stack). Without a loaded manager nothing happens.
  virtual void Close();
  // Shows (true) or hides (false) the popup's own object; the stack calls it
  // when another popup covers this one or leaves it on top again.
  virtual void OnActivate(bool b);
};
