// Static widgets: labels lending access keys, label-box lines, separators and displays.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// A ctrl that takes the focus and uses the given access key.
struct Field : Ctrl {
	dword key = 0;
	dword UsedAccessKeys() const override { return AccessKeyBit(int(key)); }
};

TEST(Label, LendsAKeyToTheNextCtrlWithoutOne)
{
	Ctrl parent;
	Label l;
	Field f;
	parent.AppendChild(l);
	parent.AppendChild(f);
	l.AssignLabel("seed url");
	parent.DistributeAccessKeys(AccessKeyBit('S'));
	EXPECT_EQ(l.GetAccessKey(), dword('E'));
	EXPECT_EQ(l.GetText(), "seed url");

	Label l2;
	Field g;
	g.key = 'Q';
	parent.AppendChild(l2);
	parent.AppendChild(g);
	l2.AssignLabel("other");
	parent.DistributeAccessKeys(0);
	EXPECT_EQ(l2.GetAccessKey(), 0u);

	Label l3;
	Button b;   // push controls never take the initial focus, so lend nothing
	parent.AppendChild(l3);
	parent.AppendChild(b);
	l3.AssignLabel("third");
	parent.DistributeAccessKeys(0);
	EXPECT_EQ(l3.GetAccessKey(), 0u);
	l3.SetNoAutoAccessKey();
	parent.DistributeAccessKeys(0);
	EXPECT_EQ(l3.UsedAccessKeys(), 0u);
}

TEST(Label, AccessKeyMovesTheFocusToTheNextCtrl)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	struct Host : Ctrl {
		Host()
		{
			PlaceRect(Rect(40, 40, 240, 140));
			OpenPopupOverWindow(nullptr, false, true);
			ProcessEvents();
		}
		~Host() override { DestroyNativeWindow(); }
	} host;
	Label l;
	Field f;
	l.SetLabel("&Name");
	EXPECT_EQ(l.GetText(), "Name");
	EXPECT_EQ(l.GetAccessKey(), (dword(1) << 16) | 'N');
	l.PlaceRect(Rect(0, 0, 50, 20));
	f.PlaceRect(Rect(60, 0, 100, 20));
	host.AppendChild(l);
	host.AppendChild(f);
	EXPECT_FALSE(l.ShortcutKey(K_ALT | K_VIRTUAL | 'M'));
	EXPECT_TRUE(l.ShortcutKey(K_ALT | K_VIRTUAL | 'N'));
	EXPECT_TRUE(f.HasFocus());
	host.RemoveChild(l);
	host.RemoveChild(f);
}

TEST(LabelBoxFrame, ShapeFollowsTheSize)
{
	InitWindowSystem(GetModuleHandleA(nullptr)); // measures the standard font
	int f = 2 * GetStdFontSize().cy;
	ASSERT_GT(f, 10);
	Color back(1, 200, 1);
	auto frame = [&](int cx, int cy, Color c) {
		return Painted(cx, cy, [&](Draw& w) { PaintLabelBoxFrame(w, Size(cx, cy), c, 3); }, back);
	};
	int level = GuiEffectsLevel();
	SetGuiEffectsLevel(1);
	Image box = frame(100, f + 4, Color());       // classic box: shadow top and left
	EXPECT_EQ(At(box, 50, 3), StyleShadow());
	EXPECT_EQ(At(box, 50, 4), StyleLight());
	EXPECT_EQ(At(box, 0, 10), StyleShadow());
	EXPECT_EQ(At(box, 50, 10), back);
	Image line = frame(100, f - 6, Color());      // a horizontal line across the middle
	EXPECT_EQ(At(line, 50, (f - 6) / 2), StyleShadow());
	EXPECT_EQ(At(line, 50, 3), back);
	Image vline = frame(f - 6, 100, Color());
	EXPECT_EQ(At(vline, (f - 6) / 2, 50), StyleShadow());

	// A colour takes the flat form even in the classic effects level: rounded corners.
	Image flat = frame(100, f + 4, Color(200, 0, 0));
	EXPECT_EQ(At(flat, 50, 3), Color(200, 0, 0));
	EXPECT_EQ(At(flat, 0, 10), Color(200, 0, 0));
	EXPECT_EQ(At(flat, 0, 3), back);
	EXPECT_EQ(At(flat, 1, 4), Color(200, 0, 0));
	EXPECT_EQ(At(flat, 99, f + 3), back);
	SetGuiEffectsLevel(2);
	Image plain = frame(100, f + 4, Color());     // flat, in the skin's box colour
	EXPECT_EQ(At(plain, 50, 3), LabelBoxColor());
	EXPECT_EQ(At(plain, 0, 3), back);
	SetGuiEffectsLevel(level);
}

// The synthetic skins give label boxes a look of their own; any other skin after them draws
// the lines again. The inks a box gave itself follow the skin; inks the program set stay.
TEST(LabelBox, LookAndInksFollowTheSkin)
{
	SetSkin(HostPlatformSkin);
	LabelBox box, inked;
	box.AssignLabel("Group");
	inked.AssignLabel("Group");
	inked.SetLabelInk(Color(200, 0, 0));
	for(Ctrl *c : {(Ctrl *)&box, (Ctrl *)&inked})
		c->PlaceRect(Rect(0, 0, 100, 60));
	auto textInk = [](LabelBox& b) {
		Image img = Painted(100, 60, [&](Draw& w) { b.PaintView(w); }, StyleFace());
		int n = 0;
		for(int y = 0; y < 14; y++)
			for(int x = 4; x < 60; x++)
				n += At(img, x, y) == LabelBoxTextColor();
		return n;
	};
	for(auto skin : {DarkSkin, StandardSkin, ClassicSkin, HostPlatformSkin}) {
		SetSkin(skin);
		EXPECT_EQ(LabelBoxLook().IsNull(), skin == ClassicSkin || skin == HostPlatformSkin);
		EXPECT_GT(textInk(box), 0);
		EXPECT_EQ(box.GetLabelRecord().ink, LabelBoxTextColor());
		EXPECT_EQ(inked.GetLabelRecord().ink, Color(200, 0, 0));
	}
}

// A static rectangle made under one skin shows the face of the skin that follows, unless the
// program gave it a look of its own.
TEST(StaticRect, TheDefaultFaceFollowsTheSkin)
{
	SetSkin(HostPlatformSkin);
	StaticRect plain, own;
	own.SetLook(Color(200, 0, 0));
	for(auto skin : {DarkSkin, ClassicSkin, HostPlatformSkin}) {
		SetSkin(skin);
		for(StaticRect *r : {&plain, &own})
			r->PlaceRect(Rect(0, 0, 20, 10));
		EXPECT_EQ(At(Painted(20, 10, [&](Draw& w) { plain.PaintView(w); }), 10, 5), StyleFace());
		EXPECT_EQ(At(Painted(20, 10, [&](Draw& w) { own.PaintView(w); }), 10, 5), Color(200, 0, 0));
	}
}

TEST(Separator, SquareViewsAreVertical)
{
	for(Size sz : {Size(7, 7), Size(7, 30), Size(30, 7)}) {
		SeparatorCtrl s;
		s.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
		Image img = Painted(sz.cx, sz.cy, [&](Draw& w) { s.PaintView(w); });
		bool vertical = sz.cx <= sz.cy;
		Point on = vertical ? Point(sz.cx / 2 - 1, sz.cy / 2) : Point(sz.cx / 2, sz.cy / 2 - 1);
		EXPECT_EQ(At(img, on.x, on.y), StyleShadow()) << sz.cx << "x" << sz.cy;
		EXPECT_EQ(At(img, vertical ? on.x : 1, vertical ? 1 : on.y), Color(255, 255, 255));
		EXPECT_EQ(s.MinimumSize(), Size(7, 7));
	}
}

TEST(StaticCtrls, SizesAndDisplays)
{
	DisplayCtrl d;
	EXPECT_EQ(d.MinimumSize(), Size(0, 0));
	Image blank = Painted(20, 10, [&](Draw& w) { d.PaintView(w); });
	EXPECT_EQ(At(blank, 5, 5), Color(255, 255, 255));
	d.PutValue(Value(5));
	EXPECT_EQ(d.FetchValue(), Value(5));

	ParentCtrl p;
	p.NoteMinimumSize(Size(40, 30));
	EXPECT_EQ(p.StandardSize(), Size(40, 30));

	ImageCtrl i;
	EXPECT_EQ(i.MinimumSize(), Size(0, 0));
	i.SetImage(PictureOf(4, 6, [](int, int) { return Color(9, 9, 9); }));
	i.PlaceRect(Rect(0, 0, 10, 10));
	Image img = Painted(10, 10, [&](Draw& w) { i.PaintView(w); });
	EXPECT_EQ(At(img, 3, 2), Color(9, 9, 9));
	EXPECT_EQ(At(img, 2, 2), Color(255, 255, 255));
}

TEST(StaticCtrls, PicturesKeepTheirRatio)
{
	DrawingDraw dd(Size(100, 50));
	dd.FillRect(0, 0, 100, 50, Color(0, 0, 200));
	Drawing blue = dd.FinishDrawing();
	Picture p;
	p.Set(blue);
	p.PlaceRect(Rect(0, 0, 40, 40));
	Image img = Painted(40, 40, [&](Draw& w) { p.PaintView(w); });
	EXPECT_EQ(At(img, 20, 20), Color(0, 0, 200));     // 40 x 20, centred vertically
	EXPECT_EQ(At(img, 20, 5), Color(255, 255, 255));
	EXPECT_EQ(At(img, 20, 34), Color(255, 255, 255));
	p.KeepRatio(false);
	Image filled = Painted(40, 40, [&](Draw& w) { p.PaintView(w); });
	EXPECT_EQ(At(filled, 20, 5), Color(0, 0, 200));
	Picture empty;
	empty.PlaceRect(Rect(0, 0, 10, 10));
	empty.SetBackground(Color(1, 2, 3));
	EXPECT_FALSE(empty.IsTransparent());
	EXPECT_EQ(At(Painted(10, 10, [&](Draw& w) { empty.PaintView(w); }), 5, 5), Color(1, 2, 3));
	empty.SetBackground(Color());
	EXPECT_TRUE(empty.IsTransparent());
}

} // namespace
