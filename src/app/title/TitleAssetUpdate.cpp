/*
 * Holds one service pointer, never deleted here and null until registration.
 */
#include "app/title/TitleAssetUpdate.h"

namespace {
TitleAssetUpdate* registered = nullptr;
}

TitleAssetUpdate* TitleAssetUpdate::Instance() {
  return registered;
}

// Replaces any earlier service; null clears it.
void TitleAssetUpdate::Register(TitleAssetUpdate* service) {
  registered = service;
}
