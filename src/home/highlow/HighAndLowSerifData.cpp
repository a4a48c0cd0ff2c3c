/*
 * Keeps the lines in one static table, built on the first call and shared by later ones, and finds
 * a line by a linear scan for its id.
 */
#include "home/highlow/HighAndLowSerifData.h"

#include "data/ConstLanguage.h"

namespace {

using L = ConstLanguage;

}  // namespace

const std::vector<HighAndLowSerifData::Serif>& HighAndLowSerifData::serifs() {
  static const std::vector<Serif> table = {
      {1, 1, {L::serif1A, L::serif1B, L::serif1C, L::serif1D, L::serif1E}},
      {2, 7, {L::serif2A, L::serif2B, L::serif2C, L::serif2D, L::serif2E}},
      {3, 7, {L::serif3A, L::serif3B, L::serif3C, L::serif3D, L::serif3E}},
      {4, 2, {L::serif4A, L::serif4B, L::serif4C, L::serif4D, L::serif4E}},
      {5, 2, {L::serif5A, L::serif5B, L::serif5C, L::serif5D, L::serif5E}},
      {6, 2, {L::serif6A, L::serif6B, L::serif6C, L::serif6D, L::serif6E}},
      {7, 3, {L::serif7A, L::serif7B, L::serif7C, L::serif7D, L::serif7E}},
      {8, 3, {L::serif8A, L::serif8B, L::serif8C, L::serif8D, L::serif8E}},
      {9, 5, {L::serif9A, L::serif9B, L::serif9C, L::serif9D, L::serif9E}},
      {10, 5, {L::serif10A, L::serif10B, L::serif10C, L::serif10D, L::serif10E}},
      {11, 4, {L::serif11A, L::serif11B, L::serif11C, L::serif11D, L::serif11E}},
      {12, 4, {L::serif12A, L::serif12B, L::serif12C, L::serif12D, L::serif12E}},
  };
  return table;
}

const HighAndLowSerifData::Serif* HighAndLowSerifData::GetSerif(int id) {
  // The pointer leads into the static table, so it outlives the call; id 13 matches no row and
  // gives null.
  for (const Serif& s : serifs())
    if (s.id == id) return &s;
  return nullptr;
}
