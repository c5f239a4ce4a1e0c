// A window with drop-down date and time fields reached by real input: DropDateTimeTest.sh
// opens their pop-ups with xdotool, picks days, drags the clock's minute hand, cancels with
// Escape and with a click outside. Every 50 ms this program writes "<dir>/state.sh": the
// screen positions the script aims at (drop buttons, the cell of the day to pick, the clock's
// minute hand, a minute tick and the outer face), where the open pop-up lies, and the fields'
// values and the focus. The script ends it by closing its window ("<dir>/quit"). Given
// "prompt" after the folder it runs the date prompt instead and writes its answer to
// "<dir>/prompt.txt".
#include <Widgets/Widgets.h>

#include <stdio.h>
#include <string>

using namespace Qel;

static std::string sDir;

static std::string Num(int v) { return std::to_string(v); }

static void WriteState(const std::string& text)
{
	std::string tmp = sDir + "\\state.tmp", name = sDir + "\\state.sh";
	if(FILE *f = fopen(tmp.c_str(), "wb")) {
		fwrite(text.data(), 1, text.size(), f);
		fclose(f);
		MoveFileExA(tmp.c_str(), name.c_str(), MOVEFILE_REPLACE_EXISTING);
	}
}

static std::string Centre(const char *name, const Rect& r)
{
	return std::string(name) + "x=" + Num((r.left + r.right) / 2) + " " + name + "y=" + Num((r.top + r.bottom) / 2) + "\n";
}

// The screen rectangle of the cell that holds day in the shown month.
static Rect DayCell(Calendar& cal, int day)
{
	int days[6][7];
	cal.FillDays(days);
	Rect v = cal.ScreenViewRect();
	for(int r = 0; r < 6; r++)
		for(int c = 0; c < 7; c++)
			if(days[r][c] == day) {
				Rect q = cal.CellRect(c, r);
				return Rect(v.left + q.left, v.top + q.top, v.left + q.right, v.top + q.bottom);
			}
	return Rect(0, 0, 0, 0);
}

template <class F>
static std::string FieldState(const char *name, F& f, bool withClock)
{
	std::string s;
	int x, cx;
	f.drop.SubButtonSpan(0, x, cx);
	Rect e = f.ScreenRect();
	s += Centre((std::string(name) + "Drop").c_str(), Rect(e.left + x, e.top, e.left + x + cx, e.bottom));
	s += Centre((std::string(name) + "Field").c_str(), e);
	s += std::string(name) + "Value='" + f.GetText().ToString().Begin() + "'\n";
	bool open = f.popup.IsWindowOpen();
	s += std::string(name) + "Open=" + (open ? "1" : "0") + "\n";
	if(open) {
		Rect p = f.popup.ScreenRect();
		s += std::string(name) + "Place=" + (p.top >= e.bottom ? "below" : p.bottom <= e.top ? "above" : "over") + "\n";
		s += std::string(name) + "Left=" + (p.left == e.left ? "aligned" : "moved") + "\n";
		s += Centre((std::string(name) + "Day").c_str(), DayCell(f.popup.calendar, withClock ? 12 : 17));
		if(withClock) {
			Clock& c = f.popup.clock;
			Rect v = c.ScreenViewRect();
			Pointf a, b;
			c.GetHand(1, a, b);
			Point grab(v.left + int(a.x + (b.x - a.x) * 0.97), v.top + int(a.y + (b.y - a.y) * 0.97));
			s += Centre("minute", Rect(grab.x, grab.y, grab.x, grab.y));
			Pointf ctr = c.GetCentre();
			double r = 0.95 * c.GetRadius();
			for(int t : {35, 40}) { // ticks on the way (anticlockwise from 30 minutes: over 35, to 40)
				double ang = t * M_PI / 30;
				int tx = v.left + int(lround(ctr.x + sin(ang) * r)), ty = v.top + int(lround(ctr.y - cos(ang) * r));
				s += Centre(("tick" + Num(t)).c_str(), Rect(tx, ty, tx, ty));
			}
			int ox = v.left + int(ctr.x + 0.75 * c.GetRadius()), oy = v.top + int(ctr.y + 0.75 * c.GetRadius());
			s += Centre("outer", Rect(ox, oy, ox, oy));
		}
	}
	return s;
}

struct MainWindow : TopWindow {
	DropDate date;
	DropTime time;
	DropDate low;
	StaticText note;

	MainWindow() {
		PlaceRect(Rect(100, 60, 700, 1010));
		SetCaption("Dates");
		date.PlaceRect(Rect(20, 20, 220, 42));
		time.PlaceRect(Rect(20, 60, 220, 82));
		low.PlaceRect(Rect(20, 900, 220, 922));
		note.PlaceRect(Rect(300, 400, 580, 420));
		note.SetText("empty space for a click outside");
		*this << date << time << low << note;
		date.SetDate(2027, 3, 10);
		time.SetTime(2027, 3, 10, 14, 25, 36);
		low.SetDate(2027, 6, 1);
	}
	void Report() {
		std::string s = FieldState("date", date, false) + FieldState("time", time, true) + FieldState("low", low, false);
		Ctrl *f = date.HasFocus() ? (Ctrl *)&date : time.HasFocus() ? (Ctrl *)&time : low.HasFocus() ? (Ctrl *)&low : nullptr;
		s += std::string("focus=") + (f == &date ? "date" : f == &time ? "time" : f == &low ? "low" : "none") + "\n";
		Rect n = note.ScreenRect();
		s += Centre("empty", n);
		WriteState(s);
		if(GetFileAttributesA((sDir + "\\quit").c_str()) != INVALID_FILE_ATTRIBUTES)
			EndLoop(IDOK);
	}
};

// The date field of the open prompt, if any.
static DropDate *FindDropDate(Ctrl *c)
{
	if(DropDate *d = dynamic_cast<DropDate *>(c))
		return d;
	for(Ctrl *q = c->FirstChild(); q; q = q->NextSibling())
		if(DropDate *d = FindDropDate(q))
			return d;
	return nullptr;
}

static void RunPrompt()
{
	static int id;
	SetTimedCall(-50, [] {
		for(Ctrl *c : GetTopCtrls())
			if(DropDate *d = FindDropDate(c)) {
				WriteState(FieldState("prompt", *d, false));
				return;
			}
	}, &id);
	Date d(2027, 3, 10);
	bool ok = ValueEntryPromptDate(d, "Trailscout", "Since", Date(2027, 1, 1), Date(2027, 12, 31));
	KillTimedCalls(&id);
	std::string answer = ok ? "1 " + std::string(DateToText(d).Begin()) : "0";
	if(FILE *f = fopen((sDir + "\\prompt.txt").c_str(), "wb")) {
		fwrite(answer.data(), 1, answer.size(), f);
		fclose(f);
	}
}

int main(int argc, char **argv) {
	if(argc < 2)
		return 2;
	sDir = argv[1];
	InitWindowSystem(GetModuleHandleA(nullptr));
	if(argc > 2 && std::string(argv[2]) == "prompt")
		RunPrompt();
	else {
		MainWindow w;
		w.OpenUnowned();
		for(int i = 0; i < 50; i++)
			ProcessEvents();
		w.date.ForceFocus();
		static int id, limit;
		PteHandle<Ctrl> h(&w);
		SetTimedCall(-50, [&w] { w.Report(); }, &id);
		SetTimedCall(90000, [h] { if(h) h->EndLoop(-1); }, &limit);
		EventLoop(&w);
		KillTimedCalls(&id);
	}
	ShutdownWindowSystem();
	return 0;
}
