// What the window system's start and stop share with the event loops: the events and the
// watch thread of the session end.
#pragma once

namespace Qel {

extern HANDLE sWatchEvent;        // auto-reset: the watch window exists; a session ends
extern HANDLE sShutdownDoneEvent; // auto-reset: the window system has shut down

void CreateWatchEvents();
void EndWatchThread();

} // namespace Qel
