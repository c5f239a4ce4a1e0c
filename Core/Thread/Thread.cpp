// Thread start routine, running-thread count, shutdown requests and raw threads (Win32).
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

static_assert(sizeof(DWORD) == sizeof(dword));
static_assert(std::is_same_v<RawThreadRoutine, LPTHREAD_START_ROUTINE>);

namespace {

// Thrown by Thread::Exit, caught only by the start routine.
struct sThreadExitExc__ {};

struct sThreadStart {
	Function<void()> fn;
	bool             noshutdown;
};

std::atomic<int>  runningThreads;
std::atomic<bool> threadsStarted;
std::atomic<int>  shutdownRequests;

// Neither is on a hot path: the emulated TLS of thread_local is good enough here.
thread_local bool isMainThread;
thread_local void (*exitHook)();

ThreadCreator__ threadCreator;

const size_t FRAMEWORK_STACK = 1024 * 1024;
const size_t RAW_STACK       = 512 * 1024;

HANDLE sCreateThread(size_t stack, LPTHREAD_START_ROUTINE start, void *arg, dword *id) {
	DWORD flags = STACK_SIZE_PARAM_IS_A_RESERVATION;
	if(threadCreator)
		return threadCreator(nullptr, stack, start, arg, flags, id);
	DWORD tid = 0;
	HANDLE h = CreateThread(nullptr, stack, start, arg, flags, &tid);
	*id = tid;
	return h;
}

// A Win32 frame: with DWARF-2 unwinding no exception can pass it, so the routine is
// noexcept and an exception of any other kind ends the process through std::terminate
// right here instead of running the unwinder into the system's frames.
DWORD WINAPI sThreadRoutine(void *arg) noexcept {
	sThreadStart *start = (sThreadStart *)arg;
	try {
		start->fn();
	}
	catch(ExitExc&) {
	}
	catch(sThreadExitExc__&) {
	}
	catch(Exc& e) {
		Panic(e);
	}
	if(!start->noshutdown)
		runningThreads.fetch_sub(1);
	delete start;
	if(exitHook)
		exitHook();
	MemThreadShutdown();
	return 0;
}

} // namespace

bool Thread::Run(Function<void()> fn, bool noshutdown) {
	if(!noshutdown)
		runningThreads.fetch_add(1);
	if(!threadsStarted.load(std::memory_order_relaxed)) {
		threadsStarted.store(true, std::memory_order_relaxed);
		isMainThread = true;
	}
	Detach();
	sThreadStart *start = new sThreadStart{std::move(fn), noshutdown};
	handle = sCreateThread(FRAMEWORK_STACK, sThreadRoutine, start, &id);
	if(handle)
		return true;
	// The thread will never end, so it must not hold the count up: the exit would wait
	// for it forever.
	id = 0;
	delete start;
	if(!noshutdown)
		runningThreads.fetch_sub(1);
	return false;
}

bool Thread::RunWithPriority(Function<void()>& fn, bool noshutdown, int priority) {
	if(!Run(std::move(fn), noshutdown))
		return false;
	SetThreadPriority(handle, priority);
	return true;
}

bool Thread::RunNice(Function<void()> fn, bool noshutdown) {
	return RunWithPriority(fn, noshutdown, THREAD_PRIORITY_LOWEST);
}

bool Thread::RunHigh(Function<void()> fn, bool noshutdown) {
	return RunWithPriority(fn, noshutdown, THREAD_PRIORITY_ABOVE_NORMAL);
}

bool Thread::StartDetachedWithPriority(Function<void()>& fn, int priority) {
	Thread t;
	if(t.Run(std::move(fn)) && priority != THREAD_PRIORITY_NORMAL)
		SetThreadPriority(t.handle, priority);
	HANDLE h = t.handle;
	t.handle = nullptr;
	return CloseHandle(h);
}

bool Thread::StartDetached(Function<void()> fn) {
	return StartDetachedWithPriority(fn, THREAD_PRIORITY_NORMAL);
}

bool Thread::StartDetachedNice(Function<void()> fn) {
	return StartDetachedWithPriority(fn, THREAD_PRIORITY_LOWEST);
}

bool Thread::StartDetachedHigh(Function<void()> fn) {
	return StartDetachedWithPriority(fn, THREAD_PRIORITY_ABOVE_NORMAL);
}

int Thread::Wait() {
	if(!handle)
		return -1;
	DWORD code;
	int result;
	if(!GetExitCodeThread(handle, &code))
		result = -1;
	else if(code != STILL_ACTIVE)
		result = (int)code;
	else if(WaitForSingleObject(handle, INFINITE) != WAIT_OBJECT_0 ||
	        !GetExitCodeThread(handle, &code))
		result = INT_MIN;
	else
		result = (int)code;
	Detach();
	return result;
}

void Thread::Detach() {
	if(handle)
		CloseHandle(handle);
	handle = nullptr;
	id = 0;
}

bool Thread::SetPriority(int percent) {
	int priority = percent < 26    ? THREAD_PRIORITY_LOWEST
	               : percent < 76  ? THREAD_PRIORITY_BELOW_NORMAL
	               : percent < 126 ? THREAD_PRIORITY_NORMAL
	               : percent < 176 ? THREAD_PRIORITY_ABOVE_NORMAL
	                               : THREAD_PRIORITY_HIGHEST;
	return SetThreadPriority(handle, priority);
}

void Thread::Exit() {
	throw sThreadExitExc__();
}

void (*SetThreadExitHook(void (*hook)()))() {
	void (*previous)() = exitHook;
	exitHook = hook;
	return previous;
}

bool IsSingleThreaded()     { return !threadsStarted.load(std::memory_order_relaxed); }
bool IsMainThread()         { return isMainThread || IsSingleThreaded(); }
int  GetRunningThreadCount() { return runningThreads.load(); }

void BeginThreadShutdown()  { shutdownRequests.fetch_add(1, std::memory_order_relaxed); }
void EndThreadShutdown()    { shutdownRequests.fetch_sub(1, std::memory_order_relaxed); }
bool IsShutdownThreads()    { return shutdownRequests.load(std::memory_order_relaxed) != 0; }

void ShutdownThreads() {
	BeginThreadShutdown();
	while(runningThreads.load())
		::Sleep(100);
	EndThreadShutdown();
}

void Sleep(int ms) { ::Sleep(ms); }

bool StartDetachedThread(RawThreadRoutine fn, void *arg) {
	dword id;
	HANDLE h = sCreateThread(RAW_STACK, fn, arg, &id);
	if(!h)
		return false;
	CloseHandle(h);
	return true;
}

ThreadCreator__ SetThreadCreator__(ThreadCreator__ creator) {
	ThreadCreator__ previous = threadCreator;
	threadCreator = creator;
	return previous;
}

} // namespace Qel
