/*
 * Forwards a tap on the exchange link to its callback; without one the tap is silent.
 */
#include "home/lockbox/LockBoxExchangeKey.h"

#include <utility>

#include "services/audio/AudioManager.h"

void LockBoxExchangeKey::SetExchangeKey(OnExchange callback) {
  onExchange = std::move(callback);
}

void LockBoxExchangeKey::OnKeyExchange() {
  if (!onExchange) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayButtonSE();
  onExchange();
}
