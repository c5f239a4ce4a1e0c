// The program: the initialisers of the packages it uses, the Windows entry point and the
// GUI main function, which switches request tracing on and runs one walker window.
#include <Sitewalker/Sitewalker.h>

namespace Qel {

// Tracing writes every request head and answer header; the log keeps one older copy
// beside it when it reaches this size.
INI_INT(Sitewalker_LogSizeLimit, 10485760, "The size at which the walker's log is rotated");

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
	LogFile& log = GetLogFile();
	log.options |= LOG_ROTATE(1);
	log.sizeLimit = Sitewalker_LogSizeLimit;
	HttpRequest::SetTrace(true);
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
