// Spin buttons: where the frame places its two buttons and what it takes from its owner.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

SpinButtonsStyle StyleOf(int width, int over, bool onSides, int spacing = 0)
{
	SpinButtonsStyle s = SpinButtonsStyle::Default();
	s.width = width;
	s.over = over;
	s.onSides = onSides;
	s.spacing = spacing;
	return s;
}

TEST(SpinButtons, PlacesTheButtonsAndTakesTheirFootprint)
{
	struct Case {
		Rect r;
		int  width, over;
		bool onSides;
		Rect inc, dec, left;
		int  spacing = 0;
	} cases[] = {
		{Rect(0, 0, 100, 20), 12, 0, false, Rect(88, 0, 100, 10), Rect(88, 10, 100, 20), Rect(0, 0, 88, 20)},
		{Rect(0, 0, 100, 21), 12, 0, false, Rect(88, 0, 100, 10), Rect(88, 10, 100, 21), Rect(0, 0, 88, 21)},
		// Narrower than twice the width: half the owner's width.
		{Rect(0, 0, 16, 20), 12, 0, false, Rect(8, 0, 16, 10), Rect(8, 10, 16, 20), Rect(0, 0, 8, 20)},
		// Reaching 2 pixels over the owner's area.
		{Rect(0, 0, 100, 20), 12, 2, false, Rect(90, 0, 102, 10), Rect(90, 10, 102, 20), Rect(0, 0, 90, 20)},
		{Rect(0, 0, 100, 20), 12, 2, true, Rect(90, 0, 102, 20), Rect(-2, 0, 10, 20), Rect(10, 0, 90, 20)},
		// Spacing between stacked buttons, taken from their height, at most half of it; buttons
		// on the sides share no edge and keep their places.
		{Rect(0, 0, 100, 20), 12, 0, false, Rect(88, 0, 100, 9), Rect(88, 11, 100, 20), Rect(0, 0, 88, 20), 2},
		{Rect(0, 0, 100, 21), 12, 0, false, Rect(88, 0, 100, 9), Rect(88, 11, 100, 21), Rect(0, 0, 88, 21), 2},
		{Rect(0, 0, 100, 20), 12, 0, false, Rect(88, 0, 100, 5), Rect(88, 15, 100, 20), Rect(0, 0, 88, 20), 40},
		{Rect(0, 0, 100, 20), 12, 2, true, Rect(90, 0, 102, 20), Rect(-2, 0, 10, 20), Rect(10, 0, 90, 20), 2},
	};
	for(const Case& c : cases) {
		SpinButtonsStyle s = StyleOf(c.width, c.over, c.onSides, c.spacing);
		SpinButtons spin;
		spin.SetStyle(s);
		Ctrl owner;
		spin.FrameAdd(owner);
		Rect r = c.r;
		spin.FrameLayout(r);
		EXPECT_EQ(r, c.left) << c.spacing;
		owner.PlaceRect(Rect(0, 0, 100, 30));
		EXPECT_EQ(spin.inc.PlacedRect(), c.inc) << c.r.right << " " << c.over << c.onSides << " " << c.spacing;
		EXPECT_EQ(spin.dec.PlacedRect(), c.dec) << c.r.right << " " << c.over << c.onSides << " " << c.spacing;
		spin.FrameRemove();
		EXPECT_EQ(spin.inc.GetParent(), nullptr);
	}
}

TEST(SpinButtons, HiddenButtonsStillCountInTheSize)
{
	SpinButtonsStyle s = StyleOf(12, 2, true);
	SpinButtons spin;
	spin.SetStyle(s);
	spin.Show(false);
	Rect r(0, 0, 100, 20);
	spin.FrameLayout(r);
	EXPECT_EQ(r, Rect(0, 0, 100, 20));
	EXPECT_FALSE(spin.inc.IsVisible());
	Size sz(100, 20);
	spin.FrameAddSize(sz);
	EXPECT_EQ(sz, Size(120, 20));
}

// The synthetic skins space the stacked buttons apart; the gap shows the field's paper, which
// follows the field's state.
TEST(SpinButtons, TheGapBetweenStackedButtonsShowsTheFieldsPaper)
{
	int k = IsUHDMode() ? 2 : 1;
	for(auto skin : {StandardSkin, FlatDarkSkin}) {
		SetSkin(skin);
		EXPECT_EQ(SpinButtonsStyle::Default().spacing, 2 * k);
		EXPECT_EQ(SpinButtonsStyle::Alternate().spacing, 2 * k);
		EditIntSpin field;
		field.PutValue(Value(7));
		field.PlaceRect(Rect(0, 0, 80, 24));
		field.SyncLayout(1);
		Rect up = field.spin.inc.PlacedRect(), down = field.spin.dec.PlacedRect();
		ASSERT_EQ(down.top - up.bottom, 2 * k);
		for(bool enabled : {true, false}) {
			field.SetEnabled(enabled);
			Image img = Painted(80, 24, [&](Draw& w) { field.DrawCtrl(w); }, Color(1, 2, 3));
			for(int y = up.bottom; y < down.top; y++)
				for(int x = up.left; x < up.right; x++)
					ASSERT_EQ(At(img, x, y), field.PaperColor()) << x << ", " << y << (enabled ? "" : " disabled");
		}
	}
	SetSkin(HostPlatformSkin);
	EXPECT_EQ(SpinButtonsStyle::Default().spacing, 0);
}

} // namespace
