// Menu items: the key text at the right, the mark pictures, measuring, which keys each item
// takes, and disabled top items.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

const int W = 240, H = 22;

Image PaintItem(MenuItem& item)
{
	item.PlaceRect(Rect(0, 0, W, H));
	return QelTest::Painted(W, H, [&](Draw& w) { item.PaintView(w); });
}

// Whether any pixel of the columns x0..x1 differs from white.
bool Inked(const Image& img, int x0, int x1)
{
	for(int y = 0; y < H; y++)
		for(int x = x0; x <= x1; x++)
			if(QelTest::At(img, x, y) != Color(255, 255, 255))
				return true;
	return false;
}

bool Same(const Image& a, const Image& b)
{
	for(int y = 0; y < H; y++)
		for(int x = 0; x < W; x++)
			if(QelTest::At(a, x, y) != QelTest::At(b, x, y))
				return false;
	return true;
}

TEST(MenuItem, TheRightTextIsWhatFollowsTheTabElseTheAccelerator)
{
	MenuItem items[4];
	const char *texts[] = {"Open\tCtrl+O", "Open\tCtrl+O", "Open", "Open"};
	const dword keys[] = {K_F1, 0, K_F1, 0};
	for(int i = 0; i < 4; i++)
		items[i].SetItemText(texts[i]).SetAccelKey(keys[i]);
	MenuItem *keyed = &items[2], *plain = &items[3];
	Image a = PaintItem(items[0]), b = PaintItem(items[1]), c = PaintItem(items[2]), d = PaintItem(items[3]);
	EXPECT_TRUE(Same(a, b));               // the text after the tab, whatever the key
	EXPECT_TRUE(Inked(c, W / 2, W - 1));   // the key's text
	EXPECT_FALSE(Inked(d, W / 2, W - 1));  // nothing at the right
	EXPECT_TRUE(Inked(d, 20, W / 2));
	EXPECT_EQ(plain->GetText(), "Open");
	// The key text makes the item wider.
	EXPECT_GT(keyed->MinimumSize().cx, plain->MinimumSize().cx);
	EXPECT_EQ(plain->MinimumSize().cy, std::max(LayoutZoomY(4), StdFont().GetAscent() + StdFont().GetDescent() + LayoutZoomY(6)));
}

TEST(MenuItem, MarksWithoutAPictureShowTheMarkImages)
{
	struct Case { int mark; bool set; int image; } cases[] = {
		{1, true, 72}, {1, false, 73}, {3, false, 75}, {3, true, 76},
	};
	for(const Case& c : cases) {
		MenuItem m, pictured;
		m.SetItemText("Word wrap");
		if(c.mark == 1)
			m.SetCheckMark(c.set);
		else
			m.SetRadioMark(c.set);
		EXPECT_EQ(m.GetMark(), c.mark + c.set);
		Image img = CtrlImg::ImageAt(c.image);
		if(c.set) {
			EXPECT_FALSE(img.IsEmpty());
		}
		// What the item paints in its icon column is the mark's picture, drawn alone.
		pictured.SetItemText("Word wrap");
		pictured.SetItemImage(img);
		EXPECT_TRUE(Same(PaintItem(m), PaintItem(pictured))) << c.image;
	}
}

TEST(MenuItem, EachItemKindTakesItsOwnKeys)
{
	int runs = 0;
	MenuItem item;
	item.SetItemText("&Open");
	item.SetAccelKey(K_F1);
	item.SetAction([&] { runs++; });
	const dword alt = K_ALT | K_VIRTUAL;
	struct Case { dword key; bool taken; } cases[] = {
		{K_F1, true}, {alt | 'O', true}, {'o', true}, {'O', true}, {'p', false}, {K_VIRTUAL | 'O', false},
	};
	for(const Case& c : cases) {
		int before = runs;
		EXPECT_EQ(item.ShortcutKey(c.key), c.taken) << c.key;
		EXPECT_EQ(runs - before, c.taken ? 1 : 0) << c.key;
	}
	item.SetItemEnabled(false);
	EXPECT_FALSE(item.ShortcutKey(K_F1));
	EXPECT_FALSE(item.KeyInput(K_ENTER, 1));

	// A sub-menu item opens on its Alt form only, not on the plain letter.
	SubMenuItem sub;
	sub.SetItemText("&Recent");
	EXPECT_FALSE(sub.ShortcutKey('r'));
	EXPECT_TRUE(sub.ShortcutKey(alt | 'R'));   // taken (not open: the item has no window)
	EXPECT_FALSE(sub.GetMenu().IsWindowOpen());
}

TEST(MenuItem, ADisabledTopMenuNeitherOpensOnAClickNorOnAPass)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	TopWindow w;
	MenuBar bar;
	w.PlaceRect(Rect(650, 100, 950, 200));
	w.AppendFrame(bar);
	bar.SetMenu([](Bar& b) {
		b.AddCascade("File", [](Bar& m) { m.AddItem("New", [] {}); });
		b.AddCascade(false, "Edit", [](Bar& m) { m.AddItem("Copy", [] {}); });
	});
	w.OpenUnowned();
	QelTest::PumpFor(20);
	TopSubMenuItem& file = dynamic_cast<TopSubMenuItem&>(bar.GetItem(0));
	TopSubMenuItem& edit = dynamic_cast<TopSubMenuItem&>(bar.GetItem(1));
	edit.LeftPress(Point(1, 1), 0);
	EXPECT_FALSE(edit.GetMenu().IsWindowOpen());
	EXPECT_EQ(bar.GetSubMenu(), nullptr);
	file.LeftPress(Point(1, 1), 0);
	ASSERT_TRUE(file.GetMenu().IsWindowOpen());
	EXPECT_EQ(bar.GetSubMenu(), &file.GetMenu());
	EXPECT_EQ(file.VisualState(), 2);
	edit.PointerEnter(Point(1, 1), 0);   // the open menu does not follow onto it
	EXPECT_TRUE(file.GetMenu().IsWindowOpen());
	EXPECT_FALSE(edit.GetMenu().IsWindowOpen());
	bar.CloseMenuChain();
	EXPECT_FALSE(file.GetMenu().IsWindowOpen());
	EXPECT_EQ(bar.GetSubMenu(), nullptr);
	w.DestroyNativeWindow(); // a close takes two seconds under Wine
}

} // namespace
