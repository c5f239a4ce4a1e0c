// The table control against Wine's ListView in report mode, both in open windows of the
// same size in this program: appending 100,000 rows of two texts (and painting once), and
// paging down from row 50,000 with a repaint after each key. Then the row at a y
// position over a million rows of mixed heights, in nanoseconds per call.
#include <Widgets/Widgets.h>
#include "Timing.h"

#include <commctrl.h>
#include <stdio.h>

#include <random>

using namespace Qel;
using QelBench::MeasurePair;
using QelBench::Now;

namespace {

static int ROWS = 100000;
const int PAGES = 30;

char *RowText(int i, char *buf) {
	sprintf(buf, "http://host%d.example/page/%d.html", i % 977, i);
	return buf;
}

struct Ours {
	TopWindow w;
	ArrayCtrl table;

	Ours() {
		w.PlaceRect(Rect(40, 40, 640, 440));
		w.AppendChild(table);
		table.PlaceRect(Rect(0, 0, 600, 400));
		table.AppendColumn("Number", 1);
		table.AppendColumn("URL", 3);
		w.OpenUnowned();
		w.FlushPaint();
	}
	void Fill() {
		table.RemoveAllRows();
		char buf[80];
		for (int i = 0; i < ROWS; i++)
			table.AppendRow2(i, RowText(i, buf));
		w.FlushPaint();
	}
	void Page() {
		for (int i = 0; i < PAGES; i++) {
			table.KeyInput(K_PAGEDOWN, 1);
			w.FlushPaint();
		}
	}
};

struct Peer {
	HWND top = nullptr, list = nullptr;

	Peer() {
		WNDCLASSA wc = {};
		wc.lpfnWndProc = DefWindowProcA;
		wc.hInstance = GetModuleHandleA(nullptr);
		wc.lpszClassName = "ArrayBenchPeer";
		RegisterClassA(&wc);
		top = CreateWindowExA(0, "ArrayBenchPeer", "peer", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 660, 40,
		                      620, 440, nullptr, nullptr, wc.hInstance, nullptr);
		list = CreateWindowExA(0, WC_LISTVIEWA, "", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS,
		                       0, 0, 600, 400, top, nullptr, wc.hInstance, nullptr);
		SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT);
		const char *names[] = {"Number", "URL"};
		for (int c = 0; c < 2; c++) {
			LVCOLUMNA col = {};
			col.mask = LVCF_TEXT | LVCF_WIDTH;
			col.cx = c ? 450 : 150;
			col.pszText = (char *)names[c];
			SendMessageA(list, LVM_INSERTCOLUMNA, c, (LPARAM)&col);
		}
		UpdateWindow(top);
	}
	~Peer() { DestroyWindow(top); }
	// Its best case: without redrawing while the rows go in (visible, Wine's ListView takes
	// about 15 ms a row here, as each insert reaches the X server), then one repaint.
	void Fill() {
		SendMessageA(list, WM_SETREDRAW, FALSE, 0);
		SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
		char buf[80], num[16];
		for (int i = 0; i < ROWS; i++) {
			LVITEMA item = {};
			item.mask = LVIF_TEXT;
			item.iItem = i;
			sprintf(num, "%d", i);
			item.pszText = num;
			int at = (int)SendMessageA(list, LVM_INSERTITEMA, 0, (LPARAM)&item);
			item.iSubItem = 1;
			item.pszText = RowText(i, buf);
			SendMessageA(list, LVM_SETITEMTEXTA, at, (LPARAM)&item);
		}
		SendMessageA(list, WM_SETREDRAW, TRUE, 0);
		InvalidateRect(list, nullptr, TRUE);
		UpdateWindow(list);
	}
	// The first PageDown moves the focus to the foot of the page; every further one scrolls.
	void Page() {
		for (int i = 0; i < PAGES; i++) {
			SendMessageA(list, WM_KEYDOWN, VK_NEXT, 0);
			UpdateWindow(list);
		}
	}
	void PlaceCursor(int row) {
		LVITEMA item = {};
		item.stateMask = item.state = LVIS_FOCUSED | LVIS_SELECTED;
		SendMessageA(list, LVM_SETITEMSTATE, row, (LPARAM)&item);
		SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
		SetFocus(list);
		UpdateWindow(list);
	}
};

void Pump() {
	for (int i = 0; i < 20; i++)
		ProcessEvents();
}

double RowAtYNanoseconds() {
	ArrayCtrl t;
	t.AppendColumn("A");
	t.SetVirtualCount(1000000);
	std::mt19937 rnd(11);
	for (int r = 0; r < 1000000; r += 1 + int(rnd() % 7))
		t.SetRowHeight(r, 4 + int(rnd() % 40));
	int64 total = t.TotalRowsHeight();
	const int N = 1000000;
	std::vector<int64> ys(N);
	for (int64& y : ys)
		y = int64(rnd() % uint32_t(total));
	int64 sum = 0;
	double s = QelBench::Measure([&] {
		for (int64 y : ys)
			sum += t.RowAtY(y);
	});
	if (sum == 42)
		printf(" ");
	return s * 1e9 / N;
}

} // namespace

// An argument sets the number of rows appended.
int main(int argc, char **argv) {
	if (argc > 1)
		ROWS = atoi(argv[1]);
	InitWindowSystem(GetModuleHandleA(nullptr));
	INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
	InitCommonControlsEx(&icc);
	{
		Ours ours;
		Peer peer;
		Pump();
		double a, b;
		MeasurePair([&] { ours.Fill(); }, [&] { peer.Fill(); }, a, b, 3);
		printf("Appending %d rows: %.2f x the time of ListView (%.0f ms against %.0f ms)\n", ROWS,
		       a / b, a * 1e3, b * 1e3);
		ours.table.SetCursor(50000);
		peer.PlaceCursor(50000);
		ours.table.ForceFocus();
		Pump();
		MeasurePair([&] { ours.Page(); }, [&] { peer.Page(); }, a, b, 5);
		printf("Paging down from row 50000 with a repaint: %.2f x the time of ListView "
		       "(%.1f ms against %.1f ms a key)\n",
		       a / b, a * 1e3 / PAGES, b * 1e3 / PAGES);
	}
	printf("RowAtY over 1000000 rows of mixed heights: %.0f ns a call\n", RowAtYNanoseconds());
	ShutdownWindowSystem();
	return 0;
}
