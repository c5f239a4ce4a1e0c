// Typing at the end of a 10,000-character line, per keystroke with the repaint: the edit field
// in a window of its own against Wine's EDIT control fed the same WM_CHAR messages in the same
// program. The figure is a speed ratio, above 1 when ours is faster. Needs a display.
#include <Widgets/Widgets.h>
#include "Timing.h"

#include <stdio.h>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

const int LENGTH = 10000;
const int KEYS = 200;

String Line()
{
	String s;
	for(int i = 0; i < LENGTH; i++)
		s.Cat("abcdefghij klmnopqrstuvwxyz"[i % 27]);
	return s;
}

} // namespace

int main()
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	String line = Line();

	TopWindow window;
	EditField field;
	window.PlaceRect(Rect(50, 50, 450, 90));
	window << field.AnchorHorzStretch(0, 0).AnchorTop(0, 24);
	window.OpenUnowned();
	field.ForceFocus();
	HWND ours = window.GetNativeWindow();

	HWND parent = CreateWindowExW(0, L"STATIC", L"peer", WS_POPUP | WS_VISIBLE, 50, 150, 400, 40,
	                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
	HWND edit = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL,
	                            0, 0, 400, 24, parent, nullptr, GetModuleHandleA(nullptr), nullptr);
	SendMessageW(edit, WM_SETFONT, (WPARAM)GetCachedHFont(field.GetFont(), 0), 0);
	SendMessageW(edit, EM_SETLIMITTEXT, 0x7FFFFFFE, 0);
	WString wline = line.ToWString();
	SetForegroundWindow(ours);
	ProcessEvents();
	field.ForceFocus();

	auto oursRun = [&] {
		field.ReplaceText(wline);
		field.MoveCursor(field.GetLength(), false);
		UpdateWindow(ours);
		for(int i = 0; i < KEYS; i++) {
			SendMessageW(ours, WM_CHAR, 'x', 1);
			UpdateWindow(ours);
		}
	};
	auto peerRun = [&] {
		SetWindowTextW(edit, wline.Begin());
		SendMessageW(edit, EM_SETSEL, LENGTH, LENGTH);
		UpdateWindow(edit);
		for(int i = 0; i < KEYS; i++) {
			SendMessageW(edit, WM_CHAR, 'x', 1);
			UpdateWindow(edit);
		}
	};
	double a, b;
	MeasurePair(oursRun, peerRun, a, b, 5);
	bool same = field.GetLength() == (int)SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
	printf("typing at the end of a %d-character line, per key with repaint: %.1f us, EDIT %.1f us, "
	       "ratio %.2f (goal 1)%s\n", LENGTH, 1e6 * a / KEYS, 1e6 * b / KEYS, b / a,
	       same ? "" : " [texts differ]");
	if(!same)
		printf("ours %d, EDIT %d characters\n", field.GetLength(), (int)SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
	DestroyWindow(parent);
	window.CloseNativeWindow();
	ShutdownWindowSystem();
	return 0;
}
