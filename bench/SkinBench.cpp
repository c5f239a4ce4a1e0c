// The skin application at start-up: the host skin's visual-style branch (Wine's default
// theme) and its classic branch (the theme library unloaded and not found again), each against
// the application of no skin at all (resetting and recomputing every skinnable value) in the
// same process. The first application is the start-up's; the best of later ones follows.
// Goal: under 50 ms for either branch.
#include <Widgets/Widgets.h>
#include "Timing.h"

#include <stdio.h>

using namespace Qel;
using QelBench::Now;

namespace {

double Apply(void (*skin)())
{
	double t = Now();
	SetSkin(skin);
	return Now() - t;
}

void Report(const char *branch)
{
	double first = Apply(HostPlatformSkin);
	double host = 1e9, none = 1e9;
	for(int i = 0; i < 10; i++) {
		host = std::min(host, Apply(HostPlatformSkin));
		none = std::min(none, Apply(nullptr));
	}
	printf("%s branch: start-up %.1f ms (goal 50 ms: %.2fx), again %.1f ms; no skin %.2f ms; "
	       "ratio to no skin %.1fx\n",
	       branch, first * 1e3, first * 1e3 / 50, host * 1e3, none * 1e3, host / none);
}

} // namespace

int main()
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	Report(UxTheme() ? "themed" : "classic");
	// The classic branch: the theme library gone, as with uxtheme disabled.
	ResetThemeCaches();
	BindUxTheme().Unload();
	BindUxTheme().library = "uxtheme-disabled.dll";
	Report(UxTheme() ? "themed (uxtheme still bound!)" : "classic");
	return 0;
}
