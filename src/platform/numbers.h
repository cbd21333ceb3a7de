#pragma once
// Reading a number from text, exactly as std::from_chars does (no leading blanks or '+', the
// "C" locale's point, general format), on every standard library the game builds with: the web
// build's has no floating-point from_chars.
#include <charconv>

namespace platform {

std::from_chars_result fromChars(const char* first, const char* last, double& value);

// The portable reading on its own (strtod on the longest prefix that can be a number), which the
// web build uses; tests hold it to std::from_chars where that exists.
std::from_chars_result fromCharsPortable(const char* first, const char* last, double& value);

} // namespace platform
