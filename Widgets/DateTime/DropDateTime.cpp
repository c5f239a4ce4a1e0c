// The pop-up that holds a calendar and a clock, and the drop-down date and time fields that
// open it under themselves and take the user's pick back.
#include <Widgets/Widgets.h>

namespace Qel {

CalendarClock::CalendarClock(int mode) : mode(mode)
{
	if(mode == 1) {
		*this << clock;
		calendar.SetFrame(GetNullFrame());
		clock.SetFrame(GetNullFrame());
		SetFrame(ThinInsetBorderFrame());
		calendar.SetTimeMode();
		calendar.WhenTime = [this](Time& t) { FillTime(t); };
	}
	*this << calendar;
	calendar.WhenDeactivate = [this] { WindowDeactivated(); };
	clock.WhenDeactivate = [this] { WindowDeactivated(); };
}

void CalendarClock::FillTime(Time& t) const
{
	Time c = clock.GetTime();
	t.hour = c.hour;
	t.minute = c.minute;
	t.second = c.second;
}

Size CalendarClock::PopUpSize()
{
	calendarSize = calendar.PopUpSize();
	clockSize = clock.PopUpSize();
	if(mode == 1)
		return Size(calendarSize.cx + clockSize.cx + 2, std::max(calendarSize.cy, clockSize.cy));
	return calendarSize;
}

void CalendarClock::PopUp(Ctrl *owner, const Rect& r)
{
	CloseWindow();
	calendar.PrepareOpen();
	clock.SetTime(CurrentTime());
	clock.UpdateFields();
	clock.Invalidate();
	calendar.SetPopUpFlag(true);
	clock.SetPopUpFlag(true);
	// A sliding pop-up unrolls from the field's edge: down under it, up above it.
	bool slide = PopupAnimationKind() == POPUP_ANIMATE_SLIDE;
	bool above = owner && r.bottom <= owner->ScreenRect().top;
	int  y = above ? r.bottom - 1 : r.top;
	PlaceRect(slide ? Rect(r.left, y, r.right, y + 1) : r);
	PteHandle<Ctrl> self(this);
	OpenPopup(owner, true, true, DropShadows());
	// Painting during the animation may close the pop-up.
	if(!self || !AnimatePopup(*this, r))
		return;
	ForceFocus();
}

void CalendarClock::WindowDeactivated()
{
	if(!IsWindowOpen() || !IsPopup())
		return;
	WhenPopDown();
	IgnoreMouseIfPressed();
	CloseWindow();
	calendar.SetPopUpFlag(false);
	clock.SetPopUpFlag(false);
}

bool CalendarClock::KeyInput(dword key, int)
{
	if(key == K_ESCAPE) {
		WindowDeactivated();
		return true;
	}
	return false;
}

void CalendarClock::ArrangeChildren()
{
	totalSize = PopUpSize();
	calendar.AnchorLeft(0, calendarSize.cx).AnchorVertStretch(0, 0);
	clock.AnchorRight(0, clockSize.cx).AnchorVertStretch(0, 0);
}

Rect DropPlacement(const Rect& s, Size sz, const Rect& a)
{
	Rect r(s.left, s.bottom, s.left + sz.cx, s.bottom + sz.cy);
	if(r.bottom > a.bottom) {
		r.top = s.top - sz.cy;
		r.bottom = s.top;
	}
	if(r.right > a.right) {
		r.right = std::min(s.right, a.right);
		r.left = r.right - sz.cx;
	}
	if(r.left < a.left) {
		int d = a.left - r.left;
		r.left += d;
		r.right += d;
	}
	return r;
}

template <class E>
DateTimeCtrl<E>::DateTimeCtrl(int mode) : popup(mode)
{
	drop.AddTo(*this);
	MultiButton::SubButton& b = drop.AppendSubButton();
	b.SetMain();
	b.SetAction([this] { Drop(); });
	drop.NoDisplay();
	drop.UseStyle(MultiButtonStyle::DefaultFrame());
	drop.Invalidate();
	TakeDropArrow();
	popup.calendar.SetAction([this] { TakeCalendarValue(); });
	popup.clock.SetAction([this] { TakeClockValue(); });
	popup.WhenPopDown = [this] { RegainFocus(); };
	popup.calendar.WhenSelect = [this] { WhenSelect(); };
	this->paperCallback = [this](Color c) { drop.SetPaper(c); };
}

// The skin's drop arrow, taken again after a skin change replaced it: the change lays out every
// control. Only a new arrow is taken, as taking it lays the control out again, and a picture the
// program gave the button stays.
template <class E>
void DateTimeCtrl<E>::TakeDropArrow()
{
	if(!drop.SubButtonCount()) // laid out while the frame is put on, before the button is there
		return;
	Image arrow = CtrlsImg::DA();
	MultiButton::SubButton& b = drop.MainButton();
	bool ours = !shownSerial || b.GetImage().GetSerialId() == shownSerial;
	if(arrow.GetSerialId() == arrowSerial || !ours)
		return;
	arrowSerial = arrow.GetSerialId();
	Image shown = ToGray(arrow);
	shownSerial = shown.GetSerialId();
	b.SetMonoImage(shown);
}

template <class E>
void DateTimeCtrl<E>::ArrangeChildren()
{
	E::ArrangeChildren();
	TakeDropArrow();
}

template <class E>
void DateTimeCtrl<E>::Drop()
{
	if(!this->IsEditable())
		return;
	Size sz = popup.PopUpSize();
	Rect s = this->ScreenRect();
	Rect r = DropPlacement(s, sz, GetCtrlWorkArea(*this));
	if(WhenWeek)
		popup.calendar.WhenWeek = [this](Date d) { WhenWeek(d); };
	else
		popup.calendar.WhenWeek.Clear();
	popup.PopUp(this, r);
	Value v = this->FetchValue();
	popup.calendar.PutValue(v);
	popup.clock.PutValue(v);
}

// A day picked in a time field keeps the time of day the field held or the clock shows, unless
// the field stores the end of the day.
template <class E>
void DateTimeCtrl<E>::TakeCalendarValue()
{
	Date d = popup.calendar.FetchValue().GetTimeDate();
	const ConvertTime *ct = dynamic_cast<const ConvertTime *>(&this->GetConvert());
	if(ct && ct->IsDayEnd())
		this->PutValue(Time(d.year, d.month, d.day, 23, 59, 59));
	else if(ct) {
		Time t = popup.calendar.GetSelected();
		this->PutValue(Time(d.year, d.month, d.day, t.hour, t.minute, t.second));
	}
	else
		this->PutValue(d);
	this->RunAction();
}

template <class E>
void DateTimeCtrl<E>::TakeClockValue()
{
	this->PutValue(popup.clock.FetchValue());
	this->RunAction();
}

template class DateTimeCtrl<EditDate>;
template class DateTimeCtrl<EditTime>;

DropDate& DropDate::SetDate(int year, int month, int day)
{
	PutValue(Date(year, month, day));
	return *this;
}

DropTime& DropTime::SetTime(int year, int month, int day, int hour, int minute, int second)
{
	PutValue(Time(year, month, day, hour, minute, second));
	return *this;
}

} // namespace Qel
