// A window with a tool bar, a status bar with a size grip and a progress run, reached by real
// input: ToolBarInputTest.sh hovers over and clicks the tool buttons, resizes the window by the
// grip and cancels a progress window with xdotool, and compares what this program logs. On F5
// it writes "<dir>/geoN.sh" (screen positions of the buttons, the grip and the window), on F6
// it logs the tip shown, on F7 it runs 100 ms of work, on F8 work that lasts until cancelled
// on a worker thread (writing "<dir>/progress.sh" with the Cancel button once the window is
// up); Escape ends it and writes the log to "<dir>/calls.txt".
#include <Widgets/Widgets.h>

#include <atomic>
#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir, sLog;
static int sGeometry;

static void Note(const std::string& s)
{
	if(!sLog.empty())
		sLog += ' ';
	sLog += s;
}

static void WriteFile(const std::string& name, const std::string& text)
{
	std::string tmp = sDir + "\\" + name + ".tmp";
	if(FILE *f = fopen(tmp.c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
		MoveFileExA(tmp.c_str(), (sDir + "\\" + name).c_str(), MOVEFILE_REPLACE_EXISTING);
	}
}

static std::string Centre(const char *name, const Rect& r)
{
	return std::string(" ") + name + "x=" + std::to_string((r.left + r.right) / 2) + " " + name + "y=" +
	       std::to_string((r.top + r.bottom) / 2);
}

struct MainWindow : TopWindow {
	ToolBar   tools;
	StatusBar status;
	bool      bold = false;

	void Tools(Bar& bar)
	{
		bar.AddToolItem(CtrlImg::open(), [this] { Note("click:open"); status.Temporary(Value("Opening"), 5000); })
		   .SetTipText("Open a file");
		bar.AddToolItem(CtrlImg::save(), [this] { Note("click:save"); })
		   .SetTipText("Save the file").SetAccelKey(K_CTRL | K_VIRTUAL | 'S');
		bar.AddSeparator();
		bar.AddToolItem(CtrlImg::print(), [this] { bold = !bold; Note(bold ? "check:on" : "check:off"); tools.PostFill([this](Bar& b) { Tools(b); }); })
		   .SetTipText("Print").SetCheckMark(bold);
	}
	void Geometry()
	{
		std::string g;
		for(int i = 0; i < tools.GetButtonCount(); i++)
			g += Centre(("b" + std::to_string(i)).c_str(), tools.GetButton(i).ScreenRect());
		Rect gr = status.GetGrip().ScreenRect();
		g += " gx=" + std::to_string(gr.right - 3) + " gy=" + std::to_string(gr.bottom - 3);
		Rect w = ScreenRect();
		g += " ww=" + std::to_string(w.right - w.left) + " wh=" + std::to_string(w.bottom - w.top);
		Rect s = status.ScreenRect();
		g += " sh=" + std::to_string(s.bottom - s.top) + " sb=" + std::to_string(w.bottom - s.bottom) + "\n";
		WriteFile("geo" + std::to_string(sGeometry++) + ".sh", g.substr(1));
	}
	void ShortWork()
	{
		Progress p(this, "Item %d", 100);
		bool opened = false;
		for(int i = 0; i < 100; i++) {
			p.SetPos(i);
			opened |= p.IsWindowOpen();
			Sleep(1);
		}
		Note(opened ? "short:window" : "short:none");
	}
	void LongWork()
	{
		Progress p(this, "Step %d", 0);
		std::atomic<bool> done{false};
		std::atomic<int>  steps{0};
		Thread worker;
		worker.Run([&] {
			while(!p.StepCanceled() && steps < 100000) {
				steps++;
				Sleep(1);
			}
			done = true;
		});
		int start = GetElapsedTicks(0), opened = -1;
		while(!done) {
			p.Canceled();
			if(opened < 0 && p.IsWindowOpen()) {
				opened = GetElapsedTicks(start);
				p.FlushPaint();
				WriteFile("progress.sh", Centre("c", p.stop.ScreenRect()).substr(1) + "\n");
			}
			Sleep(5);
		}
		worker.Wait();
		Note(std::string("progress:") + (opened >= 250 ? "late" : opened < 0 ? "never" : "early"));
		Note(std::string("worker:") + (p.IsCanceled() && steps < 100000 ? "cancelled" : "ran-out"));
	}
	bool KeyInput(dword key, int count) override
	{
		switch(key) {
		case K_F1 + 4: Geometry(); return true;
		case K_F1 + 5: {
			ToolTip& t = SharedToolTip();
			Note("tip:" + std::string(t.IsWindowOpen() ? t.GetText().Begin() : "none"));
			return true;
		}
		case K_F1 + 6: ShortWork(); return true;
		case K_F1 + 7: LongWork(); return true;
		case K_ESCAPE: EndLoop(IDOK); return true;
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
		w.SetCaption("Tools");
		w.AllowResize();
		w.PlaceRect(Rect(100, 100, 500, 360));
		w.AppendFrame(w.tools);
		w.AppendFrame(w.status);
		w.tools.Fill([&w](Bar& b) { w.Tools(b); });
		w.status.Set(0, Value("Ready to work"), 200);
		w.status.Set(1, Value("Second field"), 2147483647);
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		w.FlushPaint();
		w.ForceFocus();
		w.Geometry();
		WriteFile("ready", "ready");
		static int id;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(120000, [h] { if(h) h->EndLoop(-1); }, &id);
		EventLoop(&w);
		WriteFile("calls.txt", sLog + "\n");
	}
	ShutdownWindowSystem();
	return 0;
}
