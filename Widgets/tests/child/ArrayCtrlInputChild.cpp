// A window holding a table of 1,000 rows that real input reaches: ArrayCtrlInputTest.sh
// drives it with xdotool and compares the cursor moves this program logs. It writes
// "<dir>/geometry.sh" (screen positions of rows, the page step) and "<dir>/ready" when it
// waits for input. When the window closes it puts a small table on the clipboard, writes
// the same table as CSV to "<dir>/table.csv" and the log to "<dir>/calls.txt", then answers
// the clipboard's readers until "<dir>/done" appears.
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir, sLog;

static void Note(const std::string& s) {
	if (!sLog.empty())
		sLog += ' ';
	sLog += s;
}

static bool Exists(const std::string& name) {
	FILE *f = fopen((sDir + "\\" + name).c_str(), "rb");
	if (f)
		fclose(f);
	return f;
}

// Cells that need quoting, a Null number, a bool and an empty text.
static void FillExportTable(ArrayCtrl& t) {
	t.AppendColumn("Name");
	t.AppendColumn("Count");
	t.AppendColumn("Flag");
	t.AppendRow3("a\"b", 5, true);
	t.AppendRow3("x;y", Value(INT_NULL), false);
	t.AppendRow3("", 2.5, true);
	t.AppendRow3("two\r\nlines", -7, Value());
}

static std::string Std(const String& s) { return std::string(s.Begin(), s.GetLength()); }

static void WriteFile(const std::string& name, const std::string& text) {
	if (FILE *f = fopen((sDir + "\\" + name).c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
	}
}

struct MainWindow : TopWindow {
	ArrayCtrl *table = nullptr;

	bool KeyInput(dword key, int count) override {
		if (key == (K_VIRTUAL | VK_F5)) { // what the pointer shows: the pop-up over a clipped cell or none
			Note(std::string("popup:") + (table->IsInfoPopupOpen() ? "1" : "0"));
			return true;
		}
		if (key == K_ESCAPE) {
			EndLoop(IDOK);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

int main(int argc, char **argv) {
	if (argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	::SetDoubleClickTime(2000);
	Qel::SetDoubleClickTime(2000);
	{
		MainWindow w;
		ArrayCtrl table;
		w.PlaceRect(Rect(100, 100, 500, 400));
		w.SetCaption("Table");
		w.AppendChild(table);
		table.PlaceRect(Rect(0, 0, 400, 300));
		table.AppendColumn("Number", 1).SortDefault();
		table.AppendColumn("Text", 2);
		for (int i = 0; i < 1000; i++)
			table.AppendRow2(i, ("Row " + std::to_string(i)).c_str());
		table.StoreCell(4, 1, "Row 4, with a text far too long for its column, which the "
		                      "pop-up shows in full while the pointer rests on it");
		w.table = &table;
		table.OnCursorChange = [&] { Note("cursor:" + std::to_string(table.GetCursor())); };
		table.OnLeftDouble = [&] { Note("double:" + std::to_string(table.GetCursor())); };
		w.OpenUnowned();
		table.ForceFocus();
		for (int i = 0; i < 50; i++)
			ProcessEvents();
		w.FlushPaint();
		Rect v = table.ScreenViewRect();
		Rect frame = table.ScreenRect();
		int u = table.GetDefaultRowHeight() + 1;
		auto n = [](int x) { return std::to_string(x); };
		// The lower track of the scroll bar: between the thumb (at the top) and the down arrow.
		std::string g = "x=" + n(v.left + 20) + " top=" + n(v.top) + " step=" + n(u) +
		                " half=" + n(u / 2) + " page=" + n(std::max(table.ViewSize().cy - u, u) / u) +
		                " line=" + n(table.GetDefaultRowHeight()) + " vh=" + n(table.ViewSize().cy) +
		                " barx=" + n(v.right + 8) + " bary=" + n(frame.bottom - 40);
		Rect hr = table.GetHeader().ScreenRect();
		g += " divx=" + n(hr.left + table.GetHeader().TabPixelWidth(0)) + " hy=" + n((hr.top + hr.bottom) / 2) +
		     " tabx=" + n(hr.left + 20) + " col1x=" + n(v.left + table.GetHeader().TabPixelWidth(0) + 30) +
		     " widths='" + Std(table.GetColumnWidthsText()) + "'\n";
		WriteFile("geometry.sh", g);
		WriteFile("ready", "ready");
		static int id;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(60000, [h] { if (h) h->EndLoop(-1); }, &id);
		EventLoop(&w);
		Note("scroll:" + std::to_string(table.GetScroll()));
		Note("first:" + Std(table.GetStoredCell(0, 0).ToString()));
		Note("widths:" + Std(table.GetColumnWidthsText()));

		ArrayCtrl e;
		FillExportTable(e);
		e.CopyToClipboard();
		String csv = e.AsCsv(false, ';');
		WriteFile("table.csv", std::string(csv.Begin(), csv.GetLength()));
		WriteFile("calls.txt", sLog + "\n");
		for (int i = 0; i < 4000 && !Exists("done"); i++) {
			ProcessEvents();
			Sleep(5);
		}
	}
	ShutdownWindowSystem();
	return 0;
}
