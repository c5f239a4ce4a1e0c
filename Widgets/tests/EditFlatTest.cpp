// Flat buttons and spins, the data pusher, and what a password field lets out.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

// Turning highlighting off and fixing a 10 x 10 rectangle makes the picture's position depend only
// on the pressed state and side.
struct Flat : FlatButton {
	Flat() {
		SetImage(QelTest::PictureOf(4, 4, [](int, int) { return Color(0, 0, 0); }));
		SetHighlight(false);
		PlaceRect(Rect(0, 0, 10, 10));
	}
	void Press() { pushed = true; }
};

// The top-left corner of the black picture in a 10 x 10 paint of the button.
Point PictureAt(Flat& b)
{
	Image img = QelTest::Painted(10, 10, [&](Draw& w) { b.PaintView(w); });
	// Rows are scanned top down, so the first black pixel is the corner only while nothing else
	// paints black.
	for(int y = 0; y < 10; y++)
		for(int x = 0; x < 10; x++)
			if(QelTest::At(img, x, y) == Color(0, 0, 0))
				return Point(x, y);
	return Point(-1, -1);
}

TEST(FlatButton, PressedPicturesMoveTowardsTheirSide)
{
	Flat l;
	// Centred: (10 - 4) / 2 = 3 on both axes; pressing then shifts it by (-1, +1) here and (+1,
	// +1) below.
	EXPECT_EQ(PictureAt(l), Point(3, 3));
	l.Press();
	EXPECT_EQ(PictureAt(l), Point(2, 4));
	Flat r;
	r.SetPointsLeft(false);
	r.Press();
	EXPECT_EQ(PictureAt(r), Point(4, 4));
}

TEST(FlatSpin, UnclickableTextStaysPlain)
{
	FlatSpin s;
	s.PlaceRect(Rect(0, 0, 120, 20));
	s.SetText("March");
	s.PointerMove(Point(60, 10), 0);
	EXPECT_FALSE(s.IsTextHot());
	s.SetTextClickable();
	s.PointerMove(Point(60, 10), 0);
	EXPECT_TRUE(s.IsTextHot());
	s.PointerMove(Point(1, 10), 0);
	EXPECT_FALSE(s.IsTextHot());
	int w = s.PreferredWidth("March");
	int lw = CtrlImg::smallleft().GetWidth(), rw = CtrlImg::smallright().GetWidth();
	// Each arrow adds its image width plus half of it, at least 8: a 10 pixel image takes 10 + 8 =
	// 18.
	EXPECT_EQ(w, s.PreferredWidth("March", false) + lw + std::max(lw / 2, 8) + rw + std::max(rw / 2, 8));
}

TEST(DataPusher, ClickRunsTheHookThenTheAction)
{
	DataPusher p;
	std::string calls;
	p.editHook = [&] { calls += "hook "; };
	p.SetAction([&] { calls += "action"; });
	p.PerformClick();
	EXPECT_EQ(calls, "hook action");
	p.PutValue(5);
	// Cleared first, so the flag would show if putting an equal value counted as a modification.
	p.ClearModified();
	p.PutValue(5);
	EXPECT_FALSE(p.IsModifiedFlag());
	p.SetValueNoEdit(6);
	EXPECT_EQ(p.FetchValue().GetInt(), 6);
	EXPECT_FALSE(p.IsModifiedFlag());
}

TEST(EditFieldPassword, DescriptionsAndCopiesKeepTheTextIn)
{
	EditField f;
	f.SetPassword();
	f.ReplaceText(String("hunter2").ToWString());
	// Find gives -1 when the text occurs nowhere.
	EXPECT_EQ(DescribeCtrl(&f).Find("hunter2"), -1);
	EXPECT_EQ(f.RenderSelectionData("wtext"), String());
}

} // namespace
