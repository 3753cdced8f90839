// The text plug-in's CSV fields: cut at "," except inside double quotes. A
// quote not after a backslash switches quoting; a field that begins with a
// quote starts after it, any other quote ends its field's text; a backslash
// before a quote makes it a plain quote.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace candora {

// Up to maxFields fields (0 = no limit); the rest of the line is not read.
std::vector<std::u16string> splitQuoted(std::u16string_view line, size_t maxFields);

// A field as splitQuoted reads it back: quoted when it holds "," or a quote.
std::u16string quoteField(std::u16string_view text);

}  // namespace candora
