// The list kinds, their built-in columns (headers, alignment, default
// widths) and the process-wide column layout record kept in "lvw.csv".
#pragma once

#include <array>
#include <string>
#include <vector>

namespace candora {

// Indexes shared with the plug-ins' column_widths arrays.
enum ListKind : int {
  kListAll = 0,
  kListExtract = 1,
  kListSimulation = 2,
  kListSeries = 3,
  kListStatements = 4,
  kListStatementDetail = 5,
};

struct BuiltInColumn {
  const char16_t* header;
  bool rightAligned;
  int defaultWidth;
};

// The built-in columns of a kind, in order (none for the simulation list,
// which is not kept here).
const std::vector<BuiltInColumn>& builtInColumns(ListKind kind);
inline int builtInColumnCount(ListKind kind) { return static_cast<int>(builtInColumns(kind).size()); }

// The key of a kind in "lvw.csv" ("all_list", ...).
const char* listKindKey(ListKind kind);

// The kinds "lvw.csv" holds, in file order.
inline constexpr std::array<ListKind, 5> kLayoutKinds = {kListAll, kListExtract, kListSeries, kListStatements,
                                                        kListStatementDetail};

inline constexpr char kLayoutFile[] = "lvw.csv";
inline constexpr int kShownAgainWidth = 64;  // a column shown again after being hidden at 0

// The widths of every kind's built-in columns; 0 hides a column.
struct ColumnLayouts {
  std::array<std::vector<int>, 6> widths;
};

ColumnLayouts defaultLayouts();

// Reads path over layouts: each key line is followed by its widths line. A
// kind whose widths line is missing, overlong or holds anything but widths
// keeps what it had; extra widths are ignored, missing ones keep theirs.
// False when the file cannot be opened.
bool readLayouts(const std::string& path, ColumnLayouts* layouts);
// Writes every kind in file order (CR LF). False when it cannot be written.
bool writeLayouts(const std::string& path, const ColumnLayouts& layouts);

}  // namespace candora
