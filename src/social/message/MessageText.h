#pragma once

#include <string>
#include <string_view>

// Idol messages as they are shown: every space (U+0020) a no-break space
// (U+00A0), so that the words keep together; cut by code points.
namespace messagetext {

std::string NoBreakSpaces(std::string_view text);
// Code points of a UTF-8 text.
std::size_t CodePoints(std::string_view text);
// The first `n` code points.
std::string FirstCodePoints(std::string_view text, std::size_t n);

}  // namespace messagetext
