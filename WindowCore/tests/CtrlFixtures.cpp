#include "CtrlFixtures.h"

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

OpenWindow::OpenWindow(const char *name, Qel::Rect r) : LogCtrl(name)
{
	EnsureWindowSystem();
	PlaceRect(r);
	OpenPopupOverWindow(nullptr, false, false);
	PumpMessages();
}

OpenWindow::~OpenWindow()
{
	CloseWindow();
	PumpMessages();
}

} // namespace QelTest
