// A chart painted without a window, as the chart window paints it: into an
// image, or into a PNG or SVG file (the SVG keeps the pixel geometry).
#pragma once

#include <QImage>
#include <string>

#include "chart/chart_paint.h"

namespace candora {

// The chart ending at end on a white width x height image.
QImage renderChartImage(const ChartSource& source, StoreTime end, int width, int height);

// Writes the chart to path, an ".svg" or ".png" file by its ending. False
// (nothing written) for another ending or a file that cannot be written.
bool writeChartFile(const ChartSource& source, StoreTime end, int width, int height, const std::string& path);

}  // namespace candora
