/*
 * Plays the evolution sound, or nothing when there is no AudioManager.
 */
#include "collection/card/CardEvolutionAnimation.h"

#include "services/audio/AudioManager.h"

void CardEvolutionAnimation::PlayEvolutionSE() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySE(seEvolution, 0);
}
