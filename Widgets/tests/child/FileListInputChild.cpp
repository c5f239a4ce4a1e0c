// A window with a file list, reached by real input: file-list-input-test.sh clicks entries,
// waits for the rename editor, types a name and jumps by letters with xdotool. It writes
// "<dir>/geo.sh" (screen centres of the entries) once shown, logs each rename, and on F6 the
// current entry and whether the editor is open; Escape (with no editor open) ends it and
// writes the log to "<dir>/calls.txt".
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir, sLog;

static void Note(const std::string& s)
{
	if(!sLog.empty())
		sLog += ' ';
	sLog += s;
}

static void WriteFile(const std::string& name, const std::string& text)
{
	if(FILE *f = fopen((sDir + "\\" + name).c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
	}
}

struct MainWindow : TopWindow {
	FileList list;

	bool KeyInput(dword key, int count) override {
		switch(key) {
		case K_F1 + 5:
			Note("current:" + std::string(list.GetCurrentName().Begin()) + (list.IsEdit() ? "/editing" : ""));
			return true;
		case K_ESCAPE:
			EndLoop(IDOK);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

int main(int argc, char **argv)
{
	if(argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	{
		MainWindow w;
		FileList& list = w.list;
		w.PlaceRect(Rect(100, 100, 460, 300));
		w.SetCaption("Files");
		w.AppendChild(list);
		list.PlaceRect(Rect(0, 0, 360, 200));
		list.SetColumns(2);
		list.Renaming().AccelKeys();
		Image folder = NativePathSmallIcon("C:\\windows", true);
		Image text = NativePathSmallIcon("x.txt");
		list.Add("..", folder, StdFont(), StyleText(), true);
		list.Add("Projects", folder, StdFont(), StyleText(), true);
		list.Add("notes.txt", text, StdFont(), StyleText(), false, 120, Time(), Color(128, 0, 0));
		list.Add("budget.2026.ods", text, StdFont(), StyleText(), false, 4000, Time(), Color(128, 0, 0));
		list.Add("picture.png", text, StdFont(), StyleText(), false, 300000, Time(), Color(128, 0, 0));
		list.Add("program.exe", text, StdFont(), StyleText(), false, 9000, Time(), Color(128, 0, 0));
		list.WhenRename = [](const String& from, const String& to) {
			Note("rename:" + std::string(from.Begin()) + "->" + std::string(to.Begin()));
		};
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		w.FlushPaint();
		w.ForceFocus();
		list.TakeFocus();
		std::string g;
		Rect v = list.ScreenViewRect();
		for(int i = 0; i < list.GetCount(); i++) {
			Rect r = list.GetItemRect(i);
			g += "x" + std::to_string(i) + "=" + std::to_string(v.left + r.left + 40) + " y" + std::to_string(i) + "=" +
			     std::to_string(v.top + (r.top + r.bottom) / 2) + "\n";
		}
		WriteFile("geo.sh", g);
		static int id;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(60000, [h] { if(h) h->EndLoop(-1); }, &id);
		EventLoop(&w);
		WriteFile("calls.txt", sLog + "\n");
	}
	ShutdownWindowSystem();
	return 0;
}
