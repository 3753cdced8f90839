// "cond.csv": the ten condition sets in the data folder, code page 932,
// one record a line.
#pragma once

#include <string>
#include <vector>

#include "analysis/conditions.h"

namespace candora {

constexpr char kConditionsFile[] = "cond.csv";

// Lines longer than this are skipped whole. The longest record the writer
// makes (a list of 15 long names) fits; the 127 bytes of the old reader did
// not hold a list of nine pattern names.
constexpr int kCondLineBytes = 4096;
// Fields used of a line; a line of kCondEndFields or more ends the reading.
constexpr int kCondUsedFields = 18;
constexpr int kCondEndFields = 40;

// Writes every set: "%i,TITLE,%s" then one line per slot 2-17, through a
// temporary file renamed into place. False when it cannot be written.
bool saveConditions(const std::string& path, const ConditionSets& sets);

// Reads path into sets. A record that cannot be read (unknown keyword, a
// slot outside 2-17 or of the other kind, before any valid TITLE, a number
// that does not parse, a line over kCondLineBytes or cut off without its
// line end) is skipped and its condition keeps what it had. Returns the
// records applied, or -1 when the file does not open (sets untouched).
int loadConditions(const std::string& path, ConditionSets* sets);

// One line cut into fields at commas, a field in double quotes keeping its
// commas and \" standing for a quote. All fields are returned; the reader
// uses the first 18.
std::vector<std::u16string> splitCondFields(std::u16string_view line);

}  // namespace candora
