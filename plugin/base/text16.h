// Small UTF-16 helpers for plug-ins, which link nothing of the program.
#pragma once

#include <cstddef>
#include <string>

namespace candora {

size_t length16(const char16_t* text);
// printf into a UTF-16 buffer of length units (ASCII output only); returns
// buffer, always zero-terminated when length > 0.
char16_t* format16(char16_t* buffer, int length, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
// Copies text into buffer (length units with the terminator), cutting it to
// fit; returns the units copied.
int copy16(char16_t* buffer, int length, const char16_t* text);
// UTF-8 for file paths; an unpaired surrogate becomes U+FFFD.
std::string utf8From16(const char16_t* text);
// A decimal number at the start of text, as atof reads it; 0 when there is
// none or it is not finite.
double parseNumber16(const char16_t* text);
// Code-unit order (unsigned 16-bit): -1, 0 or 1.
int compareUnits16(const char16_t* a, const char16_t* b);

}  // namespace candora
