#pragma once

#include <cstdint>
#include <string>

namespace bench_docs {

// A master-data-like document of about `bytes` bytes: a few tables of flat
// records with ids, numbers, flags, dates, a rate and Japanese names written
// as \u escapes, as the server sends them.
inline std::string MasterDataDocument(size_t bytes) {
  static const char* kNames[] = {"\\u65E5\\u5411\\u30B5\\u30AF\\u30E9",
                                 "\\u6708\\u5CF6\\u30EA\\u30F3", "\\u661F\\u91CE\\u30DF\\u30AA",
                                 "Sorrel \\u30C1\\u30FC\\u30E0"};
  std::string out = "{";
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
  };
  int table = 0;
  while (out.size() < bytes) {
    if (table > 0) out += ",";
    out += "\"mstTable" + std::to_string(table) + "List\":[";
    for (int i = 0; i < 2000 && out.size() < bytes; ++i) {
      if (i > 0) out += ",";
      out += "{\"id\":" + std::to_string(i + 1) +
             ",\"cardId\":" + std::to_string(100000 + next() % 900000) + ",\"name\":\"" +
             kNames[next() % 4] + "\",\"rarity\":" + std::to_string(next() % 6) +
             ",\"suicidePctg\":" + std::to_string(next() % 20000) +
             ",\"isLimited\":" + (next() % 2 ? "true" : "false") +
             ",\"startDate\":" + std::to_string(1700000000000ull + next() % 100000000000ull) +
             ",\"rate\":" + std::to_string(next() % 1000) + "." + std::to_string(next() % 100) +
             ",\"description\":\"card text number " + std::to_string(next()) + "\"" +
             ",\"tags\":[" + std::to_string(next() % 10) + "," + std::to_string(next() % 10) + "]}";
    }
    out += "]";
    ++table;
  }
  out += "}";
  return out;
}

}  // namespace bench_docs
