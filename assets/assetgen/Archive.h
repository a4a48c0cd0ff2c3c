#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

// SHA-256 of the bytes as 64 lower-case hex digits.
std::string Sha256Hex(const Bytes& bytes);
std::string Sha256Hex(const std::string& text);

// Writes a zip archive of the members in the given order, each with the same
// fixed time stamp and attributes, PNG members stored and the rest deflated,
// so that equal members give an equal file. Throws on failure.
void WriteArchive(const std::string& path,
                  const std::vector<std::pair<std::string, Bytes>>& members);

Bytes ReadFileBytes(const std::string& path);
// Writes the file only when its bytes differ (keeps time stamps of unchanged
// outputs); returns true when it wrote.
bool WriteFileIfChanged(const std::string& path, const Bytes& bytes);

}  // namespace assetgen
