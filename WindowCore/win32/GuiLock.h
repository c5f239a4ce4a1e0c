// The GUI lock beyond plain entering and leaving: giving up every level around a blocking wait
// and taking the same levels back, a try form, and calls handed to the GUI thread.
#pragma once

namespace Qel {

void EnterGuiLockLevels(int levels); // restores what LeaveGuiLockFully answered
int  LeaveGuiLockFully();            // the levels the thread held (0 when none)
bool TryEnterGuiLock();              // false at once for a thread that holds the lock already
int  GuiLockLevel();
bool HoldsGuiLockOrMain();

// Runs cb on the GUI thread and returns when it has finished. Off the GUI thread the caller
// gives up all its lock levels while it waits and gets them back afterwards.
void CallOnGuiThread(const Function<void()>& cb);

// Off the GUI thread, runs cb there as CallOnGuiThread does and answers true. Native windows
// belong to the GUI thread: changing one from elsewhere sends that thread messages, which it
// cannot answer while it waits for the lock the caller holds.
bool HandedToGuiThread(const Function<void()>& cb);

// Asks the counted threads to end and waits for them while answering window messages.
void ShutdownThreadsWithEvents();

} // namespace Qel
