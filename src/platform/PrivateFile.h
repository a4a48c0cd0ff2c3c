#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Files only the user may read, in folders only the user may enter: the
// desktop stand-ins keep their state this way (the store's unconfirmed
// purchases, the notification schedule).

// Makes `folder` (0700) and replaces `folder/name` with `text` in one step
// (a private temporary file renamed over it, 0600). False when any step fails;
// the old file then stays as it was.
bool WritePrivateFile(const std::filesystem::path& folder, std::string_view name,
                      std::string_view text);
// The file's text, or none when it is missing, not a regular file, or longer
// than `maxBytes`.
std::optional<std::string> ReadPrivateFile(const std::filesystem::path& file,
                                           std::size_t maxBytes = 1 << 20);

}  // namespace platform
