// The timed-call queue: one circular list in scheduling order under one lock. A pass runs the
// most overdue entry first, each with the lock released, and re-queues repeating entries
// after the pass, measured from its end, so a late pass causes no burst of catch-up runs.
#include <WindowCore/WindowCore.h>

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

void Add(int delay, const Function<void()>& cb, uintptr_t id, dword now)
{
	TimedCall *e = new TimedCall{nullptr, nullptr, now + (dword)(delay < 0 ? -delay : delay), delay, cb, id, 0};
	TheQueue().Append(e);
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
	Add(delay, cb, (uintptr_t)id, GetTickCount());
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
