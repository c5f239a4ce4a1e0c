// Locks and waiting over Win32 critical sections, semaphores, events and condition
// variables; thread-block slots; the GUI lock.
#include <Core/Core.h>
#include <Core/Heap/ThreadSlot.h>

#include <windows.h>

namespace Qel {

static_assert(sizeof(CRITICAL_SECTION) == 24);
static_assert(sizeof(CONDITION_VARIABLE) == sizeof(void *));

static CRITICAL_SECTION *Section(byte *storage) { return (CRITICAL_SECTION *)storage; }

dword AllocThreadSlot()
{
	DWORD index = TlsAlloc();
	if(index >= 64) { // beyond the TEB's own slots (or none at all)
		if(index != TLS_OUT_OF_INDEXES)
			TlsFree(index);
		Panic("No thread-local storage slot left");
	}
	return 0xE10 + 4 * index;
}

// A short spin before sleeping: the sections guard short work, and a contended wait costs
// a system call (several under Wine).
Mutex::Mutex()        { InitializeCriticalSectionAndSpinCount(Section(section), 4000); }
Mutex::~Mutex()       { DeleteCriticalSection(Section(section)); }
void Mutex::Enter()   { EnterCriticalSection(Section(section)); }
void Mutex::Leave()   { LeaveCriticalSection(Section(section)); }
bool Mutex::TryEnter() { return TryEnterCriticalSection(Section(section)); }

// The lock under which LazyMutexes are created. It must itself come into being without a
// constructor, so a word steps it from 0 (none) over 1 (being made) to 2 (ready).
static CRITICAL_SECTION creationLock;
static LONG             creationState;

static void EnterCreationLock()
{
	for(;;) {
		LONG state = __atomic_load_n(&creationState, __ATOMIC_ACQUIRE);
		if(state == 2)
			break;
		if(state == 0 && InterlockedCompareExchange(&creationState, 1, 0) == 0) {
			InitializeCriticalSection(&creationLock);
			__atomic_store_n(&creationState, 2, __ATOMIC_RELEASE);
			break;
		}
		Sleep(0);
	}
	EnterCriticalSection(&creationLock);
}

static struct sDeleteCreationLock {
	~sDeleteCreationLock() {
		if(InterlockedCompareExchange(&creationState, 1, 2) == 2) {
			DeleteCriticalSection(&creationLock);
			__atomic_store_n(&creationState, 0, __ATOMIC_RELEASE); // a later Get makes it anew
		}
	}
} sDeleteCreationLockAtExit;

Mutex& LazyMutex::Create()
{
	EnterCreationLock();
	if(!created) {
		ptr = new(section) Mutex;
		__atomic_store_n(&created, 1, __ATOMIC_RELEASE);
	}
	LeaveCriticalSection(&creationLock);
	return *ptr;
}

Semaphore::Semaphore()  { handle = CreateSemaphoreA(NULL, 0, 2147483647, NULL); }
Semaphore::~Semaphore() { CloseHandle(handle); }

void Semaphore::Release()          { ReleaseSemaphore(handle, 1, NULL); }
void Semaphore::ReleaseMany(int n) { ReleaseSemaphore(handle, n, NULL); }

bool Semaphore::Wait(int timeoutMs)
{
	return WaitForSingleObject(handle, timeoutMs < 0 ? INFINITE : (DWORD)timeoutMs) == WAIT_OBJECT_0;
}

WaitEvent::WaitEvent()  { handle = CreateEventA(NULL, FALSE, FALSE, NULL); }
WaitEvent::~WaitEvent() { if(handle) CloseHandle(handle); }

void WaitEvent::Set()                { SetEvent(handle); }
bool WaitEvent::Wait()               { return WaitForSingleObject(handle, INFINITE) != WAIT_OBJECT_0; }
bool WaitEvent::Wait(int timeoutMs)  { return WaitForSingleObject(handle, (DWORD)timeoutMs) != WAIT_OBJECT_0; }

// readerCount is 2147483647 minus the active readers while no writer is in; a writer
// subtracts 2147483647, so a negative count means "writer in or waiting" and its
// magnitude counts the readers that came after it and wait.
ReadWriteMutex::ReadWriteMutex()
{
	writerWake = CreateEventA(NULL, FALSE, FALSE, NULL);
	readerWake = CreateSemaphoreA(NULL, 0, 2147483647, NULL);
}

ReadWriteMutex::~ReadWriteMutex()
{
	CloseHandle(writerWake);
	CloseHandle(readerWake);
}

void ReadWriteMutex::EnterRead()
{
	if(__atomic_sub_fetch(&readerCount, 1, __ATOMIC_SEQ_CST) < 0)
		WaitForSingleObject(readerWake, INFINITE);
}

void ReadWriteMutex::LeaveRead()
{
	if(__atomic_fetch_add(&readerCount, 1, __ATOMIC_SEQ_CST) < 0 &&
	   __atomic_sub_fetch(&readersToWait, 1, __ATOMIC_SEQ_CST) == 0)
		SetEvent(writerWake);
}

void ReadWriteMutex::EnterWrite()
{
	writerLock.Enter();
	int readers = 2147483647 - __atomic_fetch_sub(&readerCount, 2147483647, __ATOMIC_SEQ_CST);
	if(readers && __atomic_add_fetch(&readersToWait, readers, __ATOMIC_SEQ_CST) != 0)
		WaitForSingleObject(writerWake, INFINITE);
}

void ReadWriteMutex::LeaveWrite()
{
	int before = __atomic_fetch_add(&readerCount, 2147483647, __ATOMIC_SEQ_CST);
	if(before < 0)
		ReleaseSemaphore(readerWake, -before, NULL);
	writerLock.Leave();
}

// The system's condition variables are looked up by name: they exist from Vista on.
static void (WINAPI *cvInitialize)(PCONDITION_VARIABLE);
static void (WINAPI *cvWake)(PCONDITION_VARIABLE);
static void (WINAPI *cvWakeAll)(PCONDITION_VARIABLE);
static BOOL (WINAPI *cvSleep)(PCONDITION_VARIABLE, PCRITICAL_SECTION, DWORD);
static bool      cvBound;
static LazyMutex cvBindLock;
static bool      cvForceFallback;

static void BindConditionVariables()
{
	Mutex::Lock guard(cvBindLock);
	if(cvBound)
		return;
	if(IsWindowsVistaOrLater()) {
		cvInitialize = (void (WINAPI *)(PCONDITION_VARIABLE))LoadDllFunction("kernel32", "InitializeConditionVariable");
		cvWake = (void (WINAPI *)(PCONDITION_VARIABLE))LoadDllFunction("kernel32", "WakeConditionVariable");
		cvWakeAll = (void (WINAPI *)(PCONDITION_VARIABLE))LoadDllFunction("kernel32", "WakeAllConditionVariable");
		cvSleep = (BOOL (WINAPI *)(PCONDITION_VARIABLE, PCRITICAL_SECTION, DWORD))
		          LoadDllFunction("kernel32", "SleepConditionVariableCS");
	}
	__atomic_store_n(&cvBound, true, __ATOMIC_RELEASE);
}

void ForceConditionVariableFallback__(bool on) { cvForceFallback = on; }

// The fallback's waiter record; the semaphore exists only while the thread waits.
static thread_local ConditionVariable::Waiter threadWaiter;

ConditionVariable::ConditionVariable()
{
	if(!__atomic_load_n(&cvBound, __ATOMIC_ACQUIRE))
		BindConditionVariables();
	useNative = !cvForceFallback && cvInitialize && cvWake && cvWakeAll && cvSleep;
	if(useNative)
		cvInitialize((PCONDITION_VARIABLE)&native);
}

ConditionVariable::~ConditionVariable()
{
	Broadcast();
}

bool ConditionVariable::Wait(Mutex& m, int timeoutMs)
{
	DWORD timeout = timeoutMs < 0 ? INFINITE : (DWORD)timeoutMs;
	if(useNative)
		return cvSleep((PCONDITION_VARIABLE)&native, Section(m.section), timeout);
	Waiter& w = threadWaiter;
	w.semaphore = CreateSemaphoreA(NULL, 0, 2147483647, NULL);
	queueLock.Enter();
	w.next = nullptr;
	if(last)
		last->next = &w;
	else
		first = &w;
	last = &w;
	queueLock.Leave();
	m.Leave();
	bool woken = WaitForSingleObject(w.semaphore, timeout) == WAIT_OBJECT_0;
	if(!woken) {
		// Leave the queue before the semaphore is closed. When the waiter is no longer in
		// it, a Signal took it out and released the semaphore: that wake-up counts.
		queueLock.Enter();
		bool queued = false;
		for(Waiter *prev = nullptr, *q = first; q; prev = q, q = q->next)
			if(q == &w) {
				(prev ? prev->next : first) = w.next;
				if(last == &w)
					last = prev;
				queued = true;
				break;
			}
		queueLock.Leave();
		if(!queued)
			woken = WaitForSingleObject(w.semaphore, INFINITE) == WAIT_OBJECT_0;
	}
	m.Enter();
	CloseHandle(w.semaphore);
	w.semaphore = nullptr;
	return woken;
}

void ConditionVariable::Signal()
{
	if(useNative) {
		cvWake((PCONDITION_VARIABLE)&native);
		return;
	}
	Mutex::Lock guard(queueLock);
	if(first) {
		Waiter *w = first;
		first = w->next;
		if(!first)
			last = nullptr;
		ReleaseSemaphore(w->semaphore, 1, NULL);
	}
}

void ConditionVariable::Broadcast()
{
	if(useNative) {
		cvWakeAll((PCONDITION_VARIABLE)&native);
		return;
	}
	Mutex::Lock guard(queueLock);
	while(first) {
		Waiter *w = first;
		first = w->next;
		ReleaseSemaphore(w->semaphore, 1, NULL);
	}
	last = nullptr;
}

void SpinWait(const volatile int& word)
{
	for(int pass = 1; word; pass++) {
		__builtin_ia32_pause();
		if(pass >= 502)
			Sleep(0);
	}
}

void LazyUpdate::Invalidate()
{
	__atomic_exchange_n(&dirty, 1, __ATOMIC_SEQ_CST);
}

bool LazyUpdate::BeginUpdate()
{
	if(!__atomic_load_n(&dirty, __ATOMIC_ACQUIRE))
		return false;
	section.Enter();
	if(dirty)
		return true;
	section.Leave();
	return false;
}

void LazyUpdate::EndUpdate()
{
	__atomic_store_n(&dirty, 0, __ATOMIC_RELEASE);
	section.Leave();
}

static LazyMutex GuiMutex;
static dword     guiLockSlot; // the thread's guiLockLevel lives in this thread-block slot

static dword GuiLockSlot()
{
	dword slot = __atomic_load_n(&guiLockSlot, __ATOMIC_ACQUIRE);
	if(slot)
		return slot;
	dword fresh = AllocThreadSlot();
	if(__atomic_compare_exchange_n(&guiLockSlot, &slot, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
		return fresh;
	TlsFree((fresh - 0xE10) / 4); // another thread was first
	return slot;
}

int  GetGuiLockLevel()          { return (int)(intptr_t)ReadThreadSlot(GuiLockSlot()); }
void SetGuiLockLevel(int level) { WriteThreadSlot(GuiLockSlot(), (void *)(intptr_t)level); }
Mutex& GetGuiMutex()            { return GuiMutex.Get(); }

void EnterGuiLock()
{
	dword slot = GuiLockSlot();
	intptr_t level = (intptr_t)ReadThreadSlot(slot);
	WriteThreadSlot(slot, (void *)(level + 1));
	if(level == 0)
		GuiMutex.Enter();
}

void LeaveGuiLock()
{
	dword slot = GuiLockSlot();
	intptr_t level = (intptr_t)ReadThreadSlot(slot);
	WriteThreadSlot(slot, (void *)(level - 1));
	if(level == 1)
		GuiMutex.Leave();
}

} // namespace Qel
