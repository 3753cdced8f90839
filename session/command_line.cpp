/*
 * Turns a "/..." switch text into bit flags, derives the planned power action from them, and
 * confirms it against the user's shutdown choice.
 */
#include "session/command_line.h"

#include "session/session.h"

namespace candora {

int parseSwitches(const char* text) {
  if (!text || text[0] != '/') return 0;
  int switches = 0;
  for (const char* p = text + 1; *p; ++p) {
    switch (*p) {
      case 'r': switches |= kSwitchLoad; break;
      case 'c': switches |= kSwitchStatements; break;
      case 's': switches |= kSwitchPowerOff; break;
      case 'w': switches |= kSwitchStandby; break;
      default: break;
    }
  }
  return switches;
}

int plannedPowerAction(int switches) {
  // Standby is tested first, so it wins when both power switches are given.
  if (switches & kSwitchStandby) return kPowerStandby;
  if (switches & kSwitchPowerOff) return kPowerOff;
  return kPowerNone;
}

int finalPowerAction(int planned, int choice) {
  const int v = planned | choice;
  return v == kPowerOff || v == kPowerStandby ? v : kPowerNone;
}

}  // namespace candora
