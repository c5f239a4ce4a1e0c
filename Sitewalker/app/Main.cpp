// The program: the initialisers of the packages it uses, the Windows entry point and the
// GUI main function, which switches request tracing on and runs one walker window.
#include <Sitewalker/Sitewalker.h>

namespace Qel {

namespace {

struct SitewalkerInit {
	SitewalkerInit() {
		RegisterPNGRaster();
		InitRichImageTypes();
		InitPainterHooks();
		InitWindowCore();
		InitWidgetLibrary();
	}
} sSitewalkerInit;

void GuiMain() {
	Sitewalker::TraceToLog();
	Sitewalker walker;
	walker.Run();
}

} // namespace

} // namespace Qel

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
	using namespace Qel;
	InitAppEnvironment();
	InitWindowSystem(instance);
	RunAppMain(GuiMain);
	CloseAllTopCtrls();
	ShutdownWindowSystem();
	ExitAppEnvironment();
	return GetExitCode();
}
