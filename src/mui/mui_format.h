#pragma once
// printf-style formatting of wide text into a fixed buffer, cut to fit.

#include <cstdarg>
#include <cstddef>

// Formats into buffer (capacity > 0 characters): the whole result when it fits, otherwise its
// first capacity - 1 characters; always terminated. When the arguments cannot be formatted at
// all, buffer holds the empty text.
void MuiFormatCut(wchar_t* buffer, size_t capacity, const wchar_t* format, va_list args);
