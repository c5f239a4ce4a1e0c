// Check boxes: the click cycle, value input, box pictures and the enabled box content.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

TEST(Option, ClicksCycleTheValue)
{
	Option o;
	int actions = 0;
	o.SetAction([&] { actions++; });
	o.PerformClick();
	EXPECT_EQ(o.Get(), 1);
	o.PerformClick();
	EXPECT_EQ(o.Get(), 0);

	// The switch itself leaves the value at 0 and runs no action, so the cycle below starts from
	// off.
	o.SetThreeState();   // 0, Null, 1, 0
	EXPECT_EQ(o.BoxImageIndex(), 8);
	o.PerformClick();
	EXPECT_TRUE(IsNull(o.Get()));
	EXPECT_EQ(o.BoxImageIndex(), 16);
	o.PerformClick();
	EXPECT_EQ(o.Get(), 1);
	EXPECT_EQ(o.BoxImageIndex(), 12);
	o.PerformClick();
	EXPECT_EQ(o.Get(), 0);
	// Two clicks in the two-state form plus three in the three-state form: each ran the action
	// once, the step to Null included.
	EXPECT_EQ(actions, 5);

	o.Disable();
	// The index is a base for the value (8 off, 12 on, 16 Null) plus the visual state. The switch
	// look has its own bases, so a disabled on counts from 4 instead of 12.
	EXPECT_EQ(o.BoxImageIndex(), 8 + CTRL_DISABLED);
	o.SetSwitchLook();
	o.Set(1);
	EXPECT_EQ(o.BoxImageIndex(), 4 + CTRL_DISABLED);
}

TEST(Option, PutValueReadsTextsAndInts)
{
	// Of the texts only "1" turns the option on; "true" gives 0. An empty text and a null Value
	// both follow SetNotNull: 0 when it is set, Null otherwise. Integers are stored unchanged.
	struct Case {
		Value v;
		bool  notNull;
		int   stored;
	} cases[] = {
		{Value(String("1")), true, 1},  {Value(String("true")), true, 0},
		{Value(String("")), true, 0},   {Value(String("")), false, INT_NULL},
		{Value(5), true, 5},            {Value(), true, 0},
		{Value(), false, INT_NULL},     {Value(WString("1")), true, 1},
	};
	for(const Case& c : cases) {
		Option o;
		// No case expects 7, so a PutValue that left the old value in place would fail every row.
		o.Set(7);
		o.SetNotNull(c.notNull);
		o.PutValue(c.v);
		EXPECT_EQ(o.Get(), c.stored) << c.v.ToString() << " " << c.notNull;
	}
	Option o;
	o.PutValue(Value(5));
	EXPECT_EQ(o.BoxImageIndex(), 8);   // a stored 5 paints as off
	EXPECT_EQ(o.FetchValue(), Value(5));
}

TEST(Option, EnableBoxFollowsTheValue)
{
	Ctrl parent;
	parent.PlaceRect(Rect(0, 0, 200, 200));
	Option box;
	Ctrl inside, outside;
	parent.AppendChild(box);
	parent.AppendChild(inside);
	parent.AppendChild(outside);
	box.PlaceRect(Rect(10, 10, 110, 110));
	inside.PlaceRect(Rect(20, 30, 80, 50));
	outside.PlaceRect(Rect(120, 30, 180, 50));
	box.SetThreeState();
	box.SetEnableBox();
	EXPECT_FALSE(inside.IsEnabled());
	EXPECT_TRUE(outside.IsEnabled());
	box.PerformClick();   // Null counts as on
	EXPECT_TRUE(inside.IsEnabled());
	box.PerformClick();
	EXPECT_TRUE(inside.IsEnabled());
	box.PerformClick();
	EXPECT_FALSE(inside.IsEnabled());
	EXPECT_TRUE(outside.IsEnabled());
}

TEST(Option, DisabledLabelIgnoresItsTextColour)
{
	Option o;
	o.AssignLabel("Check");
	o.SetTextColor(Color(200, 0, 0));
	o.PlaceRect(Rect(0, 0, 80, 20));
	// Counts exact matches only; blended edge pixels of the text are left out.
	auto reds = [&] {
		Image img = Painted(80, 20, [&](Draw& w) { o.PaintView(w); });
		int n = 0;
		for(int y = 0; y < 20; y++)
			for(int x = 0; x < 80; x++)
				n += At(img, x, y) == Color(200, 0, 0);
		return n;
	};
	EXPECT_GT(reds(), 0);
	o.Disable();
	EXPECT_EQ(reds(), 0);
}

} // namespace

namespace {

TEST(ButtonOption, ReleaseTogglesAndDragOffDropsThePress)
{
	ButtonOption b;
	int actions = 0;
	b.SetAction([&] { actions++; });
	b.LeftPress(Point(1, 1), K_MOUSELEFT);
	EXPECT_TRUE(b.IsPushed());
	b.PointerMove(Point(1, 1), 0);   // the button was let go elsewhere
	EXPECT_FALSE(b.IsPushed());
	// Moving back with the button held pushes it again, so the release below toggles. The dropped
	// press ran no action, hence a count of 1.
	b.PointerMove(Point(1, 1), K_MOUSELEFT);
	b.LeftRelease(Point(1, 1), 0);
	EXPECT_TRUE(b.IsChecked());
	EXPECT_FALSE(b.IsPushed());
	EXPECT_EQ(actions, 1);
	EXPECT_EQ(b.FetchValue(), Value(1));
	b.SetEditable(false);
	b.LeftPress(Point(1, 1), K_MOUSELEFT);
	b.LeftRelease(Point(1, 1), 0);
	EXPECT_TRUE(b.IsChecked());
}

TEST(ButtonOption, ValuesAndStreaming)
{
	struct Case {
		Value v;
		bool  checked;
	} cases[] = {
		{Value(), false}, {Value(String("1")), true}, {Value(String("yes")), false},
		{Value(7), true}, {Value(0), false},
	};
	for(const Case& c : cases) {
		ButtonOption b;
		// Starts checked, so the false rows prove that the value clears it.
		b.PutValue(Value(1));
		b.PutValue(c.v);
		EXPECT_EQ(b.IsChecked(), c.checked) << c.v.ToString();
	}
	ButtonOption on, back;
	on.PutValue(Value(1));
	StringStream out;
	// StreamValue both stores and loads; the stream's direction decides which.
	on.StreamValue(out);
	StringStream in(out.GetResult());
	back.StreamValue(in);
	EXPECT_TRUE(back.IsChecked());
	EXPECT_TRUE(ButtonOptionStyle::ToolLook().look[1] == ToolButtonStyle::Default().look[1]);
}

} // namespace
