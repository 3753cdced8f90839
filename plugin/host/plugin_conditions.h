// The plug-ins' part in screening: whether a set has an enabled plug-in
// condition, and whether a stock passes every active line's condition.
#pragma once

#include "plugin/host/plugin_host.h"

namespace candora {

// True when condition_enabled(set, line) is 1 for any active line.
bool pluginSetEnabled(const PluginHost* host, int set);

// 1 when test_condition is non-zero for every active line (the first 0
// stops), else 0. day is the aligned index. Only reads the plug-ins' results,
// so the simulation threads may call it at once.
int pluginConditionsPass(const PluginHost* host, const PriceStore* store, int stockIndex, int set,
                         int day);

// on_condition_begin of every active plug-in, once before a screening or a
// simulation run (the text plug-in reads its source again there).
void pluginConditionBegin(const PluginHost* host, PriceStore* store, int set, int day);

// Writes every active line's condition into column firstColumn + running
// line number of the condition table (rows as the built-in columns).
void fillPluginConditionColumns(const PluginHost* host, NamiListView* table, int firstColumn, int set);

}  // namespace candora
