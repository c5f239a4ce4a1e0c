// The GUI lock levels and cross-thread calls: a call is queued as a 1 ms timed call that the
// GUI thread runs at its next timer tick; the caller waits on a semaphore holding no lock.
#include <WindowCore/WindowCore.h>

#include <exception>

namespace Qel {

namespace {

struct CallBox {
	Semaphore          sem;
	Function<void()>   cb;
	std::exception_ptr failure;
};

// The call runs inside the timer message, where no exception may pass: what it throws goes
// back to the waiting caller, which is released in any case.
void RunCallBox(CallBox *box)
{
	try {
		box->cb();
	}
	catch(...) {
		box->failure = std::current_exception();
	}
	box->sem.Release();
}

struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

} // namespace

void EnterGuiLockLevels(int levels)
{
	if(levels <= 0)
		return;
	int level = GetGuiLockLevel();
	if(level == 0)
		GetGuiMutex().Enter();
	SetGuiLockLevel(level + levels);
}

int LeaveGuiLockFully()
{
	int level = GetGuiLockLevel();
	if(level > 0) {
		SetGuiLockLevel(0);
		GetGuiMutex().Leave();
	}
	return level;
}

bool TryEnterGuiLock()
{
	if(GetGuiLockLevel() != 0 || !GetGuiMutex().TryEnter())
		return false;
	SetGuiLockLevel(1);
	return true;
}

int GuiLockLevel()
{
	return GetGuiLockLevel();
}

bool HoldsGuiLockOrMain()
{
	return IsMainThread() || GetGuiLockLevel() > 0;
}

void CallOnGuiThread(const Function<void()>& cb)
{
	if(IsMainThread()) {
		cb();
		return;
	}
	CallBox box;
	box.cb = cb;
	SetTimedCall(1, [&box] { RunCallBox(&box); });
	WakeGuiThread();
	int level = LeaveGuiLockFully();
	box.sem.Wait();
	EnterGuiLockLevels(level);
	if(box.failure)
		std::rethrow_exception(box.failure);
}

bool HandedToGuiThread(const Function<void()>& cb)
{
	if(IsMainThread())
		return false;
	CallOnGuiThread(cb);
	return true;
}

void ShutdownThreadsWithEvents()
{
	BeginThreadShutdown();
	while(GetRunningThreadCount() > 0) {
		ProcessEvents();
		::Sleep(0);
	}
	EndThreadShutdown();
}

} // namespace Qel
