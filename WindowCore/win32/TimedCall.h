// Timed callbacks: functions run on the GUI thread after a delay, once or repeatedly, from the
// timer of the timer window, at a granularity of 10 ms. Each entry has an id, an address by
// which its owner finds, replaces or cancels it (0 is the anonymous id); scheduling and
// cancelling work from any thread. The timer runs only while an entry or a wake waits.
#pragma once

namespace Qel {

// A negative delay repeats every -delay ms until the entry is cancelled.
void SetTimedCall(int delay, const Function<void()>& cb, const void *id = nullptr);
void KillTimedCallRange(const void *from, const void *to); // ids in [from, to)
void KillTimedCalls(const void *id);
bool HasTimedCall(const void *id);

// The forms keyed by an owner object and the offset of one of its members.
inline const void *TimedCallId(const void *owner, int offset) { return (const byte *)owner + offset; }

inline void SetTimedCallOf(const void *owner, int delay, const Function<void()>& cb, int offset) {
	SetTimedCall(delay, cb, TimedCallId(owner, offset));
}
inline void KillTimedCallsOf(const void *owner, int offset) { KillTimedCalls(TimedCallId(owner, offset)); }
inline bool HasTimedCallOf(const void *owner, int offset)   { return HasTimedCall(TimedCallId(owner, offset)); }
inline void KillSetTimedCallOf(const void *owner, int delay, const Function<void()>& cb, int offset) {
	KillTimedCallsOf(owner, offset);
	SetTimedCallOf(owner, delay, cb, offset);
}
inline void PostCallOf(const void *owner, const Function<void()>& cb, int offset) {
	SetTimedCallOf(owner, 0, cb, offset);
}
inline void KillPostCallOf(const void *owner, const Function<void()>& cb, int offset) {
	KillSetTimedCallOf(owner, 0, cb, offset);
}

void InitTimedCallQueue();
int  LastTimerTick();           // the tick of the last processing pass, read without the lock
void RunDueTimedCalls(int now); // one pass; the timer window calls it with the tick count

// A tick of the timer window at the tick count due (10 ms from now at the earliest), for work
// that is not a timed call: the caret's blink, repaints left pending. From any thread.
void WakeTimerAt(dword due);

// The timer window's side. Its timer runs on the thread that starts it here (the window
// system's start, with the window's own thread); a tick runs the due calls, the repaints
// left pending and the caret, then re-arms the timer for what waits next or stops it.
enum { WM_REARM_TIMER = WM_USER + 0x51 }; // posted to the timer window by other threads
void StartTimerWindowTimer(HWND window);
void RunTimerWindowTick();
void RearmTimerWindow();
// On the timer's thread, at each pass of its event processing: serves a re-arm that another
// thread asked for, whether or not its message arrived. Cheap when none is pending.
void ServeTimerRearm();
bool IsTimerWindowTimerRunning();

} // namespace Qel
