// Threads that run a Function inside the framework's start routine, the count of running
// threads that the exit waits for, shutdown requests, and raw threads.
#pragma once

namespace Qel {

class Thread : NoCopy {
public:
	Thread() = default;
	~Thread() { Detach(); }

	// Each answers whether the thread was created. A no-shutdown thread is not counted,
	// so ShutdownThreads and the exit do not wait for it.
	bool Run(Function<void()> fn, bool noshutdown = false);
	bool RunNice(Function<void()> fn, bool noshutdown = false); // lowest priority
	bool RunHigh(Function<void()> fn, bool noshutdown = false); // above normal

	// Counted threads nobody waits for: they answer whether the handle could be closed.
	static bool StartDetached(Function<void()> fn);
	static bool StartDetachedNice(Function<void()> fn);
	static bool StartDetachedHigh(Function<void()> fn);

	// The thread's exit code once it has ended; -1 without a thread or when the code
	// cannot be read, INT_MIN when waiting fails. The handle is closed.
	int  Wait();
	void Detach();

	// 0..25 lowest, ..75 below normal, ..125 normal, ..175 above normal, then highest.
	bool SetPriority(int percent);

	bool  IsOpen() const    { return handle; }
	void *GetHandle() const { return handle; }
	dword GetId() const     { return id; }

	// Ends the calling framework thread as if its function had returned.
	[[noreturn]] static void Exit();

private:
	void *handle = nullptr;
	dword id = 0;

	bool RunWithPriority(Function<void()>& fn, bool noshutdown, int priority);
	static bool StartDetachedWithPriority(Function<void()>& fn, int priority);
};

// Sets the calling thread's exit hook, called when a framework thread ends; answers the
// previous one.
void (*SetThreadExitHook(void (*hook)()))();

bool IsSingleThreaded();
bool IsMainThread();
int  GetRunningThreadCount();

void BeginThreadShutdown();
void EndThreadShutdown();
bool IsShutdownThreads();
void ShutdownThreads(); // asks for shutdown and waits for every counted thread to end

void Sleep(int ms);

// A raw thread: started directly by the system with a 512 KB stack, no exception
// handling, no counting, no exit hook, no heap hand-over, so its function must not use
// the framework heap. Answers whether it was created.
typedef unsigned long (__stdcall *RawThreadRoutine)(void *arg);
bool StartDetachedThread(RawThreadRoutine fn, void *arg);

// Tests only: replaces the system call that creates threads (CreateThread's arguments and
// result); null restores it. Answers the previous replacement.
typedef void *(*ThreadCreator__)(void *security, size_t stack, RawThreadRoutine start,
                                 void *arg, dword flags, dword *id);
ThreadCreator__ SetThreadCreator__(ThreadCreator__ creator);

} // namespace Qel
