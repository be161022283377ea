#pragma once
// printf-style formatting of wide text into a fixed buffer, cut to fit. The C libraries disagree on
// what a result that is too long leaves behind (glibc fails and leaves the buffer unterminated,
// mingw-w64's answers the whole length), so each target's own knowledge of its library lives
// here; neither needs room for more than the buffer, however long the whole result is.

#include <cstdarg>
#include <cstddef>

namespace platform {

// Formats into buffer (capacity > 0 characters): the whole result when it fits, otherwise its
// first capacity - 1 characters; always terminated. When the arguments cannot be formatted at all
// (a text that is no valid multibyte string, a width beyond the library's), buffer holds the empty
// text.
void FormatWideCut(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args);

}  // namespace platform
