// The calendar: its style, the date arithmetic of the sheet, the metrics and title layout,
// painting, the hover and the picks, and the arrows that step the month and the year.
#include <Widgets/Widgets.h>

namespace Qel {

// Only the two colours given as numbers need converting for a dark skin; the rest are asked from
// the current style.
static CalendarStyle CalendarStandard()
{
	CalendarStyle s;
	auto themed = [](Color c) { return IsDarkSkin() ? DarkThemeColorCached(c) : c; };
	s.headerInk = StyleHighlight();
	s.paper = StylePaper();
	s.todayPaper = StylePaper();
	s.selectPaper = themed(Color(255, 254, 220));
	s.textInk = StyleText();
	s.todayInk = StyleBlack();
	s.selectInk = StyleBlack();
	s.otherMonthInk = themed(Color(180, 180, 180));
	s.whiteInk = StyleWhite();
	s.todayTextInk = StyleText();
	s.todayTextHotInk = StyleMark();
	s.weekInk = StyleText();
	s.hotInk = StyleMark();
	s.lineInk = StyleGray();
	s.dayNameInk = StyleText();
	s.weekNumberInk = StyleText();
	s.font = StdFont();
	s.spinLeftImage = CtrlImg::smallleft();
	s.spinRightImage = CtrlImg::smallright();
	s.spinHighlight = true;
	return s;
}

typedef SkinSetting<CalendarStyle, CalendarStandard> CalendarSetting;

const CalendarStyle& CalendarStyle::Standard()             { return CalendarSetting::Get(); }
void CalendarStyle::SetStandard(const CalendarStyle& s)    { CalendarSetting::Set(s); }

// The remainder of a negative number is negative in C++, so -3 must be brought up to 4 for use as
// a weekday.
static int Mod7(int x) { return (x % 7 + 7) % 7; }

// The weekday term of the first of month m of year y (0 Sunday), Zeller's congruence.
static int MonthTerm(int m, int y)
{
	// January and February count as months 13 and 14 of the year before, which puts the leap day
	// at the end of the counted year.
	if(m < 3) {
		m += 12;
		y--;
	}
	// Each division must truncate by itself. For March 2024 the terms are 10 + 2530 - 20 + 5 =
	// 2525, and 2525 mod 7 is 5, a Friday.
	return 26 * (m + 1) / 10 + 125 * y / 100 - y / 100 + y / 400;
}

Calendar::Calendar() : style(&CalendarStyle::Standard())
{
	*this << yearSpin << monthSpin << monthYearSpin;
	SetFrame(ThinInsetBorderFrame());
	yearSpin.SetActions([this] { PrevYear(); }, [this] { NextYear(); });
	yearSpin.SetTips(TranslateText("Previous year"), TranslateText("Next year"));
	// Both of these spins step the month. StateChanged shows either the joint one or the separate
	// pair, depending on singleSpin.
	for(FlatSpin *s : {&monthSpin, &monthYearSpin}) {
		s->SetActions([this] { PrevMonth(); }, [this] { NextMonth(); });
		s->SetTips(TranslateText("Previous month"), TranslateText("Next month"));
	}
	UseSkinImage();
	Invalidate();
	// The dates must be set before the layout. StateChanged is called by hand, so that the spins
	// have their places from the start.
	PrepareOpen();
	PopUpSize();
	StateChanged(OPEN);
}

// Only the address is kept, so s must live as long as the calendar uses it.
Calendar& Calendar::SetStyle(const CalendarStyle& s)
{
	style = &s;
	UseSkinImage();
	Invalidate();
	return *this;
}

// Sets the selection and turns the sheet to its month. In view only month and year matter for the
// sheet, so day is 0. The hovered number is dropped, as it belonged to the old sheet.
void Calendar::TakeValue(Time t)
{
	selected = t;
	view = selected;
	view.day = 0;
	hoverDay = 0;
	UpdateSpins();
}

void Calendar::SetDate(const Date& d)
{
	TakeValue(!d.IsNull() && d.IsValid() ? Time(d) : today);
}

void Calendar::SetTime(const Time& t)
{
	TakeValue(!t.IsNull() && t.IsValid() ? t : today);
}

// Turns the sheet without touching the selection.
void Calendar::ShowMonthOf(const Time& t)
{
	view = t;
	view.day = 0;
	UpdateSpins();
}

// The type test keeps GetTime from being called on a value that is neither a Time nor a Date.
static Time TimeOfValue(const Value& v)
{
	return v.Is<Time>() || v.Is<Date>() ? v.GetTime() : Time();
}

// In time mode the time of day is kept; otherwise the way through Date drops it. A null or invalid
// value becomes today.
void Calendar::PutValue(const Value& v)
{
	Time t = TimeOfValue(v);
	if(timeMode)
		selected = !t.IsNull() && t.IsValid() ? t : today;
	else {
		Date d = t;
		selected = !d.IsNull() && d.IsValid() ? Time(d) : today;
	}
	view = selected;
	view.day = 0;
	hoverDay = 0;
	UpdateSpins();
}

// Gives a Date even in time mode; the time of day goes out through WhenTime in LeftPress.
Value Calendar::FetchValue() const { return Date(selected); }

void Calendar::PopUp(Ctrl *owner, const Rect& r)
{
	CloseWindow();
	// This resets selected and view to today, so a date set earlier does not survive PopUp.
	PrepareOpen();
	PlaceRect(r);
	SetPopUpFlag(true);
	OpenPopup(owner, true, true, DropShadows());
	ForceFocus();
}

void Calendar::PrepareOpen()
{
	// Read once here; painting and picks then use the same moment until the next call.
	today = CurrentTime();
	view = today;
	view.day = 0;
	hoverDay = 0;
	selected = today;
	overToday = lastOverToday = false;
	// The last values are reset together with the current ones, as PointerMove acts only on a
	// difference between them.
	hoverCell = lastHoverCell = Point(-1, -1);
	hoverWeek = lastHoverWeek = -1;
	String text = timeMode ? TimeToText(today) : DateToText(today);
	todayText = FormatTwo("%s: %s", TranslateText("Today"), text);
	UpdateSpins();
}

// Fills all three spins, shown or not, so it must follow each change of view. Months count from 1
// in view but from 0 in MonthName.
void Calendar::UpdateSpins()
{
	String month = view.IsNull() ? String() : MonthName(view.month - 1);
	String year = view.IsNull() ? String() : IntToString(view.year);
	monthSpin.SetText(month);
	yearSpin.SetText(year);
	monthYearSpin.SetText(swapMonthYear ? month + " " + year : year + " " + month);
	Invalidate();
}

// Arrows -----------------------------------------------------------------------------------

void Calendar::PrevMonth()
{
	// January goes to December of the year before, but the year does not go below 0. As view.day
	// is 0, no day has to be fitted to the shorter month.
	if(view.month <= 1) {
		view.month = 12;
		if(view.year > 0)
			view.year--;
	}
	else
		view.month--;
	UpdateSpins();
}

void Calendar::NextMonth()
{
	if(view.month >= 12) {
		view.month = 1;
		view.year++;
	}
	else
		view.month++;
	UpdateSpins();
}

void Calendar::PrevYear()
{
	if(view.year > 0)
		view.year--;
	UpdateSpins();
}

void Calendar::NextYear()
{
	view.year++;
	UpdateSpins();
}

// The sheet ---------------------------------------------------------------------------------

int Calendar::DayColumn(int day, int month, int year, int offset) const
{
	return Mod7(day + MonthTerm(month, year) - offset - firstDay + 8);
}

int Calendar::WeekNumber(int d, int m, int y)
{
	static const int before[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
	// The day of the year; the leap day counts only from March on.
	int n = d + before[m - 1] + (m > 2 && IsLeapYear(y) ? 1 : 0);
	int r = (y - 1) % 100, c = (y - 1) / 100;
	// The weekday of 1 January, 0 for Monday. For 2024, r is 23 and c is 20, so 23 + 5 + 0 = 28
	// gives 0.
	int w = (r + r / 4 + 5 * (c % 4)) % 7;
	// If the year starts on Friday or later, the days before the first Monday belong to the last
	// week of the old year. 1 January 2021 has w 4 and n 1, which gives 53.
	if(w >= 4 && n <= 7 - w)
		return w == 4 || (w == 5 && IsLeapYear(y - 1)) ? 53 : 52;
	// The weekday of the date itself, again 0 for Monday.
	int e = (n + w - 1) % 7;
	// The last days can belong to week 1 of the next year. 30 December 2024 is a Monday, day 365
	// of 366, and 1 < 3 holds.
	if((IsLeapYear(y) ? 366 : 365) - n < 3 - e)
		return 1;
	// Moves n to the date's Monday, then counts weeks. 15 February 2024 has n 46, w 0 and e 3, so
	// 49 / 7 = 7. A year starting on Friday or later has one partial week too many, which is taken
	// off.
	return (n + w - e + 6) / 7 - (w > 3 ? 1 : 0);
}

// Wraps over one year end only, so delta must be -1 or 1. The day is left as it is and may not
// exist in the new month.
void Calendar::StepMonth(Time& t, int delta) const
{
	int m = t.month + delta, y = t.year;
	if(m < 1) {
		m = 12;
		y--;
	}
	if(m > 12) {
		m = 1;
		y++;
	}
	t.month = (byte)m;
	t.year = (short)y;
}

// Fills six weeks of day numbers, negative for days of the neighbouring months. March 2024 with
// firstDay 1 has f 4, so row 0 reads -26, -27, -28, -29, 1, 2, 3.
void Calendar::FillDays(int days[6][7]) const
{
	int m = view.month, y = view.year;
	int f = Mod7(MonthTerm(m, y) - firstDay);
	Time prev = view;
	StepMonth(prev, -1);
	// The month being filled: -1 the previous, 0 the viewed, 1 the next one.
	int part = 0, d = 1, len = GetDaysOfMonth(m, y);
	if(f) {
		int plen = GetDaysOfMonth(prev.month, prev.year);
		part = -1;
		d = plen - f + 1;
		len = plen;
	}
	for(int r = 0; r < 6; r++)
		for(int c = 0; c < 7; c++) {
			days[r][c] = part == 0 ? d : -d;
			if(++d > len) {
				d = 1;
				part++;
				// The next month's true length does not matter: of 42 cells at least 28 go to the
				// viewed month, so at most 14 are left.
				len = part == 0 ? GetDaysOfMonth(m, y) : 31;
			}
		}
}

Date Calendar::DateOfCell(int number, int row) const
{
	Time t = view;
	// A negative number does not tell which neighbour it means, but the row does: the previous
	// month has at most six cells, all in row 0, and the next month never reaches that row.
	if(number < 0)
		StepMonth(t, row == 0 ? -1 : 1);
	return Date(t.year, t.month, std::abs(number));
}

int Calendar::NumberAt(Point cell) const
{
	// No day is 0, so 0 can stand for no cell.
	if(cell.x < 0)
		return 0;
	int days[6][7];
	FillDays(days);
	return days[cell.y][cell.x];
}

bool Calendar::IsPickable(Point cell) const
{
	return cell.x >= 0 && (pickOtherMonths || NumberAt(cell) > 0);
}

// Metrics and layout ------------------------------------------------------------------------

Size Calendar::PopUpSize()
{
	// Besides returning the size, this sets the fonts, images and cell metrics that painting and
	// hit tests read, so it must run before them.
	for(FlatSpin *s : {&yearSpin, &monthSpin, &monthYearSpin}) {
		s->SetFont(style->font);
		s->left.SetImage(style->spinLeftImage).SetHighlight(style->spinHighlight);
		s->right.SetImage(style->spinRightImage).SetHighlight(style->spinHighlight);
	}
	Font f = style->font;
	f.Bold(false).Underline(false);
	Size ww = MeasureString("WW", f);
	textHeight = ww.cy;
	columnWidth = float(ww.cx + 6);
	rowHeight = float(ww.cy + 4);
	titleHeight = ww.cy + 4;
	// Eight columns are the week number and seven days. Nine rows are the title, the day names,
	// six weeks and the today line.
	Size sz(int(columnWidth * 8) + 2 * border + 2, int(rowHeight * 9));
	// An embedded calendar stretches its cells to fill a larger view, and 0.125 is one eighth.
	// With a text height of 16 and a view 260 high, the eight rows below the title get (260 - 20)
	// / 8 = 30 each.
	if(!IsPopUp()) {
		Size v = ViewSize();
		if(v.cx > sz.cx) {
			columnWidth = float(v.cx - 2 * border + 2) * 0.125f;
			sz.cx = v.cx;
		}
		if(v.cy > sz.cy) {
			rowHeight = float(v.cy - ww.cy - 4) * 0.125f;
			sz.cy = v.cy;
		}
	}
	cellWidth = int(columnWidth);
	cellHeight = todayRowHeight = int(rowHeight);
	return sz;
}

void Calendar::StateChanged(int reason)
{
	if(reason != OPEN)
		return;
	PopUpSize();
	int mw = 0;
	// Measures the widest month name, so that the arrows keep their places when the month changes.
	for(int i = 0; i < 12; i++)
		mw = std::max(mw, monthSpin.PreferredWidth(MonthName(i)));
	monthYearSpin.Show(singleSpin);
	monthSpin.Show(!singleSpin);
	yearSpin.Show(!singleSpin);
	if(singleSpin) {
		int w = mw + yearSpin.PreferredWidth(" 0000", false);
		monthYearSpin.AnchorHorzCenter(w, 0).AnchorTop(0, titleHeight);
		return;
	}
	int yw = yearSpin.PreferredWidth("0000");
	FlatSpin& l = swapMonthYear ? yearSpin : monthSpin;
	FlatSpin& r = swapMonthYear ? monthSpin : yearSpin;
	l.AnchorLeft(0, swapMonthYear ? yw : mw).AnchorTop(0, titleHeight);
	r.AnchorRight(0, swapMonthYear ? mw : yw).AnchorTop(0, titleHeight);
}

// Painting ----------------------------------------------------------------------------------

int Calendar::RowTop(int r) const  { return int(titleHeight + rowHeight * (r + 1)) + 2; }
int Calendar::CellLeft(int c) const { return border + int(columnWidth * (c + 1)) + 2; }

Rect Calendar::CellRect(int c, int r) const
{
	int x = CellLeft(c), y = RowTop(r);
	return Rect(x, y, x + cellWidth, y + cellHeight);
}

static void DrawFrameOutline(Draw& w, int x, int y, int cx, int cy, Color c)
{
	w.FillRect(x, y, cx, 1, c);
	w.FillRect(x, y + cy - 1, cx, 1, c);
	w.FillRect(x, y, 1, cy, c);
	w.FillRect(x + cx - 1, y, 1, cy, c);
}

void Calendar::PaintView(Draw& w)
{
	const CalendarStyle& s = *style;
	Size sz = ViewSize();
	Font plain = s.font;
	plain.Bold(false).Underline(false);

	if(w.IsVisible(0, 0, sz.cx, titleHeight))
		w.DrawImage(0, 0, sz.cx, titleHeight, GetPopUpImage());
	w.FillRect(0, titleHeight, sz.cx, sz.cy - titleHeight - todayRowHeight, s.paper);

	int y = titleHeight + int((rowHeight - textHeight) * 0.5f);
	String wk = TranslateText("Wk");
	w.DrawString(border + (cellWidth - MeasureString(wk, plain).cx) / 2, y, wk, plain, s.weekNumberInk);
	for(int i = 0; i < 7; i++) {
		// The names start at firstDay and wrap: with 1 the indexes run from 1 to 6 and end with 0.
		String name = DayNameShort((firstDay + i) % 7);
		w.DrawString(border + int(columnWidth * (i + 1)) + 2 + (cellWidth - MeasureString(name, plain).cx) / 2,
		             y, name, plain, s.dayNameInk);
	}

	Font tf = s.font;
	tf.Bold().Underline(overToday);
	// Stored for IsOverToday, whose hit area therefore follows the text as last painted.
	todayTextSize = MeasureString(todayText, tf);
	w.FillRect(0, sz.cy - todayRowHeight, sz.cx, todayRowHeight, s.todayPaper);
	w.DrawString((sz.cx - todayTextSize.cx) / 2, sz.cy - (todayTextSize.cy + todayRowHeight) / 2,
	             todayText, tf, overToday ? s.todayTextHotInk : s.todayTextInk);

	int days[6][7];
	FillDays(days);
	// Reduced to dates, so that the time of day does not spoil the comparisons below.
	Date todayDate = today, selectedDate = selected;
	for(int r = 0; r < 6; r++) {
		int top = RowTop(r);
		int ty = top + (cellHeight - textHeight) / 2;
		// The row's number comes from the date in its first column, the same date LeftPress hands
		// to WhenWeek.
		Date first = DateOfCell(days[r][0], r);
		String week = IntToString(WeekNumber(first.day, first.month, first.year));
		Font wf = plain;
		Color wi = s.weekNumberInk;
		if(WhenWeek && r == hoverWeek) {
			wf.Bold().Underline();
			wi = s.hotInk;
		}
		w.DrawString(border + (cellWidth - MeasureString(week, wf).cx) / 2, ty, week, wf, wi);
		for(int c = 0; c < 7; c++) {
			int left = CellLeft(c);
			if(!w.IsVisible(left, top, cellWidth, cellHeight))
				continue;
			int n = days[r][c];
			// Later cases override earlier ones: the selected day replaces the paper and ink of
			// today, and the hover then changes only the ink and font.
			Color paper = s.paper, ink;
			Font f = plain;
			bool framed = false;
			if(n > 0) {
				Date d(view.year, view.month, n);
				ink = c == 6 ? StyleDarkRed() : StyleBlack();
				if(d == todayDate) {
					paper = s.todayPaper;
					ink = s.todayInk;
					f.Bold();
					framed = true;
				}
				if(d == selectedDate) {
					paper = s.selectPaper;
					ink = s.selectInk;
					f.Bold();
					framed = true;
				}
				if(n == hoverDay) {
					ink = s.hotInk;
					f.Bold().Underline(!framed);
				}
			}
			else {
				ink = s.otherMonthInk;
				// The sign is part of the match, so hovering the previous month's 28 does not mark
				// the viewed month's 28.
				if(pickOtherMonths && n == hoverDay)
					f.Bold().Underline();
			}
			w.FillRect(left, top, cellWidth, cellHeight, paper);
			if(framed) {
				// The black frame sits one pixel inside the cell, and the outer ring is painted
				// back to the sheet's paper, which keeps framed neighbours apart.
				DrawFrameOutline(w, left + 1, top + 1, cellWidth - 2, cellHeight - 2, StyleBlack());
				DrawFrameOutline(w, left, top, cellWidth, cellHeight, s.paper);
			}
			String num = IntToString(std::abs(n));
			w.DrawString(left + (cellWidth - MeasureString(num, f).cx) / 2, ty, num, f, ink);
		}
	}
	// Both lines lie one pixel before the first day cell, so the cell fills do not cover them.
	w.FillRect(border, int(titleHeight + rowHeight) + 1, sz.cx - 2 * border, 1, s.lineInk);
	w.FillRect(border + cellWidth + 1, border + titleHeight, 1,
	           sz.cy - border - titleHeight - todayRowHeight, s.lineInk);
}

// Pointer -----------------------------------------------------------------------------------

Point Calendar::CellAt(Point p) const
{
	for(int r = 0; r < 6; r++) {
		int y = RowTop(r);
		// Cells have whole pixel sizes but rounded positions, so a point can fall in a gap between
		// them and then belongs to none.
		if(p.y < y || p.y >= y + cellHeight)
			continue;
		for(int c = 0; c < 7; c++) {
			int x = border + 2 + int(columnWidth * (c + 1));
			if(p.x >= x && p.x < x + cellWidth)
				return Point(c, r);
		}
	}
	return Point(-1, -1);
}

int Calendar::WeekRowAt(Point p) const
{
	for(int r = 0; r < 6; r++) {
		int y = RowTop(r);
		if(p.y >= y && p.y < y + cellHeight && p.x < border + 2 + columnWidth)
			return r;
	}
	return -1;
}

bool Calendar::IsOverToday(Point p) const
{
	Size sz = ViewSize();
	int x0 = (sz.cx - todayTextSize.cx) / 2;
	int y0 = sz.cy - (todayTextSize.cy + cellHeight) / 2;
	return x0 <= p.x && p.x <= x0 + todayTextSize.cx && y0 <= p.y && p.y <= y0 + todayTextSize.cy;
}

void Calendar::PointerMove(Point p, dword)
{
	hoverCell = CellAt(p);
	if(hoverCell != lastHoverCell) {
		// The old cell is cleared before the new one is set; in the other order the clearing would
		// wipe the new hoverDay.
		if(IsPickable(lastHoverCell)) {
			hoverDay = 0;
			Invalidate();
		}
		if(IsPickable(hoverCell)) {
			hoverDay = NumberAt(hoverCell);
			Invalidate();
		}
		lastHoverCell = hoverCell;
	}
	hoverWeek = WeekRowAt(p);
	// Week numbers change their look only when WhenWeek is set, so otherwise no repaint is needed.
	if(hoverWeek != lastHoverWeek && WhenWeek)
		Invalidate();
	lastHoverWeek = hoverWeek;
	overToday = IsOverToday(p);
	if(overToday != lastOverToday) {
		lastOverToday = overToday;
		Invalidate();
	}
}

void Calendar::PointerLeave()
{
	if(overToday) {
		overToday = lastOverToday = false;
		Invalidate();
	}
	else
		PointerMove(Point(-1, -1), 0);
}

Image Calendar::PointerImage(Point, dword)
{
	return overToday || IsPickable(hoverCell) ? HandCursorImage() : ArrowCursorImage();
}

// What was hit comes from the hover state that PointerMove left, not from p, which serves only to
// find the hover again after a change of month.
void Calendar::LeftPress(Point p, dword)
{
	int days[6][7];
	FillDays(days);
	// A click on a week number reports that week and leaves the selection alone.
	if(WhenWeek && hoverWeek >= 0) {
		if(IsPopUp())
			WindowDeactivated();
		WhenWeek(DateOfCell(days[hoverWeek][0], hoverWeek));
		return;
	}
	bool monthChange = false;
	int  day = 0;
	if(hoverCell.x < 0) {
		if(!overToday)
			return;
	}
	else {
		int n = days[hoverCell.y][hoverCell.x];
		if(n < 0 && !pickOtherMonths)
			return;
		if(n < 0) {
			// The view moves before the date is put together below. A click on -29 in row 0 of
			// March 2024 turns it to February and then takes day 29.
			StepMonth(view, hoverCell.y == 0 ? -1 : 1);
			monthChange = true;
		}
		day = std::abs(n);
	}
	Time t = today;
	if(!overToday) {
		// The time of day comes from view, which keeps it from the value it was copied from.
		t = view;
		t.day = (byte)day;
	}
	if(timeMode)
		WhenTime(t);
	else
		t.hour = t.minute = t.second = 0;
	// Stored before any of the calls below, so that their handlers already read the new date.
	selected = t;
	if(IsPopUp()) {
		WindowDeactivated();
		RunAction();
		WhenSelect();
		return;
	}
	RunAction();
	if(monthChange) {
		// Other days now lie under a pointer that has not moved. With lastHoverCell reset,
		// PointerMove treats the same cell as new and finds its day.
		view.day = 0;
		hoverDay = 0;
		UpdateSpins();
		Invalidate();
		FlushPaint();
		lastHoverCell = Point(-1, -1);
		PointerMove(p, 0);
		return;
	}
	Invalidate();
	if(overToday) {
		Date d = t;
		// Today may lie in another month than the one shown, so the sheet is turned to it as well.
		TakeValue(!d.IsNull() && d.IsValid() ? Time(d) : today);
	}
	WhenSelect();
}

bool Calendar::KeyInput(dword key, int)
{
	if(key == K_ESCAPE) {
		WindowDeactivated();
		return true;
	}
	return false;
}

} // namespace Qel
