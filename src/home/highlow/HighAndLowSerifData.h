#pragma once

#include <array>
#include <string>
#include <vector>

// The dealer's lines of High & Low, compiled in: per line the expression
// (1-based index of the member's guide picture) and five wordings, one per
// voice pattern.
class HighAndLowSerifData {
 public:
  struct Serif {
    int id = 0;
    int pattern = 0;
    std::array<std::string, 5> msg;
  };

  static const std::vector<Serif>& serifs();
  // The first line with that id, or none.
  static const Serif* GetSerif(int id);
};
