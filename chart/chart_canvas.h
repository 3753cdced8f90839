// What the chart paints on: the plug-ins' canvas plus the font and text
// measures the labels need. The screen, the image and SVG writers implement
// it over QPainter; tests record the calls.
#pragma once

#include <cstdint>
#include <string_view>

#include "plugin/nami_index.h"

namespace candora {

class ChartCanvas : public NamiCanvas {
 public:
  // Selects a font height pixels high for the texts that follow.
  virtual void setFontHeight(int32_t height) = 0;
  virtual int32_t textWidth(std::u16string_view text) = 0;
  // The selected font's text height from its metrics.
  virtual int32_t textHeight() = 0;

  void drawText(int32_t x, int32_t y, std::u16string_view s) { text(x, y, s.data(), static_cast<int32_t>(s.size())); }

 protected:
  ~ChartCanvas() = default;
};

}  // namespace candora
