// The timed-call queue: one circular list in scheduling order under one lock. A pass runs the
// most overdue entry first, each with the lock released, and re-queues repeating entries
// after the pass, measured from its end, so a late pass causes no burst of catch-up runs.
// The timer of the timer window runs only while something waits for it: it is armed for the
// earliest due entry or the earliest wake asked for (the caret's next blink, a repaint left
// pending), and stopped when nothing waits, so that an idle GUI thread sleeps.
#include <WindowCore/WindowCore.h>

#include <atomic>

namespace Qel {

namespace {

struct TimedCall {
	TimedCall       *prev;
	TimedCall       *next;
	dword            due;
	int              delay;
	Function<void()> cb;
	uintptr_t        id;
	byte             pending;
};

LazyMutex queueLock;
int       lastTick;

// The timer's state, under the queue lock. The timer is set and killed only on the thread of
// its window; other threads ask that thread to re-arm it.
HWND  timerWindow;
dword timerThread;
bool  timerArmed;   // a timer runs: SetTimer succeeded
int   timerInterval;
dword timerDue;     // when the armed timer fires next
// A re-arm asked for by another thread and not served yet; written under the lock, read
// without it by the timer's thread at each pass of its event processing, so that a request
// is served even when its message is lost.
std::atomic<bool> rearmWanted;
bool  wakeAsked;
dword wakeDue;      // the earliest wake asked for and not served yet
int   timerPeriod = 10; // the granularity of due calls; 0: the timer is stopped

const int TIMER_ID = 1;

void Unlink(TimedCall *e)
{
	e->prev->next = e->next;
	e->next->prev = e->prev;
}

struct Queue {
	TimedCall head; // the sentinel

	Queue() { head.prev = head.next = &head; }
	~Queue() { Clear(); }

	void Clear() {
		while(head.next != &head) {
			TimedCall *e = head.next;
			Unlink(e);
			delete e;
		}
	}
	void Append(TimedCall *e) {
		e->next = &head;
		e->prev = head.prev;
		head.prev->next = e;
		head.prev = e;
	}
};

Queue& TheQueue()
{
	static Queue q;
	return q;
}

// Tick counts are compared only through their signed difference, which survives the wrap.
int Overdue(int now, dword due) { return (int)((dword)now - due); }

dword Earlier(dword a, dword b) { return Overdue(a, b) < 0 ? a : b; }

TimedCall *Add(int delay, const Function<void()>& cb, uintptr_t id, dword now)
{
	TimedCall *e = new TimedCall{nullptr, nullptr, now + (dword)(delay < 0 ? -delay : delay), delay, cb, id, 0};
	TheQueue().Append(e);
	return e;
}

// Under the lock: when a timer armed now for due would fire, no sooner than one period ahead.
dword FireTime(dword due, dword now)
{
	return Overdue(due, now) > timerPeriod ? due : now + timerPeriod;
}

// Under the lock: the armed timer fires no later than a timer armed now for due would. Setting
// a timer restarts its count, so re-arming one that is in time would only set it back: a stream
// of calls, each due before the next firing, would keep it from ever firing.
bool InTime(dword due)
{
	return timerArmed && Overdue(FireTime(due, GetTickCount()), timerDue) >= 0;
}

// Under the lock: the timer fires at due, or one period from now when that is later; without
// a due time it stops.
void ArmTimer(bool any, dword due)
{
	if(!timerWindow)
		return;
	if(!any || timerPeriod <= 0) {
		if(timerArmed)
			KillTimer(timerWindow, TIMER_ID);
		timerArmed = false;
		return;
	}
	dword now = GetTickCount();
	int interval = std::max(Overdue(due, now), timerPeriod);
	// A timer that could not be set is not armed: the next need tries again rather than
	// waiting for a tick that never comes.
	timerArmed = SetTimer(timerWindow, TIMER_ID, interval, nullptr) != 0;
	timerInterval = interval;
	timerDue = now + interval;
}

// Under the lock, on another thread than the timer's: that thread is asked to re-arm. The
// message wakes it and is posted once per request; the request itself is served at the
// thread's next pass of event processing too, so it cannot stay pending after a lost message.
void PostRearm()
{
	if(!rearmWanted.exchange(true))
		PostMessageA(timerWindow, WM_REARM_TIMER, 0, 0);
}

// Under the lock: a pass is wanted at due. A timer that fires in time is left alone; one that
// has fired and waits for its message to be taken is in time too, as its tick re-arms for
// everything that waits.
void WantPass(dword due)
{
	if(!timerWindow || timerPeriod <= 0 || InTime(due))
		return;
	if(GetCurrentThreadId() == timerThread)
		ArmTimer(true, due);
	else
		PostRearm();
}

// Under the lock: the earliest time anything waits for.
bool NextNeed(dword& due)
{
	bool any = wakeAsked;
	due = wakeDue;
	TimedCall& head = TheQueue().head;
	for(TimedCall *e = head.next; e != &head; e = e->next)
		if(!any || Overdue(e->due, due) < 0) {
			due = e->due;
			any = true;
		}
	return any;
}

// Under the lock, on the timer's thread: the timer is set for the earliest need, or stopped.
void Rearm()
{
	rearmWanted = false;
	dword due;
	bool any = NextNeed(due);
	ArmTimer(any, due);
}

// Under the lock, on the timer's thread: serves another thread's request. The timer is set
// only when it would otherwise fire too late (or not at all) for the earliest need.
void ServeRearm()
{
	rearmWanted = false;
	dword due;
	bool any = NextNeed(due);
	if(!any || timerPeriod <= 0 || !InTime(due))
		ArmTimer(any, due);
}

// Moves every repeating entry that ran in this pass to the tail, due one period after now.
void RequeuePending(TimedCall& head)
{
	if(head.next == &head)
		return;
	dword t = GetTickCount();
	TimedCall *last = head.prev;
	for(TimedCall *e = head.next;;) {
		TimedCall *next = e->next;
		bool end = e == last;
		if(e->pending) {
			Unlink(e);
			e->pending = 0;
			e->due = t + (dword)-e->delay;
			TheQueue().Append(e);
		}
		if(end)
			break;
		e = next;
	}
}

void EmptyQueueAtExit()
{
	Mutex::Lock __(queueLock);
	TheQueue().Clear();
}

struct sInit {
	sInit() {
		InitWin32Unit();
		atexit(EmptyQueueAtExit);
	}
} sInit__;

} // namespace

void InitTimedCallQueue()
{
	Mutex::Lock __(queueLock);
	TheQueue();
}

void SetTimedCall(int delay, const Function<void()>& cb, const void *id)
{
	Mutex::Lock __(queueLock);
	WantPass(Add(delay, cb, (uintptr_t)id, GetTickCount())->due);
}

void WakeTimerAt(dword due)
{
	Mutex::Lock __(queueLock);
	wakeDue = wakeAsked ? Earlier(wakeDue, due) : due;
	wakeAsked = true;
	WantPass(due);
}

void StartTimerWindowTimer(HWND window)
{
	Mutex::Lock __(queueLock);
	if(timerWindow != window)
		timerArmed = false;
	timerWindow = window;
	timerThread = GetCurrentThreadId();
	Rearm();
}

void SetTimerWindowInterval(int ms)
{
	Mutex::Lock __(queueLock);
	timerPeriod = std::max(ms, 0);
	if(!timerWindow)
		return;
	if(GetCurrentThreadId() == timerThread)
		Rearm();
	else
		PostRearm();
}

void RearmTimerWindow()
{
	Mutex::Lock __(queueLock);
	ServeRearm();
}

void ServeTimerRearm()
{
	if(!rearmWanted.load())
		return;
	Mutex::Lock __(queueLock);
	if(rearmWanted && GetCurrentThreadId() == timerThread)
		ServeRearm();
}

bool IsTimerWindowTimerRunning()
{
	Mutex::Lock __(queueLock);
	return timerArmed;
}

void RunTimerWindowTick()
{
	{
		Mutex::Lock __(queueLock);
		dword now = GetTickCount();
		if(timerArmed) // it goes on with its period until the tick re-arms it
			timerDue = now + timerInterval;
		if(wakeAsked && Overdue(now, wakeDue) >= 0)
			wakeAsked = false; // served by this tick
	}
	struct Rearmed {
		~Rearmed() {
			Mutex::Lock __(queueLock);
			Rearm();
		}
	} rearmed;
	RunDueTimedCalls((int)GetTickCount());
	GuiLock __;
	// Timed calls and other threads move ctrls outside any message of their window.
	for(Ctrl *q : GetTopCtrls())
		q->FlushScrollChildMaps();
	CaretBlinkTick();
}

void KillTimedCallRange(const void *from, const void *to)
{
	// The callbacks are released after the lock: a target's destructor may schedule again.
	Vector<Function<void()>> dropped;
	{
		Mutex::Lock __(queueLock);
		TimedCall& head = TheQueue().head;
		for(TimedCall *e = head.next; e != &head;) {
			TimedCall *next = e->next;
			if(e->id >= (uintptr_t)from && e->id < (uintptr_t)to) {
				Unlink(e);
				dropped.Add(std::move(e->cb));
				delete e;
			}
			e = next;
		}
	}
}

void KillTimedCalls(const void *id)
{
	KillTimedCallRange(id, (const byte *)id + 1);
}

bool HasTimedCall(const void *id)
{
	Mutex::Lock __(queueLock);
	TimedCall& head = TheQueue().head;
	for(TimedCall *e = head.next; e != &head; e = e->next)
		if(e->id == (uintptr_t)id)
			return true;
	return false;
}

int LastTimerTick()
{
	return __atomic_load_n(&lastTick, __ATOMIC_RELAXED);
}

void RunDueTimedCalls(int now)
{
	if(IsPanicking())
		return;
	queueLock.Enter();
	if(now == lastTick) {
		queueLock.Leave();
		return;
	}
	__atomic_store_n(&lastTick, now, __ATOMIC_RELAXED);
	queueLock.Leave();
	SyncPointer();
	SyncFocus();
	queueLock.Enter();
	TimedCall& head = TheQueue().head;
	for(;;) {
		TimedCall *best = nullptr;
		int bestOverdue = -1;
		for(TimedCall *e = head.next; e != &head; e = e->next) {
			int overdue = Overdue(now, e->due);
			if(!e->pending && overdue >= 0 && overdue > bestOverdue) {
				best = e;
				bestOverdue = overdue;
			}
		}
		if(!best)
			break;
		Function<void()> cb = best->cb;
		if(best->delay < 0)
			best->pending = 1;
		else {
			Unlink(best);
			delete best;
		}
		queueLock.Leave();
		try {
			cb();
		}
		catch(...) {
			queueLock.Enter();
			cb.Clear();
			RequeuePending(head);
			queueLock.Leave();
			throw;
		}
		queueLock.Enter();
		cb.Clear();
	}
	RequeuePending(head);
	queueLock.Leave();
}

} // namespace Qel
