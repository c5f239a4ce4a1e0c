/*
 * Backs the window tests with one shared call log, a single window system start, and blocking work
 * run on a second thread while the caller pumps.
 */
#include "CtrlFixtures.h"
#include "Fixtures.h"

#include <atomic>

namespace QelTest {

CallLog& Calls()
{
	static CallLog log;
	return log;
}

void EnsureWindowSystem()
{
	static bool started = [] {
		Qel::InitWindowSystem(GetModuleHandleA(nullptr));
		return true;
	}();
	(void)started;
}

void PumpMessages()
{
	Qel::ProcessEvents();
}

void Pumping(const Qel::Function<void()>& fn)
{
	std::atomic<bool> done = false;
	Qel::Thread t;
	t.Run([&] {
		fn();
		done = true;
	});
	while(!done) {
		Qel::ProcessEvents();
		// Setting done posts no message, so the 5 ms timeout lets the loop notice it.
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	Qel::ProcessEvents();
}

int ShellPumping(PeerFolder& folder, const Qel::String& script, Qel::String *output)
{
	int code = -1;
	Pumping([&] { code = folder.Shell(script, output); });
	return code;
}

OpenWindow::OpenWindow(const char *name, Qel::Rect r) : LogCtrl(name)
{
	EnsureWindowSystem();
	PlaceRect(r);
	OpenPopupOverWindow(nullptr, false, false);
	PumpMessages();
}

OpenWindow::~OpenWindow()
{
	// Closed here, while the LogCtrl part that logs the notifications still exists.
	CloseWindow();
	PumpMessages();
}

} // namespace QelTest
