// Timed callbacks: functions run on the GUI thread after a delay, once or repeatedly, from the
// 10 ms tick of the timer window. Each entry has an id, an address by which its owner finds,
// replaces or cancels it (0 is the anonymous id); scheduling and cancelling work from any thread.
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

} // namespace Qel
