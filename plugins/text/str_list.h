// The text plug-in's list condition: a switch and the texts a stock's text
// must be one of, with the plug-in's side of its dialog.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plugin/nami_index.h"
#include "plugins/text/text_pool.h"

namespace candora {

struct StrListRecord {
  int32_t enabled = 0;
  std::vector<std::u16string> texts;  // each once, in the order added
};

// Adds text unless the record holds it; true when added.
bool addText(StrListRecord* r, const std::u16string& text);
// On: passes a stock whose text is one of the record's (none passes an empty
// list, nor a stock without a text). Off: passes everything.
bool strListPasses(const StrListRecord& r, const std::u16string* stockText);
// The texts joined with "," and cut to limit characters (the condition row).
std::u16string joinTexts(const StrListRecord& r, size_t limit);

// The dialog's two list boxes over the pool and a record: the candidates are
// the pool in its order; the chosen box starts with the record's texts and
// shows each added text at its top, while the record appends it.
class StrListChoice final : public NamiListChoice {
 public:
  StrListChoice(const TextPool* pool, StrListRecord* record);
  int32_t candidateCount() override { return pool_->size(); }
  const char16_t* candidate(int32_t index) override;
  int32_t chosenCount() override { return static_cast<int32_t>(shown_.size()); }
  const char16_t* chosen(int32_t index) override;
  int32_t add(int32_t candidate) override;
  int32_t remove(int32_t chosen) override;

 private:
  const TextPool* pool_;
  StrListRecord* record_;
  std::vector<std::u16string> shown_;  // list box 1502, top first
};

}  // namespace candora
