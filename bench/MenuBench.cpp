// Opening a 30-item pop-up menu: the menu built from its builder, placed, shown and painted,
// against Wine's own TrackPopupMenu with the same 30 items in the same run (menu made with
// AppendMenu, shown until the menu loop first goes idle). The opening animation is off, as
// the system menus have none here. Needs a display (make bench runs under Xvfb).
#include <Widgets/Widgets.h>

#include "Timing.h"

#include <stdio.h>

using namespace Qel;

namespace {

const int ITEMS = 30, ROUNDS = 15;

void Items(Bar& bar)
{
	for(int i = 0; i < ITEMS; i++) {
		char text[32];
		snprintf(text, sizeof(text), "Command number %d", i + 1);
		Bar::Item& item = bar.AddItem(text, [] {});
		if(i % 5 == 0)
			item.SetAccelKey(K_CTRL | K_VIRTUAL | ('A' + i / 5));
	}
}

// The peer: the owner window learns from WM_ENTERIDLE that the shown menu waits for input.
double sIdleAt;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
	if(msg == WM_ENTERIDLE && wp == MSGF_MENU) {
		if(!sIdleAt)
			sIdleAt = QelBench::Now();
		EndMenu();
		return 0;
	}
	return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND OpenOwner()
{
	WNDCLASSA c = {};
	c.lpfnWndProc = OwnerProc;
	c.hInstance = GetModuleHandleA(nullptr);
	c.lpszClassName = "QelMenuOwner";
	c.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
	RegisterClassA(&c);
	HWND h = CreateWindowExA(0, "QelMenuOwner", "", WS_POPUP | WS_VISIBLE, 600, 20, 200, 200, nullptr,
	                         nullptr, c.hInstance, nullptr);
	UpdateWindow(h);
	return h;
}

double PeerOpen(HWND owner)
{
	double t = QelBench::Now();
	HMENU m = CreatePopupMenu();
	for(int i = 0; i < ITEMS; i++) {
		char text[64];
		if(i % 5 == 0)
			snprintf(text, sizeof(text), "Command number %d\tCtrl+%c", i + 1, 'A' + i / 5);
		else
			snprintf(text, sizeof(text), "Command number %d", i + 1);
		AppendMenuA(m, MF_STRING, i + 1, text);
	}
	sIdleAt = 0;
	TrackPopupMenu(m, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD, 620, 40, 0, owner, nullptr);
	DestroyMenu(m);
	return sIdleAt ? sIdleAt - t : 1e9;
}

double OurOpen(Ctrl& owner)
{
	double t = QelBench::Now();
	MenuBar menu;
	menu.SetMenu(Items);
	menu.OpenPopup(&owner, Point(120, 40));
	menu.FlushPaint();
	double e = QelBench::Now() - t;
	menu.CloseMenuChain();
	return e;
}

void Settle()
{
	for(int i = 0; i < 10; i++) {
		ProcessEvents();
		Sleep(5);
	}
}

} // namespace

int main()
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	SetPopupAnimationKind(0);
	TopWindow w;
	w.PlaceRect(Rect(20, 20, 420, 420));
	w.OpenUnowned();
	HWND owner = OpenOwner();
	if(!w.GetNativeWindow() || !owner) {
		printf("pop-up menu: no window could be opened (a display is needed)\n");
		return 0;
	}
	Settle();
	OurOpen(w);
	PeerOpen(owner);
	double ours = 1e9, theirs = 1e9;
	for(int i = 0; i < ROUNDS; i++) {
		Settle();
		ours = std::min(ours, OurOpen(w));
		Settle();
		theirs = std::min(theirs, PeerOpen(owner));
	}
	printf("opening a %d-item pop-up menu (built, placed, shown, painted): %.2f ms; %.2fx Wine's "
	       "TrackPopupMenu (%.2f ms)\n",
	       ITEMS, ours * 1e3, theirs / ours, theirs * 1e3);
	DestroyWindow(owner);
	return 0;
}
