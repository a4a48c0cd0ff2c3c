/*
 * Copies the six options between the settings store and plain fields. A changed field stays in
 * memory until Save, and Load overwrites it with the stored value or the default.
 */
#include "services/Option.h"

#include <memory>

#include "engine/scene/ServiceSlot.h"
#include "platform/Settings.h"

Option& Option::Instance() {
  return engine::ServiceSlot<Option>::Get([] {
    // Loaded before it is handed out, so the first caller already sees the stored values.
    auto option = std::make_unique<Option>();
    option->Load();
    return option;
  });
}

void Option::TestSeam::ResetInstance() {
  engine::ServiceSlot<Option>::Install(nullptr);
}

void Option::Load() {
  const platform::Settings& store = platform::Settings::Shared();
  bgmVolume = store.GetFloat(PREFKEY_BGM_VOLUME, kDefaultVolume);
  seVolume = store.GetFloat(PREFKEY_SE_VOLUME, kDefaultVolume);
  voiceVolume = store.GetFloat(PREFKEY_VOICE_VOLUME, kDefaultVolume);
  // A stored 2 loads as true and is saved back as 1; a missing key means on.
  vibe_active = store.GetInt(PREFKEY_VIBE_ACTIVE, 1) != 0;
  guide_active = store.GetInt(PREFKEY_GUIDE_ACTIVE, 1) != 0;
  autopass_acitve = store.GetInt(PREFKEY_AUTOPASS_ACTIVE, 0) != 0;
}

bool Option::Save() {
  platform::Settings& store = platform::Settings::Shared();
  store.SetFloat(PREFKEY_BGM_VOLUME, bgmVolume);
  store.SetFloat(PREFKEY_SE_VOLUME, seVolume);
  store.SetFloat(PREFKEY_VOICE_VOLUME, voiceVolume);
  store.SetInt(PREFKEY_VIBE_ACTIVE, vibe_active ? 1 : 0);
  store.SetInt(PREFKEY_GUIDE_ACTIVE, guide_active ? 1 : 0);
  store.SetInt(PREFKEY_AUTOPASS_ACTIVE, autopass_acitve ? 1 : 0);
  // Written values sit in the store's journal until a save; without it the
  // options of a run that ends abruptly would be gone.
  return store.Save();
}
