// The clock: its style, the fields that show the time, the face and its hands, the hit test of
// the hands and the drag of a hand over the minute ticks with its carry into the next unit.
#include <Widgets/Widgets.h>

#include <cmath>

namespace Qel {

// Shows a time of day on a dial with hands and lets the user change it. The member time holds the
// value; the fields, bars, spins and a drag write into it and then call SyncSeconds, which derives
// secondsOfDay, refreshes the fields and asks for a repaint. PaintView places the hands from
// secondsOfDay and stores their end points, and the hit test reads those, so it answers for the
// face as last painted. PointerMove picks the hand, LeftPress grabs it, DragTo turns it and
// LeftRelease ends the drag.
static ClockStyle ClockStandard()
{
	ClockStyle s;
	s.headerInk = StyleHighlight();
	s.paper = StylePaper();
	s.textInk = StyleText();
	s.hotHandInk = StyleDarkGreen();
	s.hourHandInk = StyleDarkRed();
	s.minuteHandInk = StyleDarkBlue();
	s.secondHandInk = StyleBlack();
	s.font = StdFont();
	return s;
}

typedef SkinSetting<ClockStyle, ClockStandard> ClockSetting;

const ClockStyle& ClockStyle::Standard()          { return ClockSetting::Get(); }
void ClockStyle::SetStandard(const ClockStyle& s) { ClockSetting::Set(s); }

static bool ValidTime(const Time& t) { return !t.IsNull() && t.IsValid(); }

Clock::Clock() : style(&ClockStyle::Standard())
{
	*this << hourEdit << minuteEdit << hourBar << minuteBar << hourSpin << minuteSpin;
	time = CurrentTime();
	hourEdit.SetMinMax(0, 23);
	minuteEdit.SetMinMax(0, 59);
	UpdateFields();
	// An edit that holds no valid number leaves the time as it is.
	auto edited = [this](EditInt& e, byte& field) {
		Value v = e.FetchValue();
		if(!v.IsNull() && !v.IsError())
			field = (byte)v.GetInt();
		SyncSeconds();
	};
	hourEdit.SetAction([this, edited] { edited(hourEdit, time.hour); });
	minuteEdit.SetAction([this, edited] { edited(minuteEdit, time.minute); });
	// Integer division truncates: a bar at 50 gives hour 50 * 23 / 100 = 11, and UpdateFields then
	// puts the bar at 11 * 100 / 23 = 47.
	hourBar.SetAction([this] { time.hour = (byte)(hourBar.GetPos() * 23 / 100); SyncSeconds(); });
	minuteBar.SetAction([this] { time.minute = (byte)(minuteBar.GetPos() * 59 / 100); SyncSeconds(); });
	hourSpin.SetActions([this] { StepHour(-1); }, [this] { StepHour(1); });
	minuteSpin.SetActions([this] { StepMinute(-1); }, [this] { StepMinute(1); });
	hourSpin.SetTips(TranslateText("Previous hour"), TranslateText("Next hour"));
	minuteSpin.SetTips(TranslateText("Previous minute"), TranslateText("Next minute"));
	UseSkinImage();
	SetFrame(ThinInsetBorderFrame());
	SetBackPaint(1);
	PopUpSize();
	StateChanged(OPEN);
}

Clock& Clock::SetStyle(const ClockStyle& s)
{
	// Only the address is kept, so s must outlive the clock.
	style = &s;
	UseSkinImage();
	Invalidate();
	return *this;
}

void Clock::SetTime(const Time& t)
{
	time = ValidTime(t) ? t : CurrentTime();
	SyncSeconds();
}

void Clock::SetTime(int hour, int minute, int second)
{
	time.hour = (byte)hour;
	time.minute = (byte)minute;
	time.second = (byte)second;
	SyncSeconds();
}

void Clock::PutValue(const Value& v)
{
	SetTime(v.Is<Time>() || v.Is<Date>() ? v.GetTime() : Time());
}

void Clock::PrepareOpen()
{
	time = CurrentTime();
	SyncSeconds();
}

void Clock::SyncSeconds()
{
	// 13:05:10 gives 46800 + 300 + 10 = 47110. The hands follow this number, not time itself.
	secondsOfDay = time.hour * 3600 + time.minute * 60 + time.second;
	UpdateFields();
	Invalidate();
}

void Clock::UpdateFields()
{
	hourEdit.PutValue((int)time.hour);
	minuteEdit.PutValue((int)time.minute);
	minuteBar.SetPos(time.minute * 100 / 59);
	hourBar.SetPos(time.hour * 100 / 23);
	hourSpin.SetText(FormatOne("%.2d", (int)time.hour));
	minuteSpin.SetText(FormatOne("%.2d", (int)time.minute));
}

void Clock::StepHour(int delta)
{
	int h = time.hour;
	if(delta < 0)
		h = h == 0 ? 23 : h > 24 ? 0 : h - 1;
	else
		h = h >= 23 ? 0 : h + 1;
	time.hour = (byte)h;
	SyncSeconds();
}

void Clock::StepMinute(int delta)
{
	int m = time.minute;
	int h = time.hour;
	if(delta < 0) {
		if(m > 60) {
			m = 0;
			h = h >= 23 ? 0 : h + 1;
		}
		else if(m == 0) {
			// Stepping down from 00:00 gives 23:59; the date in time does not move with it.
			m = 59;
			h = h == 0 ? 23 : h - 1;
		}
		else
			m--;
	}
	else if(m >= 59) {
		m = 0;
		h = h >= 23 ? 0 : h + 1;
	}
	else
		m++;
	time.minute = (byte)m;
	time.hour = (byte)h;
	SyncSeconds();
}

bool Clock::KeyInput(dword key, int)
{
	if(key != K_TAB && key != K_SHIFT_TAB)
		return false;
	if(minuteEdit.HasFocus())
		hourEdit.ForceFocus();
	else if(hourEdit.HasFocus())
		minuteEdit.ForceFocus();
	else
		hourEdit.ForceFocus();
	return true;
}

Size Clock::PopUpSize()
{
	hourSpin.SetFont(style->font);
	minuteSpin.SetFont(style->font);
	Size w = MeasureString("W", style->font);
	titleHeight = w.cy + 4;
	if(style->font == StdFont())
		return Size(150, 157);
	// The size follows the shape of the letter: 15 high and 10 wide gives k = 1.5 and 225 x 235. A
	// zero width falls back to 1 instead of being divided by.
	double k = w.cx ? double(w.cy) / w.cx : 1;
	return Size(int(150 * k), int(157 * k));
}

void Clock::StateChanged(int reason)
{
	if(reason != OPEN)
		return;
	PopUpSize();
	for(FlatSpin *s : {&hourSpin, &minuteSpin}) {
		int w = s->PreferredWidth("00");
		s->AnchorHorzCenter(w, s == &hourSpin ? -w / 2 : w / 2).AnchorTop(0, titleHeight);
	}
	minuteBar.AnchorRight(0, 5).AnchorVertStretch(titleHeight, 0);
	hourBar.AnchorLeft(0, 5).AnchorVertStretch(titleHeight, 0);
}

// The face ----------------------------------------------------------------------------------

void Clock::ComputeFace()
{
	Size sz = ViewSize();
	viewSize = sz;
	// A 150 x 157 view with a title row of 20 gives rx = 68, ry = 65 and the centre (75, 88). The
	// smaller one becomes the radius, which keeps the dial round.
	int rx = (sz.cx - 14) / 2, ry = (sz.cy - titleHeight - 6) / 2;
	centre = Pointf(rx + 7, ry + titleHeight + 3);
	double r = std::min(rx, ry);
	radius = Pointf(r, r);
}

Pointf Clock::TickPoint(int i, double r) const
{
	double a = i * M_PI / 30;
	return Pointf(centre.x + sin(a) * r, centre.y - cos(a) * r);
}

void Clock::DrawTextCentred(Draw& w, Pointf p, const String& text, Font f, Color ink)
{
	Size sz = MeasureString(text, f);
	w.DrawString(int(p.x - sz.cx / 2.0), int(p.y - sz.cy / 2.0), text, f, ink);
}

void Clock::DrawImageCentred(Draw& w, Pointf p, const Image& img)
{
	Size sz = img.GetSize();
	w.DrawImage(int(p.x - sz.cx / 2.0), int(p.y - sz.cy / 2.0), img);
}

void Clock::DrawHand(int index, Draw& w, Pointf c, double turns, double k, int cut, int width,
                     Color ink, int r)
{
	double a = 2 * M_PI * turns;
	double s = sin(a), co = cos(a);
	// The tail reaches 17.5 * k pixels behind the centre whatever the radius. With k = 0.5, r = 65
	// and cut = 3 the tip is 31 pixels out.
	Pointf tail(c.x - s * 35 * k * 0.5, c.y + co * 35 * k * 0.5);
	Pointf tip(c.x + s * k * (r - cut), c.y - co * k * (r - cut));
	hands[index][0] = tail;
	hands[index][1] = tip;
	w.DrawLine(int(tail.x), int(tail.y), int(tip.x), int(tip.y), width,
	           hoverHand == index ? style->hotHandInk : ink);
}

void Clock::PaintView(Draw& w)
{
	ComputeFace();
	Size sz = viewSize;
	w.FillRect(0, 0, sz.cx, sz.cy, style->paper);
	w.DrawImage(0, 0, sz.cx, titleHeight, GetPopUpImage());
	w.PushClip(0, titleHeight, sz.cx, sz.cy - titleHeight);
	double r = radius.x;
	Font f = style->font;
	f.Height(std::clamp(f.GetHeight() * int(r) / LayoutZoomY(65), 6, 16));
	for(int i = 1; i <= 12; i++) {
		double a = i * M_PI / 6;
		Pointf p(centre.x + sin(a) * 0.8 * r, centre.y - cos(a) * 0.8 * r);
		f.Bold(i % 3 == 0);
		DrawTextCentred(w, p, IntToString(i), f, StyleText());
	}
	for(int j = 1; j <= 60; j++) {
		Image img = j == dragTick ? CtrlImg::BigDotH() : j % 5 == 0 ? CtrlImg::BigDot() : CtrlImg::SmallDot();
		DrawImageCentred(w, TickPoint(j, 0.95 * r), img);
	}
	int R = int(r);
	double s = double(secondsOfDay);
	// Turns count clockwise from the top: 03:00:00 is 10800 / 3600 / 12 = 0.25, pointing right.
	// Afternoon hours exceed 1, which sine and cosine wrap.
	DrawHand(0, w, centre, s / 3600 / 12, 0.5, 3, 5, style->hourHandInk, R);
	DrawHand(1, w, centre, s / 3600, 0.6, 3, 3, style->minuteHandInk, R);
	if(showSeconds)
		DrawHand(2, w, centre, s / 60, 0.75, 5, 2, style->secondHandInk, R);
	w.PopState();
}

// Hit test and drag -------------------------------------------------------------------------

bool Clock::IsNearSegment(Pointf a, Pointf b, Pointf p, double tolerance)
{
	double dx = b.x - a.x, dy = b.y - a.y;
	double len2 = dx * dx + dy * dy;
	if(len2 == 0)
		return false;
	// The cross product below measures the distance to an endless line; this box, 3 pixels wider
	// than the segment, cuts off the rest.
	if(p.x < std::min(a.x, b.x) - 3 || p.x > std::max(a.x, b.x) + 3 ||
	   p.y < std::min(a.y, b.y) - 3 || p.y > std::max(a.y, b.y) + 3)
		return false;
	double cross = (p.x - a.x) * dy - (p.y - a.y) * dx;
	// Squares avoid a root: from (0, 0) to (10, 0) the point (5, 2) gives 400 / 100 = 4, under 9,
	// and hits at tolerance 3.
	return tolerance * tolerance > cross * cross / len2;
}

bool Clock::IsWithin(Pointf a, Pointf b, double r)
{
	double dx = b.x - a.x, dy = b.y - a.y;
	return r * r > dx * dx + dy * dy;
}

int Clock::HandAt(Point p) const
{
	Pointf q(p.x, p.y);
	// Where hands overlap the lowest index wins, so the hour hand is grabbed although it is
	// painted first.
	for(int i = 0; i < (showSeconds ? 3 : 2); i++)
		if(IsNearSegment(hands[i][0], hands[i][1], q, 3))
			return i;
	return -1;
}

int Clock::WrapValue(int& v, int min, int max)
{
	if(v > max) {
		v = min;
		return 1;
	}
	if(v < min) {
		v = max;
		return -1;
	}
	return 0;
}

// Tells clockwise (1) from back (-1) by the halves 1 to 30 and 31 to 60: 58 to 2 gives 1, 2 to 58
// gives -1. The first step of a drag starts from -1, which lies in neither half, and gives 0. A
// jump such as 20 to 40 gives -1 too, but DragCarry ignores it.
int Clock::DragDirection(int o, int i)
{
	bool oLow = o >= 1 && o <= 30, oHigh = o >= 31 && o <= 60;
	bool iLow = i >= 1 && i <= 30, iHigh = i >= 31 && i <= 60;
	int d = 0;
	if((oLow && iLow) || (oHigh && iHigh))
		d = o < i ? 1 : -1;
	else if(oHigh && iLow)
		d = 1;
	else if(oLow && iHigh)
		d = -1;
	dragDirection = d;
	return d;
}

// Tick 60 counts as the start of the next round. So 59 to 60 carries 1, and going on from 60 to 1
// carries nothing more; backwards, 1 to 60 carries nothing and 60 to 59 gives -1. A step that
// starts at 15 to 45 never carries.
int Clock::DragCarry(int direction, int o, int i)
{
	bool iTop = i == 60 || (i >= 1 && i <= 14);
	bool oTop = o == 60 || (o >= 1 && o <= 14);
	if(direction == 1 && o >= 46 && o <= 59)
		return iTop ? 1 : 0;
	if(direction == -1 && oTop && i >= 46 && i <= 59)
		return -1;
	return 0;
}

int Clock::TickAt(Pointf& p, double tolerance) const
{
	double dx = p.x - centre.x, dy = p.y - centre.y;
	double len = sqrt(dx * dx + dy * dy);
	if(len > 0) {
		dx /= len;
		dy /= len;
	}
	else
		dx = dy = 0;
	// Moves p along its ray from the centre onto the circle of the ticks, so only the pointer's
	// angle matters. Between two ticks the search may find none and give -1.
	p = Pointf(centre.x + dx * 0.95 * radius.x, centre.y + dy * 0.95 * radius.x);
	for(int i = 1; i <= 60; i++) {
		Pointf t = TickPoint(i, 0.95 * radius.x);
		if(fabs(t.x - p.x) + fabs(t.y - p.y) < tolerance)
			return i;
	}
	return -1;
}

void Clock::DragTo(Point pt)
{
	Pointf p(pt.x, pt.y);
	int i = TickAt(p, 4);
	if(i < 0 || i == lastDragTick)
		return;
	dragTick = i;
	int o = lastDragTick;
	int dir = DragDirection(o, i);
	int t = DragCarry(dir, o, i);
	int w = i == 60 ? 0 : i;
	// Held as int because a carry can pass through -1, which a byte cannot hold.
	int hour = time.hour, minute = time.minute, second = time.second;
	auto wrapHour = [](int h) { return h >= 24 ? 0 : h < 0 ? 23 : h; };
	switch(hoverHand) {
	case 1:
		hour = wrapHour(hour + t);
		minute = w;
		break;
	case 2: {
		int m = minute + t;
		if(m >= 60)
			hour = wrapHour(hour + 1);
		else if(m < 0)
			hour = wrapHour(hour - 1);
		minute = m >= 60 ? 0 : m < 0 ? 59 : m;
		second = w;
		break;
	}
	case 0: {
		// Five ticks make an hour. From 11 in the morning, tick 58 to tick 2 gives 0 + 0 + 12 =
		// 12; the same move at 23 gives 24, wrapped to 0.
		int h = w / 5 + (hour >= 12 ? 12 : 0) + 12 * t;
		hour = h >= 24 ? 0 : h < 0 ? 23 : h;
		break;
	}
	default:
		return;
	}
	time.hour = (byte)hour;
	time.minute = (byte)minute;
	time.second = (byte)second;
	SyncSeconds();
	lastDragTick = dragTick;
}

void Clock::PointerMove(Point p, dword)
{
	// During a drag hoverHand is left alone, so the held hand stays the same wherever the pointer
	// goes.
	if(HoldsCapture()) {
		DragTo(p);
		return;
	}
	hoverHand = HandAt(p);
	if(hoverHand != lastHoverHand) {
		Invalidate();
		lastHoverHand = hoverHand;
	}
	if(hoverHand < 0) {
		double dx = p.x - centre.x, dy = p.y - centre.y;
		double h = radius.x / 2;
		outerHit = h * h <= dx * dx + dy * dy;
	}
}

void Clock::LeftPress(Point p, dword)
{
	if(hoverHand >= 0)
		GrabPointer();
	else if(outerHit) {
		// The pop-up is told to close before the action runs, so WhenPopDown handlers come ahead
		// of the new value.
		WindowDeactivated();
		RunAction();
	}
}

void Clock::LeftRelease(Point, dword)
{
	ReleasePointer();
	if(dragTick >= 0) {
		// Back to -1, so the next drag cannot carry from where this one ended.
		dragTick = lastDragTick = -1;
		Invalidate();
	}
}

Image Clock::PointerImage(Point, dword)
{
	return hoverHand >= 0 || outerHit ? CtrlImg::HandCursor() : ArrowCursorImage();
}

} // namespace Qel
