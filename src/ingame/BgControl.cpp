/*
 * Switches the table background between its two states.
 */
#include "ingame/BgControl.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Node.h"

namespace mallowfen::daifugo {

void BgControl::Set(bool revolution, bool immidiate) {
  (void)immidiate;
  if (engine::Animator* a = animator.get()) {
    // Returning here leaves both background nodes untouched.
    a->SetBool(kIsRevo, revolution);
    return;
  }
  // Either node may be absent; the other is still switched.
  if (engine::Node* n = bg_normal.get()) n->SetActive(!revolution);
  if (engine::Node* n = bg_revolution.get()) n->SetActive(revolution);
}

}  // namespace mallowfen::daifugo
