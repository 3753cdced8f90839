/*
 * Keeps a condition's list of texts free of duplicates, tests stocks against it and backs the
 * two-list dialog, which edits the record as the user adds and removes texts.
 */
#include "plugins/text/str_list.h"

#include <algorithm>

namespace candora {

bool addText(StrListRecord* r, const std::u16string& text) {
  if (std::find(r->texts.begin(), r->texts.end(), text) != r->texts.end()) return false;
  r->texts.push_back(text);
  return true;
}

bool strListPasses(const StrListRecord& r, const std::u16string* stockText) {
  if (r.enabled == 0) return true;
  return stockText && std::find(r.texts.begin(), r.texts.end(), *stockText) != r.texts.end();
}

std::u16string joinTexts(const StrListRecord& r, size_t limit) {
  std::u16string out;
  for (size_t i = 0; i < r.texts.size(); ++i) {
    if (i) out.push_back(u',');
    out += r.texts[i];
  }
  // The cut counts UTF-16 units and may fall inside a text: "ab" and "cd" with limit 4 give
  // "ab,c".
  if (out.size() > limit) out.resize(limit);
  return out;
}

StrListChoice::StrListChoice(const TextPool* pool, StrListRecord* record)
    : pool_(pool), record_(record), shown_(record->texts) {}

const char16_t* StrListChoice::candidate(int32_t index) {
  const std::u16string* t = pool_->at(index);
  return t ? t->c_str() : nullptr;
}

const char16_t* StrListChoice::chosen(int32_t index) {
  return index >= 0 && index < chosenCount() ? shown_[index].c_str() : nullptr;
}

int32_t StrListChoice::add(int32_t candidate) {
  const std::u16string* t = pool_->at(candidate);
  if (!t || std::find(shown_.begin(), shown_.end(), *t) != shown_.end()) return 0;
  // shown_ gains the text at its top and the record at its end, so a chosen index is not a record
  // index.
  shown_.insert(shown_.begin(), *t);
  addText(record_, *t);
  return 1;
}

int32_t StrListChoice::remove(int32_t chosen) {
  if (chosen < 0 || chosen >= chosenCount()) return 0;
  auto& texts = record_->texts;
  // Removal from the record goes by value because the two orders differ.
  texts.erase(std::remove(texts.begin(), texts.end(), shown_[chosen]), texts.end());
  shown_.erase(shown_.begin() + chosen);
  return 1;
}

}  // namespace candora
