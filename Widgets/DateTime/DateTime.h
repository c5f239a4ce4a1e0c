// Date and time picking: the base of the controls that open as small pop-up windows, the
// percent bar, the month sheet, the clock face, the pop-up that holds both, and the edit
// fields for dates and times with a drop button.
#pragma once

namespace Qel {

class PopUpCtrl : public Ctrl {
public:
	PopUpCtrl() {}

	// Opens the control as an activated pop-up window owned by owner's window, at r.
	void PopUp(Ctrl *owner, const Rect& r);
	void SetPopUpFlag(bool b = true)          { popUpFlag = b; }
	bool IsPopUp() const                      { return popUpFlag || IsPopup(); }
	void  SetPopUpImage(const Image& img)     { image = img; skinImage = false; Invalidate(); }
	Image GetPopUpImage() const;

	Function<void()> WhenPopDown;
	Function<void()> WhenDeactivate;          // a containing pop-up takes over the closing

	void WindowDeactivated() override;

	virtual Size PopUpSize() = 0;             // also computes the control's metrics
	virtual void PrepareOpen()                {}

protected:
	Image image;                              // behind the title row
	bool  popUpFlag = false;

	// The title row shows the skin's background, read when painted so that it follows a skin
	// change, until the program sets a picture of its own.
	void UseSkinImage();

private:
	bool skinImage = false;
};

// A thin bar that shows a position of 0 to 100 percent and takes one by click or drag; vertical
// bars count from the bottom.
class LineCtrl : public Ctrl {
public:
	LineCtrl();

	void SetPos(int percent);
	int  GetPos() const                       { return pos; }
	int  GetPixel() const                     { return pixel; }
	void TakePoint(Point p);

	void PaintView(Draw& w) override;
	void PointerMove(Point p, dword keyflags) override;
	void LeftPress(Point p, dword keyflags) override;
	void LeftRelease(Point p, dword keyflags) override;

private:
	int pos = 0;
	int pixel = -1; // none: nothing filled
};

struct CalendarStyle {
	Color headerInk;
	Color paper;
	Color todayPaper;
	Color selectPaper;
	Color textInk;
	Color todayInk;
	Color selectInk;
	Color otherMonthInk;
	Color whiteInk;
	Color todayTextInk;
	Color todayTextHotInk;
	Color weekInk;
	Color hotInk;
	Color lineInk;
	Color dayNameInk;
	Color weekNumberInk;
	Font  font;
	Image spinLeftImage;
	Image spinRightImage;
	bool  spinHighlight = true;

	static const CalendarStyle& Standard();
	static void SetStandard(const CalendarStyle& s); // what skins write
};

class Calendar : public PopUpCtrl {
public:
	Calendar();

	Calendar& SetStyle(const CalendarStyle& s);
	void SetDate(const Date& d);
	void SetTime(const Time& t);
	void ShowMonthOf(const Time& t);
	Date GetDate() const                      { return selected; }
	Time GetSelected() const                  { return selected; }
	Time GetView() const                      { return view; }
	Time GetToday() const                     { return today; }
	int  GetHoverDay() const                  { return hoverDay; }
	void SetTimeMode(bool b = true)           { timeMode = b; }
	bool IsTimeMode() const                   { return timeMode; }
	const String& GetTodayText() const        { return todayText; }
	void PopUp(Ctrl *owner, const Rect& r);

	void UpdateSpins();
	void PrevMonth();
	void NextMonth();
	void PrevYear();
	void NextYear();

	// The column of a date for offset 2; the ISO 8601 week of a date.
	int  DayColumn(int day, int month, int year, int offset) const;
	static int WeekNumber(int day, int month, int year);
	// The day numbers of the shown sheet: negated for the neighbouring months.
	void FillDays(int days[6][7]) const;

	Point CellAt(Point p) const;              // (-1, -1) for none
	int   WeekRowAt(Point p) const;           // -1 for none
	bool  IsOverToday(Point p) const;
	Rect  CellRect(int column, int row) const;

	Function<void(Time&)> WhenTime;
	Function<void(Date)>  WhenWeek;
	Function<void()>      WhenSelect;

	FlatSpin yearSpin;
	FlatSpin monthSpin;
	FlatSpin monthYearSpin;

	void  PutValue(const Value& v) override;
	Value FetchValue() const override;
	void  PaintView(Draw& w) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  PointerLeave() override;
	Image PointerImage(Point p, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;
	void  StateChanged(int reason) override;
	Size  PopUpSize() override;
	void  PrepareOpen() override;

private:
	const CalendarStyle *style;
	int    border = 5;
	int    titleHeight = 0;
	int    todayRowHeight = 0;
	float  columnWidth = 0;
	float  rowHeight = 0;
	int    cellWidth = 0;
	int    cellHeight = 0;
	int    textHeight = 0;
	Point  hoverCell = Point(-1, -1);
	Point  lastHoverCell = Point(-1, -1);
	int    hoverWeek = -1;
	int    lastHoverWeek = -1;
	String todayText;
	Size   todayTextSize = Size(0, 0);
	bool   pickOtherMonths = true;
	bool   overToday = false;
	bool   lastOverToday = false;
	bool   timeMode = false;
	bool   swapMonthYear = false;
	bool   singleSpin = false;
	Time   view;
	Time   today;
	Time   selected;
	int    hoverDay = 0;   // the day under the pointer: negative for a neighbouring month
	int    firstDay = 1;   // Monday

	int  RowTop(int r) const;
	int  CellLeft(int c) const;
	int  NumberAt(Point cell) const;
	bool IsPickable(Point cell) const;
	Date DateOfCell(int number, int row) const;
	void StepMonth(Time& t, int delta) const;
	void TakeValue(Time t);
};

struct ClockStyle {
	Color headerInk;
	Color paper;
	Color textInk;
	Color hotHandInk;
	Color hourHandInk;
	Color minuteHandInk;
	Color secondHandInk;
	Font  font;

	static const ClockStyle& Standard();
	static void SetStandard(const ClockStyle& s);
};

class Clock : public PopUpCtrl {
public:
	Clock();

	Clock& SetStyle(const ClockStyle& s);
	void   SetTime(const Time& t);
	void   SetTime(int hour, int minute, int second);
	Time   GetTime() const                    { return time; }
	void   SyncSeconds();
	void   UpdateFields();
	void   ComputeFace();
	void   SetShowSeconds(bool b = true)      { showSeconds = b; Invalidate(); }

	int    HandAt(Point p) const;             // 0 hour, 1 minute, 2 second, -1 none
	int    GetHoverHand() const               { return hoverHand; }
	int    GetDragTick() const                { return dragTick; }
	bool   IsOuterHit() const                 { return outerHit; }
	Pointf GetCentre() const                  { return centre; }
	double GetRadius() const                  { return radius.x; }
	void   GetHand(int i, Pointf& tail, Pointf& tip) const { tail = hands[i][0]; tip = hands[i][1]; }
	int    GetTitleHeight() const             { return titleHeight; }

	// The steps of a drag over the minute ticks, one by one.
	int    DragDirection(int o, int i);
	static int  DragCarry(int direction, int o, int i);
	int    TickAt(Pointf& p, double tolerance) const;
	static bool IsNearSegment(Pointf a, Pointf b, Pointf p, double tolerance);
	static bool IsWithin(Pointf a, Pointf b, double r);
	static int  WrapValue(int& v, int min, int max); // the carry

	// One drag step to the pointer p while a hand is held.
	void   DragTo(Point p);

	FlatSpin hourSpin;
	FlatSpin minuteSpin;
	WithSpin<int, EditInt> hourEdit;
	WithSpin<int, EditInt> minuteEdit;
	LineCtrl hourBar;
	LineCtrl minuteBar;

	void  PutValue(const Value& v) override;
	Value FetchValue() const override        { return time; }
	void  PaintView(Draw& w) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftPress(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	Image PointerImage(Point p, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;
	void  StateChanged(int reason) override;
	Size  PopUpSize() override;
	void  PrepareOpen() override;

	void DrawHand(int index, Draw& w, Pointf c, double turns, double k, int cut, int width,
	              Color ink, int radius);
	static void DrawTextCentred(Draw& w, Pointf p, const String& text, Font f, Color ink);
	static void DrawImageCentred(Draw& w, Pointf p, const Image& img);

private:
	const ClockStyle *style;
	Time   time;
	int    titleHeight = 0;
	int    dragDirection = 0;
	bool   outerHit = false;
	Pointf hands[3][2];
	Size   viewSize = Size(0, 0);
	Pointf centre;
	Pointf radius;
	int64  secondsOfDay = 0;
	int    hoverHand = -1;
	int    lastHoverHand = -1;
	int    dragTick = -1;
	int    lastDragTick = -1;
	bool   showSeconds = true;

	Pointf TickPoint(int i, double r) const;
	void   StepHour(int delta);
	void   StepMinute(int delta);
};

// The pop-up of the drop-down date and time fields: a calendar, and for times a clock beside it.
class CalendarClock : public Ctrl {
public:
	explicit CalendarClock(int mode);

	void FillTime(Time& t) const;
	void PopUp(Ctrl *owner, const Rect& r);
	Size PopUpSize();
	int  GetMode() const                      { return mode; }

	Calendar calendar;
	Clock    clock;

	Function<void()> WhenPopDown;

	void WindowDeactivated() override;
	bool KeyInput(dword key, int count) override;
	void ArrangeChildren() override;

private:
	int  mode;
	Size calendarSize = Size(0, 0);
	Size clockSize = Size(0, 0);
	Size totalSize = Size(0, 0);
};

// Where a pop-up of size sz opens for a field at s in the work area a: under the field, above it
// when there is no room below, right-aligned with it near the right edge.
Rect DropPlacement(const Rect& s, Size sz, const Rect& a);

template <class E>
class DateTimeCtrl : public E {
public:
	explicit DateTimeCtrl(int mode);

	void Drop();
	void TakeCalendarValue();
	void TakeClockValue();
	void RegainFocus()                        { this->ForceFocus(); }

	MultiButtonFrame drop;
	CalendarClock    popup;

	Function<void(Date)> WhenWeek;
	Function<void()>     WhenSelect;

	void FocusGained() override               { E::FocusGained(); drop.InvalidateFrame(); drop.Invalidate(); }
	void FocusLost() override                 { E::FocusLost(); drop.InvalidateFrame(); drop.Invalidate(); }
	Size MinimumSize() const override         { return drop.MinimumSize(); }
	void ArrangeChildren() override;

private:
	int64 arrowSerial = 0; // the skin's drop arrow last taken
	int64 shownSerial = 0; // the button's picture made of it

	void TakeDropArrow();
};

class DropDate : public DateTimeCtrl<EditDate> {
public:
	DropDate() : DateTimeCtrl<EditDate>(0) {}
	DropDate& SetDate(int year, int month, int day);
};

class DropTime : public DateTimeCtrl<EditTime> {
public:
	DropTime() : DateTimeCtrl<EditTime>(1) {}
	DropTime& SetTime(int year, int month, int day, int hour, int minute, int second);
	DropTime& SetDayEnd(bool b = true)        { DayEnd(b); return *this; }
};

} // namespace Qel
