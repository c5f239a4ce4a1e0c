// A window with child ctrls that real input reaches: the test script (input-test.sh) drives
// it with xdotool through the X server, and this program writes the virtual calls it saw.
// Each phase writes "<dir>/ready<N>" when its window waits for input; the log goes to
// "<dir>/calls.txt". The directory comes as the first argument (a Windows path).
#include <WindowCore/WindowCore.h>

#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir;
static std::string sLog;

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

struct Spy : Ctrl {
	explicit Spy(const char *name) : name(name) {}
	std::string name;
	bool        clickable = false; // a release runs the action, as a push button's does
	bool        hover = false;     // notes the pointer's enter and leave; "<dir>/left" at a leave

	void LeftPress(Point, dword) override        { Note(name + ":LeftPress"); }
	void LeftDoubleClick(Point, dword k) override { Note(name + ":LeftDouble" + (k & K_MOUSEDOUBLE ? "+" : "")); }
	void LeftTripleClick(Point, dword k) override { Note(name + ":LeftTriple" + (k & K_MOUSETRIPLE ? "+" : "")); }
	void LeftRelease(Point, dword) override {
		Note(name + ":LeftRelease");
		if(clickable)
			RunAction();
	}
	void LeftDragStart(Point p, dword) override  { Note(name + ":LeftDrag"); }
	void RightPress(Point, dword) override       { Note(name + ":RightPress"); }
	void FocusGained() override                  { Note(name + ":FocusGained"); }
	void PointerEnter(Point, dword) override {
		if(hover)
			Note(name + ":Enter");
	}
	void PointerLeave() override {
		if(hover) {
			Note(name + ":Leave");
			WriteFile("left", "left");
		}
	}
	bool KeyInput(dword key, int) override {
		if(key & (K_VIRTUAL | K_KEYUP) || key == K_TAB)
			return false;
		Note(name + ":Char(" + std::string(1, char(key)) + ")");
		return true;
	}
	void PaintView(Draw& w) override { w.FillRect(0, 0, ViewSize().cx, ViewSize().cy, Color::FromRaw(0xC0C0C0)); }
};

struct MainWindow : TopWindow {
	bool KeyInput(dword key, int count) override {
		if(key == K_ESCAPE) {
			Note("window:Escape");
			EndLoop(IDOK);
			return true;
		}
		return TopWindow::KeyInput(key, count);
	}
};

// Ends the run should the script never come: the log then lacks what was missing.
static void Guard(TopWindow& w)
{
	static int id;
	KillTimedCalls(&id);
	PteHandle<Ctrl> h(&w);
	SetTimedCall(60000, [h] { if(h) h->EndLoop(-1); }, &id);
}

static void WaitShown(TopWindow& w, const char *ready)
{
	for(int i = 0; i < 50; i++)
		ProcessEvents();
	w.FlushPaint();
	WriteFile(ready, "ready");
}

int main(int argc, char **argv)
{
	if(argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	// Generous click timing: the clicks come from another process.
	::SetDoubleClickTime(2000);
	Qel::SetDoubleClickTime(2000);

	{
		MainWindow w;
		Spy button("button"), edit("edit"), other("other"), hover("hover");
		w.PlaceRect(Rect(100, 100, 500, 400));
		w.SetCaption("Input");
		w.AppendChild(button);
		w.AppendChild(edit);
		w.AppendChild(other);
		w.AppendChild(hover);
		button.PlaceRect(Rect(20, 20, 120, 50));
		edit.PlaceRect(Rect(20, 80, 220, 110));
		other.PlaceRect(Rect(20, 140, 220, 170));
		hover.PlaceRect(Rect(250, 20, 350, 50));
		hover.hover = true;
		button.SetWantsFocus(false);
		w.SetInitialFocus(edit);
		w.OpenUnowned();
		edit.ForceFocus();
		Guard(w);
		WaitShown(w, "ready1");
		EventLoop(&w);
	}
	for(int phase = 2; phase <= 3; phase++) {
		TopWindow d;
		Spy ok("ok"), cancel("cancel");
		d.PlaceRect(Rect(150, 150, 450, 250));
		d.AppendChild(ok);
		d.AppendChild(cancel);
		ok.PlaceRect(Rect(20, 20, 100, 50));
		cancel.PlaceRect(Rect(120, 20, 200, 50));
		d.SetAcceptButton(ok, IDOK);
		d.SetRejectButton(cancel, IDCANCEL);
		ok.clickable = cancel.clickable = true;
		d.OpenUnowned();
		Guard(d);
		WaitShown(d, ("ready" + std::to_string(phase)).c_str());
		int code = d.RunModal();
		Note("modal:" + std::to_string(code));
	}
	ShutdownWindowSystem();
	WriteFile("calls.txt", sLog + "\n");
	return 0;
}
