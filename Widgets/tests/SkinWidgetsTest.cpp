// Widgets as the skins leave them: the multi-button of the themed branch against the engine's
// own combo-box parts, the Classic skin's multi-button borders, the minimum-size margin, the
// scroll bars in every skin of the list, the date and time pop-ups and pictures across a skin
// change, and a window of multi-buttons taken from the X server (the screenshots stay in
// "skin-screens" to be looked at).
#include "ThemeFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Painted on its own, at the given size.
Image PaintedCtrl(Ctrl& c, int cx, int cy)
{
	c.PlaceRect(Rect(0, 0, cx, cy));
	c.SyncLayout(1);
	return Painted(cx, cy, [&](Draw& w) { c.DrawCtrl(w); });
}

bool SameColumn(const Image& img, int x1, int x2)
{
	for(int y = 0; y < img.GetHeight(); y++)
		if(At(img, x1, y) != At(img, x2, y))
			return false;
	return true;
}

} // namespace

TEST(ThemedMultiButton, ADropListsButtonIsTheComboBoxDropPart)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	SetSkin(HostPlatformSkin);
	ASSERT_TRUE(CurrentThemeName().IsEmpty()) << "Wine's theme is not Aero";
	const MultiButtonStyle& s = MultiButtonStyle::Default();
	EXPECT_TRUE(s.useTrivialLook);
	EXPECT_EQ(ValueToXpElement(s.edge[0]), ValueToXpElement(MakeXpLook(THEME_COMBOBOX, 0, 0)));
	EXPECT_EQ(s.border, ThemeInt(THEME_COMBOBOX, 1, 1, 2403));
	const int W = 120, H = 22;
	for(bool enabled : {true, false}) {
		DropList list;
		list.AppendEntry(1, "One");
		list.PutValue(1);
		list.SetEnabled(enabled);
		Image img = PaintedCtrl(list, W, H);
		int x, cx;
		list.SubButtonSpan(0, x, cx);
		int b = list.BorderWidth();
		ASSERT_GT(cx, 10);
		Dib d(W, H, RGB(255, 255, 255));
		d.Draw(THEME_COMBOBOX, 0, 0, RECT{0, 0, W, H});
		d.Draw(THEME_COMBOBOX, 1, enabled ? 1 : 4, RECT{x, b, x + cx, H - b});
		EXPECT_EQ(Mismatches(img, d, Rect(x, 0, x + cx, H)), 0) << "the button, enabled " << enabled;
		EXPECT_EQ(Mismatches(img, d, Rect(0, 0, x, b)), 0) << "the frame above the value";
		EXPECT_FALSE(SameColumn(img, x + cx / 2, W - 1)) << "the arrow";
	}
}

TEST(ThemedMultiButton, PiecesOfOtherButtonsComeFromTheDropButton)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	SetSkin(HostPlatformSkin);
	for(const MultiButtonStyle *s : {&MultiButtonStyle::Default(), &MultiButtonStyle::DefaultFrame()})
		for(int i = 0; i < 4; i++) {
			// The drop button without its arrow, as the frame buttons have it.
			Image edge = ButtonStyle::Edge().look[i];
			EXPECT_EQ(s->framedLook[i], Value(edge)) << i;
			EXPECT_EQ(s->imageColor[i], ButtonStyle::Edge().imageColor[i]) << i;
			Image right = s->rightLook[i], left = s->leftLook[i];
			ASSERT_EQ(right.GetSize(), Size(40, 40)) << i;
			EXPECT_TRUE(left == FlipLeftRight(right)) << "mirrored " << i;
		}
	// The frame form is the default's copy.
	EXPECT_EQ(MultiButtonStyle::DefaultFrame().border, MultiButtonStyle::Default().border);
	EXPECT_TRUE(MultiButtonStyle::DefaultFrame().useTrivialLook);
}

TEST(ClassicSkin, MultiButtonBordersAreTwoPixels)
{
	SetSkin(ClassicSkin);
	EXPECT_EQ(MultiButtonStyle::Default().border, 2);
	EXPECT_EQ(MultiButtonStyle::Default().trivialBorder, 2);
	EXPECT_EQ(MultiButtonStyle::DefaultFrame().border, 2);
	DropList list;
	list.AppendEntry(1, "One");
	list.PlaceRect(Rect(0, 0, 100, 22));
	EXPECT_EQ(list.BorderWidth(), 2);
	int x, cx;
	list.SubButtonSpan(0, x, cx);
	EXPECT_EQ(x + cx, 98);
	SetSkin(HostPlatformSkin);
}

// The base minimum height: the font, twice the margin, 2; the themed branch sets the margin 1.
TEST(HostSkin, ThemedBranchWidensTheMinimumHeight)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	SetSkin(HostPlatformSkin);
	EXPECT_EQ(MinSizeExtra(), 1);
	int h = GetStdFontSize().cy;
	ParentCtrl parent;
	Button button;
	EXPECT_EQ(parent.MinimumSize().cy, h + 4);
	EXPECT_EQ(button.MinimumSize().cy, h + 4);
	SetSkin(ClassicSkin);
	EXPECT_EQ(MinSizeExtra(), 0);
	EXPECT_EQ(parent.MinimumSize().cy, h + 2);
	SetSkin(HostPlatformSkin);
}

// A stand-alone horizontal bar wider than tall: arrows at both ends and a thumb, in every skin.
TEST(SkinnedScrollBar, AHorizontalBarShowsArrowsAndThumbInEverySkin)
{
	for(const SkinList::Item& skin : SkinList::Get()) {
		SetSkin(skin.skin);
		HScrollBar bar;
		bar.PlaceRect(Rect(0, 0, 300, 17));
		bar.SyncLayout(1);
		bar.SetRange(0, 100, 400); // thumb over x 17 .. 83
		Image img = PaintedCtrl(bar, 300, 17);
		const char *name = skin.label.Begin();
		EXPECT_EQ(bar.PartRect(ScrollBar::THUMB), Rect(17, 0, 84, 17)) << name;
		EXPECT_FALSE(SameColumn(img, 8, 200)) << "left arrow, " << name;
		EXPECT_FALSE(SameColumn(img, 291, 200)) << "right arrow, " << name;
		EXPECT_FALSE(SameColumn(img, 8, 291) && SameColumn(img, 50, 200)) << "thumb, " << name;
		EXPECT_FALSE(SameColumn(img, 18, 200)) << "thumb edge, " << name;
	}
	SetSkin(HostPlatformSkin);
}

// The tab bar's scroll arrow of a ctrl made before the skin change stands out from the face
// under it in every skin.
TEST(SkinnedTabCtrl, TheScrollArrowShowsInEverySkin)
{
	for(const SkinList::Item& skin : SkinList::Get()) {
		SetSkin(HostPlatformSkin);
		TabCtrl tabs;
		for(const char *t : {"One", "Two", "Three", "Four", "Five", "Six"})
			tabs.Add(t);
		tabs.PlaceRect(Rect(0, 0, 110, 50));
		tabs.SyncLayout(1);
		SetSkin(skin.skin);
		tabs.SyncLayout(2); // as the skin change does to every window
		Button& arrow = tabs.GetScrollRightButton();
		ASSERT_TRUE(arrow.IsVisible()) << skin.label.Begin();
		Size sz = arrow.GetSize();
		auto paint = [&] { return Painted(sz.cx, sz.cy, [&](Draw& w) { arrow.DrawCtrl(w); }); };
		Image shown = paint();
		arrow.UseImage(Image());
		Image face = paint();
		auto luma = [](Color c) { return (c.GetR() * 3 + c.GetG() * 6 + c.GetB()) / 10; };
		int contrast = 0;
		for(int y = 0; y < sz.cy; y++)
			for(int x = 0; x < sz.cx; x++)
				contrast = std::max(contrast, std::abs(luma(At(shown, x, y)) - luma(At(face, x, y))));
		EXPECT_GE(contrast, 96) << skin.label.Begin();
	}
	SetSkin(HostPlatformSkin);
}

// The pop-up of a time field made under the host skin (its calendar and clock) looks, after a
// switch to any skin of the list, like the pop-up of a field made under that skin: the dark
// skins darken the title rows' background picture too.
TEST(SkinnedDateTime, APopUpMadeBeforeASkinChangeLooksLikeOneMadeAfterIt)
{
	auto paint = [](DropTime& field) {
		CalendarClock& p = field.popup;
		p.calendar.PutValue(Date(2026, 12, 27));
		p.clock.PutValue(Time(2026, 12, 27, 10, 30, 0));
		Size sz = p.PopUpSize();
		p.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		p.SyncLayout(2);
		return Painted(sz.cx, sz.cy, [&](Draw& w) { p.DrawCtrl(w); });
	};
	for(const SkinList::Item& skin : SkinList::Get()) {
		SetSkin(HostPlatformSkin);
		DropTime before;
		SetSkin(skin.skin);
		DropTime after;
		Image a = paint(before), b = paint(after);
		ASSERT_EQ(a.GetSize(), b.GetSize()) << skin.label.Begin();
		int differing = 0;
		for(int y = 0; y < a.GetHeight(); y++)
			for(int x = 0; x < a.GetWidth(); x++)
				differing += At(a, x, y) != At(b, x, y);
		EXPECT_EQ(differing, 0) << skin.label.Begin();
	}
	SetSkin(HostPlatformSkin);
}

// Pictures the program gave a date field's drop button and a calendar's title row stay through
// a skin change; only what the controls took from the skin follows it.
TEST(SkinnedDateTime, PicturesOfTheProgramStayThroughASkinChange)
{
	SetSkin(HostPlatformSkin);
	Image own = PictureOf(9, 5, [](int x, int) { return x < 4 ? Color(200, 0, 0) : Color(0, 90, 0); });
	DropDate date, plain;
	date.drop.MainButton().SetMonoImage(own);
	Calendar calendar;
	calendar.SetPopUpImage(own);
	int64 arrow = plain.drop.MainButton().GetImage().GetSerialId();
	for(DropDate *d : {&date, &plain})
		d->PlaceRect(Rect(0, 0, 120, 22));
	SetSkin(DarkSkin);
	for(DropDate *d : {&date, &plain})
		d->SyncLayout(2); // as the skin change does to every window
	EXPECT_EQ(date.drop.MainButton().GetImage().GetSerialId(), own.GetSerialId());
	EXPECT_TRUE(date.drop.MainButton().IsMonoImage());
	EXPECT_EQ(calendar.GetPopUpImage().GetSerialId(), own.GetSerialId());
	EXPECT_NE(plain.drop.MainButton().GetImage().GetSerialId(), arrow) << "the skin's arrow again";
	SetSkin(HostPlatformSkin);
}

// The tracks above and below the thumb are the engine's track parts, pixel for pixel.
TEST(SkinnedScrollBar, ThemedTracksAreTheEnginesTrackParts)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	SetSkin(HostPlatformSkin);
	for(bool horizontal : {false, true}) {
		VScrollBar v;
		HScrollBar h;
		ScrollBar& bar = horizontal ? (ScrollBar&)h : v;
		const int W = horizontal ? 200 : 17, H = horizontal ? 17 : 200;
		bar.PlaceRect(Rect(0, 0, W, H));
		bar.SyncLayout(1);
		bar.SetRange(40, 30, 100);
		Image img = PaintedCtrl(bar, W, H);
		Rect track = bar.TrackRect(), upper = bar.PartRect(ScrollBar::UPPER),
		     lower = bar.PartRect(ScrollBar::LOWER), thumb = bar.PartRect(ScrollBar::THUMB);
		Dib d(W, H, RGB(255, 255, 255));
		RECT t = {track.left, track.top, track.right, track.bottom};
		RECT u = {upper.left, upper.top, upper.right, upper.bottom};
		RECT l = {lower.left, lower.top, lower.right, lower.bottom};
		d.Draw(THEME_SCROLLBAR, horizontal ? 4 : 6, 1, t, &u);
		d.Draw(THEME_SCROLLBAR, horizontal ? 5 : 7, 1, t, &l);
		Rect before = horizontal ? Rect(track.left, 0, thumb.left, H) : Rect(0, track.top, W, thumb.top);
		Rect after = horizontal ? Rect(thumb.right, 0, track.right, H) : Rect(0, thumb.bottom, W, track.bottom);
		ASSERT_GT(before.GetSize().cx * before.GetSize().cy, 0);
		EXPECT_EQ(Mismatches(img, d, before), 0) << "horizontal " << horizontal;
		EXPECT_EQ(Mismatches(img, d, after), 0) << "horizontal " << horizontal;
	}
}

namespace {

struct MultiButtonDialog : TopWindow {
	DropList    list, disabledList;
	DropDate    date;
	MultiButton buttons;
	EditString  edit;
	MultiButtonFrame editButtons;

	MultiButtonDialog()
	{
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(100, 100, 420, 240));
		SetCentring(0);
		SetCaption("Multi-buttons");
		auto place = [&](Ctrl& c, int x, int y, int cx, int cy) {
			c.PlaceAt(x, y, cx, cy);
			c.SetWantsFocus(false);
			AppendChild(c);
		};
		for(DropList *l : {&list, &disabledList}) {
			l->AppendEntry(1, "First entry");
			l->AppendEntry(2, "Second entry");
			l->PutValue(1);
		}
		disabledList.SetEnabled(false);
		date.PutValue(Date(2026, 12, 27));
		buttons.AppendSubButton().SetLabel("Left").SetLeft();
		buttons.AppendSubButton().SetLabel("...");
		buttons.AppendSubButton();
		buttons.WhenPush = [] {};
		buttons.ShowValue(Value(String("A value")));
		edit.PutValue(Value(String("Edit with buttons")));
		editButtons.AddTo(edit);
		editButtons.AppendSubButton().SetLabel("Go");
		editButtons.AppendSubButton();
		place(list, 10, 10, 140, 22);
		place(disabledList, 160, 10, 140, 22);
		place(date, 10, 44, 140, 22);
		place(buttons, 10, 78, 290, 22);
		place(edit, 10, 110, 290, 22);
	}
	~MultiButtonDialog() override { CloseWindow(); }
};

} // namespace

TEST(SkinScreenMultiButtons, DropListsDateFieldsAndButtonsInEachSkin)
{
	PeerFolder folder("multibutton-screens");
	folder.Shell("xdotool mousemove 0 0");
	MultiButtonDialog dialog;
	dialog.OpenUnowned();
	PumpFor(300);
	Vector<Image> shots;
	for(auto skin : {HostPlatformSkin, ClassicSkin, StandardSkin, FlatSkin, HostPlatformSkin}) {
		SetSkin(skin);
		PumpFor(250);
		Rect r = dialog.ScreenRect();
		String file = Sprintf("multibutton-%d.png", shots.GetCount());
		ASSERT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s && mkdir -p %s && cp %s %s",
		                               r.GetSize().cx, r.GetSize().cy, r.left, r.top, file.Begin(),
		                               QEL_SKIN_SCREENS, file.Begin(), QEL_SKIN_SCREENS)), 0);
		shots.Add(LoadImageFile(folder(file.Begin())));
		ASSERT_FALSE(shots.Top().IsEmpty());
	}
	EXPECT_TRUE(shots[0] == shots[4]) << "the host skin again, pixel for pixel";
	EXPECT_FALSE(shots[0] == shots[1]);
	SetSkin(HostPlatformSkin);
}

// A switched-on tool-look toggle shows its label: its ink is the tool bar part's, not the push
// button's pressed ink, which is white under Wine's theme.
TEST(ThemedToolLook, ASwitchedOnToggleShowsItsLabel)
{
	if(!Themed())
		GTEST_SKIP() << "no theme";
	SetSkin(HostPlatformSkin);
	ButtonOption on;
	on.UseStyle(ButtonOptionStyle::ToolLook());
	on.AssignLabel("MMMM");
	on.PutValue(1);
	Image img = PaintedCtrl(on, 60, 24);
	Color face = At(img, 6, 4);
	int spread = 0;
	for(int y = 4; y < 20; y++)
		for(int x = 6; x < 54; x++) {
			Color p = At(img, x, y);
			spread = std::max(spread, abs(p.GetR() - face.GetR()) + abs(p.GetG() - face.GetG()) + abs(p.GetB() - face.GetB()));
		}
	EXPECT_GE(spread, 300) << "the label has no contrast with the face";
}
