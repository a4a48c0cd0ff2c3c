/*
 * Picks which member speaks the title call and plays that member's line from the built-in
 * resources. Choose only decides and Play only sounds, so the caller links them and handles an
 * empty choice.
 */
#include "services/audio/TitleCall.h"

#include <algorithm>
#include <vector>

#include "engine/assets/AssetPackage.h"
#include "foundation/TextFormat.h"
#include "match/MatchRandom.h"
#include "services/BuiltinResources.h"
#include "services/audio/AudioManager.h"

std::optional<int> TitleCall::Choose(int member, const std::vector<int>& defaultTitleCall,
                                     mallowfen::daifugo::MatchRandom& random) {
  // The list {5} gives 5 for member 5 and nothing for member 3. A member below 1 goes to the draw
  // even when listed.
  if (member >= 1 &&
      std::find(defaultTitleCall.begin(), defaultTitleCall.end(), member) != defaultTitleCall.end())
    return member;
  // The draw skips the first entry: with fewer than two there is nothing to
  // draw, and an index past the end must not be taken.
  const int size = static_cast<int>(defaultTitleCall.size());
  if (size < 2) return std::nullopt;
  return defaultTitleCall[static_cast<std::size_t>(random.Range(1, size))];
}

bool TitleCall::Play(int memberId) {
  AudioManager* audio = AudioManager::Instance();
  std::shared_ptr<engine::AssetPackage> builtin = BuiltinResources::Package();
  if (!audio || !builtin) return false;
  const engine::AssetEntry* entry =
      builtin->Find(mallowfen::Format(kVoiceFormat, memberId), engine::AssetKind::Audio);
  // Reading and decoding finish within this call, so false means that no playback was requested.
  std::vector<std::uint8_t> bytes;
  if (!entry || !builtin->ReadAsset(*entry, bytes)) return false;
  auto clip = engine::AudioClip::LoadMemory(bytes, entry->name, audio->mixer().format());
  if (!clip) return false;
  audio->PlayVoice(clip, false, 1.0f, 0);
  return true;
}
