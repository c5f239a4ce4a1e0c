// Repainting a tool bar of 40 buttons: the bar invalidated and painted at once, against the
// system's tool bar control (comctl32's ToolbarWindow32 with 40 buttons of the same 16 x 16
// bitmap) repainted with InvalidateRect and UpdateWindow in the same run. Needs a display
// (make bench runs under Xvfb).
#include <Widgets/Widgets.h>

#include <commctrl.h>

#include "Timing.h"

#include <stdio.h>

using namespace Qel;

namespace {

const int BUTTONS = 40, PAINTS = 200;

Image ButtonImage(int i)
{
	ImageBuffer b(16, 16);
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 16; x++) {
			bool on = (x - 8) * (x - 8) + (y - 8) * (y - 8) < 40;
			b[y][x] = on ? RGBA{200, 90, byte(40 + i * 5), 255} : RGBA{0, 0, 0, 0}; // b, g, r, a
		}
	return Image(b);
}

struct BarWindow : TopWindow {
	ToolBar bar;
	Vector<Image> images;

	BarWindow()
	{
		for(int i = 0; i < BUTTONS; i++)
			images.Add(ButtonImage(i));
		PlaceRect(Rect(20, 20, 20 + BUTTONS * 24 + 20, 80));
		SetCentring(0);
		AppendFrame(bar);
		bar.Fill([this](Bar& b) {
			for(int i = 0; i < BUTTONS; i++) {
				b.AddToolItem(images[i], [] {}).SetTipText("Button");
				if(i % 8 == 7)
					b.AddSeparator();
			}
		});
	}
};

// The peer: the system tool bar in a plain window, its 40 buttons drawn from one bitmap strip.
HWND OpenPeer(HWND& toolbar)
{
	INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
	InitCommonControlsEx(&icc);
	WNDCLASSA c = {};
	c.lpfnWndProc = DefWindowProcA;
	c.hInstance = GetModuleHandleA(nullptr);
	c.lpszClassName = "QelToolBarPeer";
	c.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
	RegisterClassA(&c);
	HWND h = CreateWindowExA(0, "QelToolBarPeer", "", WS_POPUP | WS_VISIBLE, 20, 120,
	                         BUTTONS * 24 + 20, 60, nullptr, nullptr, c.hInstance, nullptr);
	toolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS,
	                          0, 0, 0, 0, h, nullptr, c.hInstance, nullptr);
	SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
	// One strip of 40 images of 16 x 16 pixels, the same circles.
	HDC screen = GetDC(nullptr);
	HBITMAP strip = CreateCompatibleBitmap(screen, 16 * BUTTONS, 16);
	HDC dc = CreateCompatibleDC(screen);
	HGDIOBJ old = SelectObject(dc, strip);
	RECT all = {0, 0, 16 * BUTTONS, 16};
	FillRect(dc, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
	for(int i = 0; i < BUTTONS; i++) {
		HBRUSH br = CreateSolidBrush(RGB(40 + i * 5, 90, 200));
		HGDIOBJ ob = SelectObject(dc, br);
		Ellipse(dc, i * 16 + 2, 2, i * 16 + 14, 14);
		SelectObject(dc, ob);
		DeleteObject(br);
	}
	SelectObject(dc, old);
	DeleteDC(dc);
	ReleaseDC(nullptr, screen);
	TBADDBITMAP ab = {nullptr, (UINT_PTR)strip};
	SendMessageA(toolbar, TB_SETBITMAPSIZE, 0, MAKELONG(16, 16));
	SendMessageA(toolbar, TB_ADDBITMAP, BUTTONS, (LPARAM)&ab);
	Vector<TBBUTTON> buttons;
	for(int i = 0; i < BUTTONS; i++) {
		TBBUTTON b = {};
		b.iBitmap = i;
		b.idCommand = 100 + i;
		b.fsState = TBSTATE_ENABLED;
		b.fsStyle = TBSTYLE_BUTTON;
		buttons.Add(b);
		if(i % 8 == 7) {
			TBBUTTON s = {};
			s.fsStyle = TBSTYLE_SEP;
			buttons.Add(s);
		}
	}
	SendMessageA(toolbar, TB_ADDBUTTONSA, buttons.GetCount(), (LPARAM)buttons.begin());
	SendMessageA(toolbar, TB_AUTOSIZE, 0, 0);
	UpdateWindow(h);
	return h;
}

void Settle()
{
	for(int i = 0; i < 20; i++) {
		ProcessEvents();
		Sleep(5);
	}
}

} // namespace

int main()
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	BarWindow w;
	w.OpenUnowned();
	HWND toolbar = nullptr;
	HWND peer = OpenPeer(toolbar);
	if(!w.GetNativeWindow() || !peer || !toolbar) {
		printf("tool bar repaint: no window could be opened (a display is needed)\n");
		return 0;
	}
	Settle();
	double ours, theirs;
	QelBench::MeasurePair(
	    [&] {
		    for(int k = 0; k < PAINTS; k++) {
			    w.bar.Invalidate();
			    w.FlushPaint();
		    }
	    },
	    [&] {
		    for(int k = 0; k < PAINTS; k++) {
			    InvalidateRect(toolbar, nullptr, TRUE);
			    UpdateWindow(toolbar);
		    }
	    },
	    ours, theirs, 5);
	printf("tool bar repaint of %d buttons: %.3f ms per paint; %.2fx the comctl32 tool bar "
	       "(%.3f ms per paint)\n",
	       BUTTONS, ours / PAINTS * 1e3, theirs / ours, theirs / PAINTS * 1e3);
	DestroyWindow(peer);
	w.CloseWindow();
	return 0;
}
