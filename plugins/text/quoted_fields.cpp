/*
 * Splits a CSV line into fields, and quotes a field so that splitting reads it back. Both walk the
 * text one code unit at a time.
 */
#include "plugins/text/quoted_fields.h"

namespace candora {

std::vector<std::u16string> splitQuoted(std::u16string_view line, size_t maxFields) {
  std::vector<std::u16string> fields;
  std::u16string text;
  bool quoted = false;
  bool ended = false;  // a closing quote ended this field's text
  bool start = true;   // nothing of the field seen yet
  for (size_t i = 0; i < line.size(); ++i) {
    char16_t c = line[i];
    if (c == u'\\' && i + 1 < line.size() && line[i + 1] == u'"') {
      if (!ended) text.push_back(u'"');
      ++i;
      start = false;
    } else if (c == u'"') {
      quoted = !quoted;
      // A quote that opens a field only starts quoting, while a later quote ends the text:
      // ab"cd",e yields ab and e.
      if (!start) ended = true;
      start = false;
    } else if (c == u',' && !quoted) {
      fields.push_back(std::move(text));
      text.clear();
      if (maxFields && fields.size() == maxFields) return fields;
      ended = false;
      start = true;
    } else {
      if (!ended) text.push_back(c);
      start = false;
    }
  }
  fields.push_back(std::move(text));
  return fields;
}

std::u16string quoteField(std::u16string_view text) {
  if (text.find_first_of(u",\"") == std::u16string_view::npos) return std::u16string(text);
  std::u16string out = u"\"";
  for (char16_t c : text) {
    // A backslash goes before each quote, so say "hi" becomes "say \"hi\"" once wrapped.
    if (c == u'"') out.push_back(u'\\');
    out.push_back(c);
  }
  out.push_back(u'"');
  return out;
}

}  // namespace candora
