// Dragging the thumb of a 100,000-line view: each step moves the thumb a pixel, sets the
// position, scrolls or repaints the view and paints the window, against a plain Win32 window
// with the system's scroll bar doing the same (SetScrollInfo, ScrollWindowEx, UpdateWindow)
// in the same run. Needs a display (make bench runs under Xvfb).
#include <Widgets/Widgets.h>

#include "Timing.h"

#include <stdio.h>

using namespace Qel;

namespace {

const int LINE = 16, LINES = 100000, STEPS = 300, SIZE = 400;

COLORREF LineRgb(int n)
{
	return RGB(n * 37 % 200 + 40, n * 91 % 200 + 40, n / 500 % 200 + 40);
}

struct LinesView : TopWindow {
	ScrollBars  sb;
	ScrollerInt scroller;

	LinesView()
	{
		PlaceRect(Rect(20, 20, 20 + SIZE, 20 + SIZE));
		SetCentring(0);
		AppendFrame(sb);
		sb.scrollCallback = [this] {
			scroller.Scroll(*this, Rect(0, 0, ViewSize().cx, ViewSize().cy), sb.y.GetPosition(), LINE);
		};
		sb.y.SetTotalSize(LINES);
	}
	void ArrangeChildren() override
	{
		TopWindow::ArrangeChildren();
		sb.SetPage(ViewSize().cx, ViewSize().cy / LINE);
	}
	void PaintView(Draw& w) override
	{
		Size sz = ViewSize();
		int first = sb.y.GetPosition();
		for(int i = 0; i * LINE < sz.cy; i++) {
			COLORREF c = LineRgb(first + i);
			w.FillRect(0, i * LINE, sz.cx, LINE, Color(GetRValue(c), GetGValue(c), GetBValue(c)));
		}
	}
};

// The peer: the same view in a plain window with the system's vertical scroll bar.
int sPeerPos;

LRESULT CALLBACK PeerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
	if(msg == WM_PAINT) {
		PAINTSTRUCT ps;
		HDC dc = BeginPaint(hwnd, &ps);
		RECT rc;
		GetClientRect(hwnd, &rc);
		for(int i = ps.rcPaint.top / LINE; i * LINE < ps.rcPaint.bottom; i++) {
			HBRUSH b = CreateSolidBrush(LineRgb(sPeerPos + i));
			RECT r = {0, i * LINE, rc.right, (i + 1) * LINE};
			FillRect(dc, &r, b);
			DeleteObject(b);
		}
		EndPaint(hwnd, &ps);
		return 0;
	}
	return DefWindowProcA(hwnd, msg, wp, lp);
}

HWND OpenPeer()
{
	WNDCLASSA c = {};
	c.lpfnWndProc = PeerProc;
	c.hInstance = GetModuleHandleA(nullptr);
	c.lpszClassName = "QelScrollPeer";
	c.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);
	RegisterClassA(&c);
	HWND h = CreateWindowExA(0, "QelScrollPeer", "", WS_POPUP | WS_VISIBLE | WS_VSCROLL,
	                         500, 20, SIZE, SIZE, nullptr, nullptr, c.hInstance, nullptr);
	RECT rc;
	GetClientRect(h, &rc);
	SCROLLINFO si = {sizeof(si), SIF_ALL, 0, LINES - 1, UINT(rc.bottom / LINE), 0, 0};
	SetScrollInfo(h, SB_VERT, &si, TRUE);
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
	LinesView w;
	w.OpenUnowned();
	HWND peer = OpenPeer();
	if(!w.GetNativeWindow() || !peer) {
		printf("scroll-bar drag: no window could be opened (a display is needed)\n");
		return 0;
	}
	Settle();
	ScrollBar& bar = w.sb.y;
	int track = bar.TrackLength() - bar.GetThumbSize();
	int top = bar.TrackRect().top;
	RECT rc;
	GetClientRect(peer, &rc);
	int peerPage = rc.bottom / LINE;
	int steps = 0;
	double ours, theirs;
	QelBench::MeasurePair(
	    [&] {
		    bar.LeftPress(Point(8, top + bar.GetThumbPos() + 1), 0);
		    int from = bar.GetThumbPos();
		    for(int k = 1; k <= STEPS; k++) {
			    bar.DragThumb(Point(8, top + (from + k) % track + 1));
			    w.FlushPaint();
		    }
		    bar.LeftRelease(Point(8, 0), 0);
		    steps += STEPS;
	    },
	    [&] {
		    for(int k = 1; k <= STEPS; k++) {
			    // The thumb a pixel further: the position it stands for, as the bar maps it.
			    int pos = int(int64(k % track) * (LINES - peerPage) / track);
			    int dy = (sPeerPos - pos) * LINE;
			    sPeerPos = pos;
			    SCROLLINFO si = {sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
			    SetScrollInfo(peer, SB_VERT, &si, TRUE);
			    ScrollWindowEx(peer, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
			    UpdateWindow(peer);
		    }
	    },
	    ours, theirs, 5);
	printf("scroll-bar drag repaint of a 100,000-line view: %.1f us per step; %.2fx the Win32 "
	       "scroll bar with ScrollWindowEx (%.1f us per step)\n",
	       ours / STEPS * 1e6, theirs / ours, theirs / STEPS * 1e6);
	DestroyWindow(peer);
	w.CloseWindow();
	return 0;
}
