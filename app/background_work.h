// Long work on a thread of its own while the interface thread keeps the
// windows painted: the work's Progress and Messages calls are carried over
// to the interface thread (the busy dialog, the message boxes), and user
// input is held back until the work returns, so the work may read the
// session while the windows paint from it. Work that changes the session,
// or offers cancel, runs on the interface thread with the busy dialog's
// pump instead.
#pragma once

#include <functional>

#include "session/session.h"

namespace candora::app {

class BusyDialog;

// meanwhile, if given, runs on this thread once the work has started; it
// may read the session as the work does.
int runInBackground(const std::function<int(SessionUi&)>& work, Messages* messages, BusyDialog* busy,
                    const std::function<void()>& meanwhile = {});

}  // namespace candora::app
