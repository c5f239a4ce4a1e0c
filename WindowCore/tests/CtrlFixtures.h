// Ctrls that write their virtual calls into one shared log, a frame of fixed thickness, an
// open window for the tests that need one, and message pumping while other programs act.
#pragma once

#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

#include <string>

namespace QelTest {

// The shared log: entries "name:Call" joined by blanks.
struct CallLog {
	std::string text;
	bool        on = true;

	void Add(const std::string& s) {
		if(!on)
			return;
		if(!text.empty())
			text += ' ';
		text += s;
	}
	std::string Take() { std::string s = text; text.clear(); return s; }
};

CallLog& Calls();

class LogCtrl : public Qel::Ctrl {
public:
	explicit LogCtrl(const char *name = "c") : name(name) {}
	// Unlinked here, while the name the notifications print still lives.
	~LogCtrl() override {
		bool on = Calls().on;
		Calls().on = false;
		Detach();
		while(FirstChild())
			RemoveChild(*FirstChild());
		Calls().on = on;
	}

	std::string name;
	Qel::Value  value;
	bool        takesKeys = false;
	int         paints = 0;

	void Note(const std::string& what) { if(Calls().on) Calls().Add(name + ":" + what); }

	void  PutValue(const Qel::Value& v) override      { value = v; }
	Qel::Value FetchValue() const override            { return value; }
	void  PaintView(Qel::Draw& w) override            { paints++; Note("Paint"); }
	void  LeftPress(Qel::Point, Qel::dword) override  { Note("LeftPress"); }
	void  LeftRelease(Qel::Point, Qel::dword) override { Note("LeftRelease"); }
	void  RightPress(Qel::Point, Qel::dword) override { Note("RightPress"); }
	void  MiddlePress(Qel::Point, Qel::dword) override { Note("MiddlePress"); }
	void  LeftDragStart(Qel::Point, Qel::dword) override { Note("LeftDrag"); }
	void  PointerEnter(Qel::Point, Qel::dword) override { Note("Enter"); }
	void  PointerLeave() override                     { Note("Leave"); }
	bool  KeyInput(Qel::dword key, int) override {
		if(!takesKeys)
			return false;
		Calls().Add(name + ":Key" + std::to_string(key));
		return true;
	}
	void  FocusGained() override                      { Note("FocusGained"); }
	void  FocusLost() override                        { Note("FocusLost"); }
	void  WindowActivated() override                  { Note("Activated"); }
	void  WindowDeactivated() override                { Note("Deactivated"); }
	void  WindowDeactivatedBy(Qel::Ctrl *) override   { Note("DeactivatedBy"); }
	void  ChildInserted(Qel::Ctrl *c) override        { if(Calls().on) Note("ChildInserted(" + NameOf(c) + ")"); Ctrl::ChildInserted(c); }
	void  ChildDetached(Qel::Ctrl *c) override        { if(Calls().on) Note("ChildDetached(" + NameOf(c) + ")"); Ctrl::ChildDetached(c); }

	static std::string NameOf(Qel::Ctrl *c) {
		LogCtrl *l = dynamic_cast<LogCtrl *>(c);
		return l ? l->name : "?";
	}
	void  ChildFocusGained() override                 { Note("ChildFocusGained"); Ctrl::ChildFocusGained(); }
	void  ChildFocusLost() override                   { Note("ChildFocusLost"); Ctrl::ChildFocusLost(); }
	void  ParentChanged() override                    { Note("ParentChanged"); }
	void  ArrangeChildren() override                  { Note("Arrange"); }
	void  StateChanged(int reason) override           { Calls().Add(name + ":State" + std::to_string(reason)); }
	Qel::String Description() const override          { return description; }

	Qel::String description;
};

// A frame that takes the same thickness from every edge.
class BorderFrame : public Qel::CtrlFrame {
public:
	explicit BorderFrame(int n = 1) : n(n) {}

	int  n;
	int  added = 0, removed = 0;

	void FrameLayout(Qel::Rect& r) override { r = Qel::Rect(r.left + n, r.top + n, r.right - n, r.bottom - n); }
	void FrameAddSize(Qel::Size& sz) override { sz.cx += 2 * n; sz.cy += 2 * n; }
	void FrameAdd(Qel::Ctrl&) override { added++; }
	void FrameRemove() override { removed++; }
};

// Starts the window system once for the whole test program.
void EnsureWindowSystem();
// Hands out every message waiting for this thread.
void PumpMessages();

class PeerFolder;
// Runs fn on a framework thread while this one answers window messages: X clients and other
// programs reach the windows (input, the clipboard owner's promised formats) through them.
void Pumping(const Qel::Function<void()>& fn);
// A shell script in the folder run that way (xdotool, xclip); its exit code.
int  ShellPumping(PeerFolder& folder, const Qel::String& script, Qel::String *output = nullptr);

// A top-level ctrl with an open popup window at (x, y, cx, cy) of the screen.
class OpenWindow : public LogCtrl {
public:
	OpenWindow(const char *name, Qel::Rect r);
	~OpenWindow() override;
};

} // namespace QelTest
