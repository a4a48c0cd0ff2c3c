/*
 * Shows one key option and reports its kind and number of keys when tapped.
 */
#include "home/lockbox/LockBoxChallengKey.h"

#include <utility>

#include "ui/number/ImageNumber.h"

void LockBoxChallengKey::SetKey(int keyType, int keyNum, engine::SpritePtr spKey,
                                bool isInteractable, OnKeyChalleng callback) {
  type = keyType;
  num = keyNum;
  onKeyChalleng = std::move(callback);
  if (imgNum) {
    imgNum->SetValue(keyNum);
    // Full opacity is not restored here; SetKeyDatas builds new options at each refresh instead of
    // reusing these.
    if (!isInteractable) {
      engine::Color c = imgNum->color();
      c.a = 0.5f;
      imgNum->SetColor(c);
    }
  }
  if (imgKey) imgKey->SetSprite(std::move(spKey));
  if (btn) btn->SetInteractable(isInteractable);
}

void LockBoxChallengKey::OnChalleng() {
  if (onKeyChalleng) onKeyChalleng(type, num);
}
