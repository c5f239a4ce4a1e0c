// A program with the framework's entry sequence whose link line names the core library before
// the window core: the window system that sequence starts and ends must be the window core's.
// Exits with 0 when the window classes were there and the open window was closed at the end;
// with 2 when the classes were missing, 3 when the window stayed open.
#include <WindowCore/WindowCore.h>

using namespace Qel;

static TopWindow *sWindow;

static void GuiMain()
{
	sWindow->SetCentring(0);
	sWindow->PlaceRect(Rect(40, 40, 240, 140));
	sWindow->OpenUnowned();
}

int main()
{
	InitAppEnvironment();
	InitWindowSystem(GetModuleHandleA(nullptr));
	WNDCLASSA wc;
	if(!GetClassInfoA(GetModuleHandleA(nullptr), "QEL-CLASS-A", &wc))
		return 2;
	TopWindow w;
	sWindow = &w;
	RunAppMain(GuiMain);
	CloseAllTopCtrls();
	bool open = w.IsWindowOpen();
	ShutdownWindowSystem();
	ExitAppEnvironment();
	return open ? 3 : GetExitCode();
}
