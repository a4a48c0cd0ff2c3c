#pragma once

#include <string>
#include <string_view>

// Texts the server sends for dialogs (a reply's dialogMsg, a ban message)
// are shown with the engine's rich-text subset, whose <size> is clamped, and
// cut to at most kMaxServerTextChars characters, never inside a character.
inline constexpr std::size_t kMaxServerTextChars = 1000;
std::string CutServerText(std::string_view text);
