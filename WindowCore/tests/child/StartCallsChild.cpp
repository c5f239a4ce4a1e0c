// Calls handed to the GUI thread around the window system's start: workers make their calls
// before, while and after the main thread starts the window system (the delays come from the
// seed on the command line), and the main thread then runs the event loop's wait and pass.
// With "no-top-level" after the seed, a hook refuses every top-level window of the timer
// window's class, as a desktop does on which no window can be made. Every call must run once,
// on the main thread. Exits with 0 when they did, 2 when calls were still waiting after twenty
// seconds (with their count on standard output), 3 when a call ran elsewhere or twice.
#include <WindowCore/WindowCore.h>

#include <atomic>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

using namespace Qel;

static LRESULT CALLBACK RefuseTopLevelTimerWindow(int code, WPARAM wParam, LPARAM lParam)
{
	if(code == HCBT_CREATEWND) {
		char name[16] = {};
		GetClassNameA((HWND)wParam, name, sizeof(name));
		if(strcmp(name, "QEL-TIMER") == 0 && !((CBT_CREATEWNDA *)lParam)->lpcs->hwndParent)
			return 1;
	}
	return CallNextHookEx(nullptr, code, wParam, lParam);
}

int main(int argc, char **argv)
{
	dword seed = argc > 1 ? (dword)atoi(argv[1]) : 1;
	if(argc > 2 && strcmp(argv[2], "no-top-level") == 0)
		SetWindowsHookExA(WH_CBT, RefuseTopLevelTimerWindow, nullptr, GetCurrentThreadId());
	auto next = [&] {
		seed = seed * 1664525u + 1013904223u;
		return (int)(seed >> 16);
	};
	const int WORKERS = 6, CALLS = 3;
	dword gui = GetCurrentThreadId();
	std::atomic<int> ranOnGui{0}, ranElsewhere{0}, done{0};
	Thread t[WORKERS];
	for(int k = 0; k < WORKERS; k++) {
		int delay = next() % 25;
		t[k].Run([&, delay] {
			if(delay)
				::Sleep(delay);
			for(int i = 0; i < CALLS; i++)
				CallOnGuiThread([&] { (GetCurrentThreadId() == gui ? ranOnGui : ranElsewhere)++; });
			done++;
		});
	}
	::Sleep(next() % 15);
	InitWindowSystem(GetModuleHandleA(nullptr));
	for(dword start = GetTickCount(); done < WORKERS && GetTickCount() - start < 20000;) {
		WaitForEvents(1000);
		ProcessEvents();
	}
	if(done < WORKERS) {
		printf("%d of %d calls ran, %d workers waiting\n", ranOnGui + ranElsewhere, WORKERS * CALLS,
		       WORKERS - done);
		fflush(stdout);
		TerminateProcess(GetCurrentProcess(), 2);
	}
	for(Thread& w : t)
		w.Wait();
	return ranOnGui == WORKERS * CALLS && ranElsewhere == 0 ? 0 : 3;
}
