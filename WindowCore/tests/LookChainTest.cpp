// The look-painter chain and the skin-value bracket, with the skinnable margin and the
// rich-text zoom of the package's shared pieces.
#include "GdiFixtures.h"

#include <string>

using namespace Qel;
using namespace QelTest;

namespace {

std::string calls;

Value Older(Draw&, const Rect&, const Value& look, int op, Color)
{
	calls += "o";
	return look == Value(1) || look == Value(2) ? Value(String("older")) : Value();
}

Value Newer(Draw&, const Rect&, const Value& look, int op, Color)
{
	calls += "n";
	if(op == LOOK_MARGINS)
		return Rect(1, 2, 3, 4);
	return look == Value(2) ? Value(String("newer")) : Value();
}

} // namespace

TEST(LookChain, NewestFirstUntilOneAnswers) {
	RegisterLookPainter(Older);
	RegisterLookPainter(Newer);
	RegisterLookPainter(Older); // already there: stays where it was
	NilDraw w;
	calls.clear();
	EXPECT_EQ(PaintLookDispatch(w, Rect(0, 0, 5, 5), 2, LOOK_PAINT, Color()), Value(String("newer")));
	EXPECT_EQ(PaintLookDispatch(w, Rect(0, 0, 5, 5), 1, LOOK_PAINT, Color()), Value(String("older")));
	EXPECT_EQ(calls, "nno");
	EXPECT_EQ(PaintLookDispatch(w, Rect(0, 0, 5, 5), 3, LOOK_MARGINS, Color()), Value(Rect(1, 2, 3, 4)));
	calls.clear();
	EXPECT_TRUE(PaintLookDispatch(w, Rect(0, 0, 5, 5), 7, LOOK_PAINT, Color()).IsNull());
	EXPECT_EQ(calls.substr(0, 2), "no");
	calls.clear();
	for(int op : {LOOK_PAINT, LOOK_MARGINS, LOOK_PAINT_EDGE})
		EXPECT_TRUE(PaintLookDispatch(w, Rect(0, 0, 5, 5), Value(), op, Color()).IsNull());
	EXPECT_EQ(calls, "");
	// An inverted rectangle: a zero rectangle at once, even for painting.
	EXPECT_EQ(PaintLookDispatch(w, Rect(5, 0, 4, 5), 2, LOOK_PAINT, Color()), Value(Rect(0, 0, 0, 0)));
	EXPECT_EQ(PaintLookDispatch(w, Rect(0, 5, 5, 4), 2, LOOK_MARGINS, Color()), Value(Rect(0, 0, 0, 0)));
	EXPECT_EQ(calls, "");
	PaintLook(w, Rect(0, 0, 1, 1), 2);
	EXPECT_EQ(calls, "n");
}

TEST(SkinValues, TheBracketRestoresDefaultsAndSetsTheFlags) {
	SkinFlagValue::Set(1);
	SetStyleFace(Color(20, 20, 20));
	EXPECT_EQ(SkinFlagValue::Get(), 1);
	ClearSkinChanged();
	ResetSkinValues();
	ReapplySkinValues();
	EXPECT_EQ(SkinFlagValue::Get(), 0);
	EXPECT_TRUE(IsSkinChanged());
	EXPECT_FALSE(IsDarkFace()); // the default face is light again

	ResetSkinValues();
	SetStyleFace(Color(20, 20, 20)); // the "skin"
	SetStyleLabelText(Color(250, 250, 250));
	ReapplySkinValues();
	EXPECT_TRUE(IsDarkFace());
	EXPECT_TRUE(IsLabelContrast()); // dark text, light label text
	EXPECT_EQ(StyleFace(), Color(20, 20, 20));
	ResetSkinValues();
	ReapplySkinValues();
	EXPECT_FALSE(IsLabelContrast());
}

// Read before any test runs: the layout zoom of the window core's start sets it later.
static const Zoom sInitialRichTextZoom = *RichTextZoomValue();

TEST(RichTextZoom, StartsAt96To600) {
	EXPECT_EQ(sInitialRichTextZoom, Zoom(96, 600));
	EXPECT_EQ(sInitialRichTextZoom * 600, 96);
	SetRichTextZoom(120, 600);
	EXPECT_EQ(*RichTextZoomValue(), Zoom(120, 600));
	SetRichTextZoom(96, 600);
}

TEST(WindowCorePackage, InitialisersRunOnce) {
	InitPainterHooks();
	InitPainterHooks();
	InitRichImageTypes();
	// The GDI image target was offered only where no factory stood; a later offer is ignored.
	EXPECT_TRUE(HasImageAnyDrawFactory());
	SetImageAnyDrawFactoryIfNone([](Size) -> Draw * { return new NilDraw; }, [](Draw *) { return Image(); });
	ImageAnyDraw d(2, 2);
	d.FillRect(0, 0, 2, 2, Color(9, 9, 9));
	EXPECT_EQ(d.GetImage().GetSize(), Size(2, 2));
}

TEST(ScreenPixel, ReadsTheDisplay) {
	HDC dc = GetWindowDC(GetDesktopWindow());
	COLORREF c = GetPixel(dc, 3, 4);
	ReleaseDC(GetDesktopWindow(), dc);
	EXPECT_EQ(GetScreenPixel(3, 4), Color::FromRaw(c & 0xFFFFFF));
}
