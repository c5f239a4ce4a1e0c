// A program whose first use of the clipboard is on a framework thread that then ends, before
// the window system starts: a call handed to the GUI thread afterwards must still run.
// Exits with 0 when it did, 2 when it did not within ten seconds.
#include <WindowCore/WindowCore.h>

#include <atomic>

using namespace Qel;

int main()
{
	Thread early;
	early.Run([] { ReadClipboardWideText(); });
	early.Wait();
	InitWindowSystem(GetModuleHandleA(nullptr));
	std::atomic<bool> ran{false};
	Thread worker;
	worker.Run([&] { CallOnGuiThread([&] { ran = true; }); });
	for(dword start = GetTickCount(); !ran && GetTickCount() - start < 10000;) {
		ProcessEvents();
		::Sleep(1);
	}
	if(!ran)
		return 2;
	worker.Wait();
	return 0;
}
