// Powering the machine off or suspending it after an unattended load. Never
// forced: logind may refuse, and other sessions' inhibitors are honoured.
#pragma once

namespace candora {

enum class PowerRequest { kPowerOff, kSuspend };

// With CANDORA_POWER_DRY_RUN set, only writes "power: poweroff" or
// "power: suspend" on standard error. Otherwise asks systemd. 0 when the
// request was made, -1 when it could not be.
int requestPower(PowerRequest what);

}  // namespace candora
