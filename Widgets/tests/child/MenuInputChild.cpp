// A window with a menu bar (File with a Recent sub-menu, Edit, Help), an edit field and a pad
// with a context menu, driven by real input from MenuInputTest.sh. Every 30 ms it writes
// "<dir>/state.sh": the chain of open menus, the focused item, the chosen commands, and the
// screen centres of the top items (tN) and of the items of each open menu level (mL_N).
// F12 ends it.
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <string>
#include <typeinfo>

using namespace Qel;

static std::string sDir, sLog;
// ColourMenu sets this while the context menu is filled, and RightPress clears it once the menu's
// run ends, so State can find the menu from its timed call in between.
static MenuBar *sPopup; // the context menu while it runs

static void Note(const std::string& s)
{
	// One space goes between entries: "new" and then "copy" give "new copy".
	sLog += (sLog.empty() ? "" : " ") + s;
}

// Writes a temporary file and moves it over the target, so that a script reading state.sh between
// two ticks finds a whole line, not a half-written one.
static void WriteFile(const std::string& name, const std::string& text)
{
	std::string tmp = sDir + "\\" + name + ".tmp";
	if(FILE *f = fopen(tmp.c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
		MoveFileExA(tmp.c_str(), (sDir + "\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING);
	}
}

// The leading space lets results be joined as they are: name "t0" with a rectangle of 100 to 150
// across and 20 to 44 down gives " t0x=125 t0y=32".
static std::string Centre(const std::string& name, Ctrl& c)
{
	Rect r = c.ScreenRect();
	return " " + name + "x=" + std::to_string((r.left + r.right) / 2) + " " + name + "y=" +
	       std::to_string((r.top + r.bottom) / 2);
}

static void RecentMenu(Bar& bar)
{
	bar.AddItem("&First", [] { Note("first"); });
	bar.AddItem("&Second", [] { Note("second"); });
}

static void FileMenu(Bar& bar)
{
	bar.AddItem("&New", [] { Note("new"); }).SetAccelKey(K_CTRL | K_VIRTUAL | 'N');
	bar.AddItem("&Open", [] { Note("open"); });
	bar.AddSeparator();
	bar.AddCascade("&Recent", RecentMenu);
	bar.AddItem("E&xit", [] { Note("exit"); });
}

static void EditMenu(Bar& bar)
{
	bar.AddItem(false, "&Undo", [] { Note("undo"); });
	bar.AddItem("&Copy", [] { Note("copy"); });
	bar.AddItem("&Paste", [] { Note("paste"); }).SetAccelKey(K_VIRTUAL | VK_F3);
}

static void HelpMenu(Bar& bar)
{
	bar.AddItem("&About", [] { Note("about"); });
}

static void MainMenu(Bar& bar)
{
	bar.AddCascade("&File", FileMenu);
	bar.AddCascade("&Edit", EditMenu);
	bar.AddCascade("&Help", HelpMenu);
}

static void ColourMenu(Bar& bar)
{
	sPopup = dynamic_cast<MenuBar *>(&bar);
	bar.AddItem("&Red", [] { Note("red"); });
	bar.AddItem("&Green", [] { Note("green"); });
	bar.AddItem("&Blue", [] { Note("blue"); });
}

struct Pad : Ctrl {
	Pad() { SetTransparent(false); SetWantsFocus(false); }
	void PaintView(Draw& w) override
	{
		Size sz = ViewSize();
		w.FillRect(0, 0, sz.cx, sz.cy, Color(220, 230, 240));
	}
	void RightPress(Point, dword) override
	{
		MenuBar::RunPopupMenu(this, ColourMenu);
		// Cleared at once, so that the next State does not follow a pointer to a menu that has
		// ended.
		sPopup = nullptr;
	}
};

struct MainWindow : TopWindow {
	MenuBar   bar;
	EditField edit;
	Pad       pad;

	bool KeyInput(dword key, int count) override
	{
		if(key == K_VIRTUAL + VK_F12) {
			EndLoop(IDOK);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}

	// The edit field and menu items are named exactly, a bar or pane itself is just "menu", and
	// anything else gives its type name, so that an unexpected focus shows up in the state file.
	std::string FocusName()
	{
		Ctrl *f = GetFocusCtrl();
		if(!f)
			return "none";
		if(f == &edit)
			return "edit";
		if(MenuItemBase *item = dynamic_cast<MenuItemBase *>(f))
			return item->GetText().Begin();
		if(dynamic_cast<MenuBar *>(f) || dynamic_cast<BarPane *>(f))
			return "menu";
		return typeid(*f).name();
	}

	void State()
	{
		std::string open, geo;
		BarPane& pane = bar.GetPane();
		int i = 0;
		// Every child of the pane takes a number, so N is the place among the children.
		for(Ctrl *q = pane.FirstChild(); q; q = q->NextSibling())
			geo += Centre("t" + std::to_string(i++), *q);
		// An open context menu goes before the bar's sub-menu. Both pointers may be null, which is
		// why the next test also checks m.
		MenuBar *m = sPopup && sPopup->IsWindowOpen() ? sPopup : bar.GetSubMenu();
		if(m == sPopup && m)
			open = "Popup";
		else if(m)
			open = dynamic_cast<MenuItemBase *>(bar.GetSubMenuItem())->GetText().Begin();
		// Walks down one open menu per round. With Recent open under File, File's items become
		// m1_0, m1_1 and so on, Recent's become m2_0 and m2_1, and open holds both labels with a
		// space between.
		for(int level = 1; m && m->IsWindowOpen(); level++) {
			int n = 0;
			for(Ctrl *q = m->GetPane().FirstChild(); q; q = q->NextSibling())
				geo += Centre("m" + std::to_string(level) + "_" + std::to_string(n++), *q);
			MenuBar *sub = m->GetSubMenu();
			// The same test as the loop's condition, so a label is added only for a level whose
			// items are listed too.
			if(sub && sub->IsWindowOpen())
				open += std::string(" ") + dynamic_cast<MenuItemBase *>(m->GetSubMenuItem())->GetText().Begin();
			m = sub;
		}
		// The quotes keep the spaces in open and log inside one shell value.
		WriteFile("state.sh", "open=\"" + open + "\" focus=\"" + FocusName() + "\" log=\"" + sLog + "\"" +
		                      Centre("edit", edit) + Centre("pad", pad) + geo + "\n");
	}
};

int main(int argc, char **argv)
{
	if(argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		// The inner block destroys the window before ShutdownWindowSystem runs.
		MainWindow w;
		w.PlaceRect(Rect(100, 100, 500, 400));
		w.SetCaption("Menus");
		w.AppendFrame(w.bar);
		w.bar.SetMenu(MainMenu);
		w.AppendChild(w.edit);
		w.AppendChild(w.pad);
		w.edit.AnchorLeft(10, 200).AnchorTop(10, 24);
		w.pad.AnchorLeft(10, 300).AnchorTop(50, 150);
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		w.edit.ForceFocus();
		// Only the addresses matter: &id and &id + 1 are the keys of the two timed calls, and
		// neither is read through.
		static int id;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(-30, [h] { if(h) static_cast<MainWindow *>(h.Get())->State(); }, &id);
		// Ends the loop after two minutes if F12 never comes, so a failed script does not leave
		// the program running.
		SetTimedCall(120000, [h] { if(h) h->EndLoop(-1); }, &id + 1);
		EventLoop(&w);
		// Both calls are stopped before "done" is written, so state.sh no longer changes once that
		// file exists.
		KillTimedCalls(&id);
		KillTimedCalls(&id + 1);
		WriteFile("done", sLog + "\n");
	}
	ShutdownWindowSystem();
	return 0;
}
