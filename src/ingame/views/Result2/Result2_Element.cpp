/*
 * Supplies the defaults for result blocks: an empty routine, and hiding by deactivating the node.
 */
#include "ingame/views/Result2/Result2_Element.h"

#include "engine/scene/Node.h"

namespace mallowfen::daifugo {

engine::Routine Result2_Element::Show() {
  return {};
}

void Result2_Element::Hide() {
  node().SetActive(false);
}

}  // namespace mallowfen::daifugo
