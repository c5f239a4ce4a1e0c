// A window with a sortable table and a clipped item with a display pop-up, reached by real
// input: header-input-test.sh drags a divider and a tab, clicks the header and hovers over
// the item with xdotool, and compares what this program logs. On F5 it writes "<dir>/geoN.sh"
// (screen positions of the header's tabs and dividers, and of the item), on F6 it logs the
// rows, the header's widths, order and arrows, on F7 whether the pop-up is open; Escape ends
// it and writes the log to "<dir>/calls.txt".
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir, sLog;
static int sGeometry;

static void Note(const std::string &s) {
	if (!sLog.empty())
		sLog += ' ';
	sLog += s;
}

static void WriteFile(const std::string &name, const std::string &text) {
	if (FILE *f = fopen((sDir + "\\" + name).c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
	}
}

// A strip under the table whose one item is too narrow for its text.
struct ItemStrip : Ctrl {
	DisplayPopup popup;
	Rect item = Rect(10, 4, 60, 22);
	String text = "A name far too long for its cell";

	void PaintView(Draw &w) override {
		Size sz = ViewSize();
		w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
		StdDisplay().Paint(w, item, text, StyleText(), StylePaper(), 0);
	}
	void PointerMove(Point p, dword) override {
		if (p.x >= item.left && p.x < item.right && p.y >= item.top && p.y < item.bottom)
			popup.ShowItem(this, item, text, &StdDisplay(), StyleText(), StylePaper(), 0, 0);
		else
			popup.Dismiss();
	}
};

struct MainWindow : TopWindow {
	ArrayCtrl *table = nullptr;
	ItemStrip *strip = nullptr;

	void Geometry() {
		HeaderCtrl &h = table->GetHeader();
		Rect v = h.ScreenViewRect();
		std::string g = "hy=" + std::to_string((v.top + v.bottom) / 2);
		for (int i = 0; i < h.GetCount(); i++) {
			Rect r = h.GetTabRect(i);
			g += " c" + std::to_string(i) + "=" + std::to_string(v.left + (r.left + r.right) / 2);
			g += " d" + std::to_string(i) + "=" + std::to_string(v.left + r.right);
		}
		g += " hx=" + std::to_string(v.left);
		Rect s = strip->ScreenViewRect();
		g += " px=" + std::to_string(s.left + 30) + " py=" + std::to_string(s.top + 12) + "\n";
		WriteFile("geo" + std::to_string(sGeometry++) + ".sh", g);
	}
	void State() {
		HeaderCtrl &h = table->GetHeader();
		std::string s = "rows:";
		for (int r = 0; r < table->RowCount(); r++)
			s += (r ? "," : "") + std::string(table->GetStoredCell(r, 0).ToString().Begin());
		s += " tabs:";
		for (int i = 0; i < h.GetCount(); i++) {
			const HeaderCtrl::Column &c = h[i];
			s += (i ? "," : "") + std::to_string(c.GetIndex()) + "/" + std::to_string(h.TabPixelWidth(i));
			int64 id = c.GetLabelRecord().rightImage.GetSerialId();
			if (id && id == CtrlImg::SortDown().GetSerialId())
				s += "/down";
			if (id && id == CtrlImg::SortUp().GetSerialId())
				s += "/up";
		}
		Note(s);
	}
	bool KeyInput(dword key, int count) override {
		switch (key) {
		case K_F1 + 4: Geometry(); return true;
		case K_F1 + 5: State(); return true;
		case K_F1 + 6: Note(std::string("popup:") + (strip->popup.IsOpen() ? "open" : "closed")); return true;
		case K_ESCAPE: EndLoop(IDOK); return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

int main(int argc, char **argv) {
	if (argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		MainWindow w;
		ArrayCtrl table;
		ItemStrip strip;
		w.table = &table;
		w.strip = &strip;
		w.PlaceRect(Rect(100, 100, 500, 430));
		w.SetCaption("Header");
		w.AppendChild(table);
		w.AppendChild(strip);
		table.PlaceRect(Rect(0, 0, 400, 300));
		strip.PlaceRect(Rect(0, 300, 400, 330));
		table.AppendColumn("Name", 1);
		table.AppendColumn("Size", 1);
		table.AppendColumn("Kind", 2);
		const char *names[] = {"pear", "apple", "fig", "kiwi"};
		const int sizes[] = {3, 1, 4, 2};
		const char *kinds[] = {"b", "a", "b", "a"};
		for (int i = 0; i < 4; i++)
			table.AppendRow3(names[i], sizes[i], kinds[i]);
		table.MakeAllColumnsSortable();
		table.GetHeader().AllowMoving();
		w.OpenUnowned();
		for (int i = 0; i < 50; i++)
			ProcessEvents();
		w.FlushPaint();
		w.ForceFocus();
		w.Geometry();
		WriteFile("ready", "ready");
		static int id;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(60000, [h] { if (h) h->EndLoop(-1); }, &id);
		EventLoop(&w);
		WriteFile("calls.txt", sLog + "\n");
	}
	ShutdownWindowSystem();
	return 0;
}
