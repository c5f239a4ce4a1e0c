// Locks and waiting: critical sections, lazily created static mutexes, semaphores, events,
// the reader/writer lock, condition variables, spinning, lazy updates and the GUI lock.
#pragma once

namespace Qel {

// One Win32 critical section, recursive: the owner may enter again and leaves as often.
class Mutex : NoCopy {
public:
	Mutex();
	~Mutex();

	void Enter();
	void Leave();
	bool TryEnter();

	class Lock;

private:
	alignas(4) byte section[24]; // CRITICAL_SECTION
	friend class ConditionVariable;
};

// A Mutex for static storage: all-zero is a valid mutex not created yet, so it works before
// any constructor has run. Created on first use, never destroyed.
class LazyMutex {
public:
	Mutex& Get() { return __atomic_load_n(&created, __ATOMIC_ACQUIRE) ? *ptr : Create(); }

	void Enter() { Get().Enter(); }
	void Leave() { Get().Leave(); }
	bool TryEnter() { return Get().TryEnter(); }

private:
	Mutex *ptr = nullptr;
	alignas(4) byte section[sizeof(Mutex)] = {};
	byte   created = 0;

	Mutex& Create();
};

// Enters on construction, leaves on destruction.
class Mutex::Lock : NoCopy {
public:
	explicit Lock(Mutex& m) : m(m)            { m.Enter(); }
	explicit Lock(LazyMutex& lm) : m(lm.Get()) { m.Enter(); }
	~Lock()                                   { m.Leave(); }

private:
	Mutex& m;
};

// A counting semaphore, starting at 0. Every negative time-out waits without limit.
class Semaphore : NoCopy {
public:
	Semaphore();
	~Semaphore();

	void Release();
	void ReleaseMany(int n);
	bool Wait(int timeoutMs = -1); // true when a unit was taken

private:
	void *handle;
};

// An auto-reset event, starting non-signalled. Wait answers true when it ended WITHOUT
// the event (time-out or failure). The time-out goes to the system as given: -1 is infinite.
class WaitEvent : NoCopy {
public:
	WaitEvent();
	~WaitEvent();

	void Set();
	bool Wait();
	bool Wait(int timeoutMs);

private:
	void *handle;
};

// Readers share, writers exclude everybody; a waiting writer holds new readers back.
class ReadWriteMutex : NoCopy {
public:
	ReadWriteMutex();
	~ReadWriteMutex();

	void EnterWrite();
	void LeaveWrite();
	void EnterRead();
	void LeaveRead();

	class ReadLock;
	class WriteLock;

private:
	int   readerCount = 2147483647;
	int   readersToWait = 0;
	void *writerWake;  // auto-reset event
	void *readerWake;  // semaphore
	Mutex writerLock;
};

class ReadWriteMutex::ReadLock : NoCopy {
public:
	explicit ReadLock(ReadWriteMutex& m) : m(m) { m.EnterRead(); }
	~ReadLock()                                 { m.LeaveRead(); }
private:
	ReadWriteMutex& m;
};

class ReadWriteMutex::WriteLock : NoCopy {
public:
	explicit WriteLock(ReadWriteMutex& m) : m(m) { m.EnterWrite(); }
	~WriteLock()                                 { m.LeaveWrite(); }
private:
	ReadWriteMutex& m;
};

// Waits on a caller's Mutex. Uses the system's condition variables where they exist,
// else a queue of per-thread semaphores. Every negative time-out waits without limit.
class ConditionVariable : NoCopy {
public:
	ConditionVariable();
	~ConditionVariable();

	bool Wait(Mutex& m, int timeoutMs = -1); // true when woken, false on time-out
	void Signal();
	void Broadcast();

	struct Waiter {
		void   *semaphore;
		Waiter *next;
	};

private:
	void   *native = nullptr; // CONDITION_VARIABLE
	Mutex   queueLock;
	Waiter *first = nullptr;
	Waiter *last = nullptr;
	bool    useNative;
};

// Makes the ConditionVariables constructed afterwards use the fallback queue (on) or the
// system's condition variables where they exist (off). For tests of the fallback.
void ForceConditionVariableFallback__(bool on);

// Returns once the word is 0.
void SpinWait(const volatile int& word);

// A guarded "update needed" flag: one thread does the update, the others skip it.
class LazyUpdate : NoCopy {
public:
	LazyUpdate() = default;

	void Invalidate();
	bool BeginUpdate(); // true, holding the lock, when an update is needed
	void EndUpdate();

private:
	Mutex section;
	byte  dirty = 1;
};

// The process-wide GUI lock: recursive, with the depth kept per thread. The mutex is held
// exactly while the thread's level is above 0.
void EnterGuiLock();
void LeaveGuiLock();

// Holds one level of the GUI lock for its lifetime.
class GuiLock : NoCopy {
public:
	GuiLock()  { EnterGuiLock(); }
	~GuiLock() { LeaveGuiLock(); }
};

// What the window core builds its own GUI-lock operations on.
Mutex& GetGuiMutex();
int    GetGuiLockLevel();
void   SetGuiLockLevel(int level);

} // namespace Qel
