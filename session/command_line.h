// The program's command-line switches: "/" followed by any of r, c, s, w.
#pragma once

namespace candora {

enum Switches { kSwitchLoad = 1, kSwitchStatements = 2, kSwitchPowerOff = 4, kSwitchStandby = 8 };

// Each character after a leading "/" sets its switch; other characters are
// ignored, and text without the slash sets nothing.
int parseSwitches(const char* text);

// The planned action of a set of switches: standby when both are given.
int plannedPowerAction(int switches);

// The action carried out after the save: the shutdown dialog's checked
// choice (1 power off, 2 standby, 4 neither) ORed into the planned action
// must give exactly power off or standby, so any change cancels it.
int finalPowerAction(int planned, int choice);

}  // namespace candora
