// The synthetic skins: every widget drawn from a handful of colours, rounded ("Standard",
// "Gray", "Dark") or square ("Flat" ...), and the skin list.
#include <Widgets/Widgets.h>

namespace Qel {

void MakeSyntheticSkin(int roundness, Color face, Color second, const int (&adjust)[4])
{
	// Must run before the colours below are read, since it may replace the disabled colour that
	// t[3] copies.
	KeepTextsReadable();
	int k = IsUHDMode() ? 2 : 1;
	int R = roundness * k;
	Color g(128, 128, 128);
	Color h[4], t[4];
	for(int s = 0; s < 4; s++) {
		// A face of 240 with the adjustments 10, 80, -5 and -10 gives 250, 255, 235 and 230. Index
		// 3 is the disabled state throughout.
		h[s] = AdjustColor(face, adjust[s]);
		t[s] = s == 3 ? StyleDisabled() : StyleText();
	}
	SetGuiEffectsLevel(2);
	ImlOverrideByName(CtrlsImg::Init(), CtrlsImg::Init());
	for(int i = 0; i < 6; i++)
		CtrlsImg::Set(CtrlsImg::I_DA + i, CtrlsImg::ImageAt(CtrlsImg::I_kDA + i));

	Image imgs[4], small[4];
	// The first pass writes the normal button and also builds the pictures shared by the other
	// widgets. The second only gives the default button its border of double width.
	for(int pass = 0; pass < 2; pass++) {
		ButtonStyle& b = SkinWrite(pass ? ButtonStyle::OkDefault() : ButtonStyle::Normal());
		b.focusMargin = 4 * k;
		for(int s = 0; s < 4; s++) {
			b.look[s] = MakeSolidButton(R, h[s], (pass + 1) * k, g);
			b.imageColor[s] = b.textColor[s] = t[s];
			if(pass)
				continue;
			imgs[s] = MakeSolidButton(R, h[s], k, g);
			// Small parts get a corner radius of one unscaled pixel in the rounded skins and none
			// in the flat ones.
			small[s] = MakeSolidButton(R ? k : 0, h[s], k, g);
			Color p = s == 0 ? StylePaper() : s == 1 ? BlendColors(StylePaper(), StyleFace(), 128) : StyleFace();
			// Shapes are given in a 14 x 14 space and scaled by k, so the same coordinates serve
			// both modes. draw runs before paint returns, which makes capturing the loop variables
			// by reference sound.
			auto paint = [&](auto draw) {
				ImagePainter w(14 * k, 14 * k);
				w.Clear(RGBA{0, 0, 0, 0});
				w.Scale(k);
				draw(w);
				return w.GetResult();
			};
			// Fills positions 0 to 3 with empty circles and 4 to 7 with dotted ones, one per
			// state.
			for(int dot = 0; dot < 2; dot++)
				CtrlsImg::Set(s + 4 * dot, paint([&](Painter& w) {
					w.Circle(7, 7, 6).Fill(p).Stroke(1.0, g);
					if(dot)
						w.Circle(7, 7, 4).Fill(t[s]);
				}));
			// Positions 8 to 11 get the empty box, 12 to 15 the tick and 16 to 19 the bar. These
			// are bare indices into CtrlsImg, so its order must not change without them.
			for(int j = 3; j >= 1; j--)
				CtrlsImg::Set((j == 3 ? 8 : j == 2 ? 12 : 16) + s, paint([&](Painter& w) {
					w.RectPath(1, 1, 12, 12).Fill(p).Stroke(1.0, g);
					if(j == 2)
						w.Move(3, 7).Line(7, 10).Line(11, 4).Stroke(2.0, t[s]);
					if(j == 1)
						w.RectPath(3, 6, 8, 2).Fill(t[s]);
				}));
		}
	}
	// Needs imgs and t complete. The style writes that follow have the last word on any field this
	// call sets as well.
	ChSynthetic(imgs, t, false);
	{
		ToolButtonStyle& s = SkinWrite(ToolButtonStyle::Default());
		s.look[0] = s.look[3] = Image();
		s.look[1] = s.look[5] = small[1];
		s.look[2] = s.look[4] = small[2];
	}
	// The menu pictures are copied from CtrlsImg as it is now, so replacements made there later
	// would not reach them.
	CtrlImg::ReplaceImage(CtrlImg::I_MenuCheck0, CtrlsImg::ImageAt(CtrlsImg::I_O0));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuCheck1, CtrlsImg::ImageAt(CtrlsImg::I_O1));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuRadio0, CtrlsImg::ImageAt(CtrlsImg::I_S0));
	CtrlImg::ReplaceImage(CtrlImg::I_MenuRadio1, CtrlsImg::ImageAt(CtrlsImg::I_S1));
	{
		int n = 14 * k;
		// Capping at 215 first keeps the sum within 255: 192 becomes 232, while 230 becomes 255.
		Color c1(std::min(second.GetR(), 215) + 40, std::min(second.GetG(), 215) + 40, std::min(second.GetB(), 215) + 40);
		ImagePainter w(n, n);
		w.RectPath(0, 0, n, n).FillLinear(0, 0, ColorToRGBA(c1), n, 0, ColorToRGBA(StylePaper()));
		Image m = w.GetResult();
		auto spotted = [&](const Image& img) {
			Image x = img;
			ImageBuffer b(x);
			b.SetHotSpot(Point(2 * k, 2 * k));
			b.Set2ndSpot(Point(0, 0));
			return Image(b);
		};
		// The clockwise turn brings the lighter left edge c1 to the top, so the horizontal bar is
		// shaded across its thickness too.
		Image vertical = spotted(m), horizontal = spotted(Rotate90Cw(m));
		ScrollBarStyle& s = SkinWrite(ScrollBarStyle::Default());
		// Offsets for the four states: a second colour of 192 gives thumbs of 192, 202, 182 and
		// 172.
		static const int thumb[] = {0, 10, -10, -20};
		for(int i = 0; i < 4; i++) {
			s.hupper[i] = s.hlower[i] = horizontal;
			s.vupper[i] = s.vlower[i] = vertical;
			s.vthumb[i] = s.hthumb[i] = AdjustColor(second, thumb[i]);
		}
	}
	{
		MenuBarStyle& s = SkinWrite(MenuBarStyle::Default());
		s.topItemLook[1] = BlendColors(StyleHighlight(), StylePaper(), 128);
		s.checkLook = small[2];
	}
	SetPopupAnimationKind(1);
	MakePromptIcons();
}

// Brightness steps in state order, the disabled state last; the large second step makes that state
// clearly lighter than the others.
static const int kStandardAdjust[4] = {10, 80, -5, -10};
static const int kGrayAdjust[4] = {0, 70, -15, -20};

static void StandardColours()
{
	SetStyleFace(Color(240, 240, 240));
	SetStyleMenu(Color(240, 240, 240));
	SetStyleHighlight(Color(50, 50, 250));
}

static void GrayColours() { SetStyleHighlight(Color(128, 128, 128)); }

static void DarkColours()
{
	SetStylePaper(Color(0, 0, 0));
	SetStyleHighlight(Color(128, 128, 128));
	SetStyleHighlightText(Color(255, 255, 255));
}

void StandardSkin()
{
	// The order matters here and in the skins below: a reset after the colours would undo them,
	// and the colours passed to MakeSyntheticSkin are read at the call.
	ResetSkinValues();
	StandardColours();
	MakeSyntheticSkin(3, StyleFace(), StyleLightGray(), kStandardAdjust);
}

void GraySkin()
{
	ResetSkinValues();
	GrayColours();
	MakeSyntheticSkin(3, StylePaleGray(), StyleLightGray(), kGrayAdjust);
}

void DarkSkin()
{
	ResetSkinValues();
	DarkColours();
	// With black paper the scroll-bar gradient runs from a lightened grey down to black, and the
	// thumbs start from the same grey as the faces.
	MakeSyntheticSkin(3, StylePaleGray(), StylePaleGray(), kStandardAdjust);
}

void FlatSkin()
{
	ResetSkinValues();
	StandardColours();
	// Roundness 0 is the only difference from StandardSkin; the flat skins below pair with
	// GraySkin and DarkSkin in the same way.
	MakeSyntheticSkin(0, StyleFace(), StyleLightGray(), kStandardAdjust);
}

void FlatGraySkin()
{
	ResetSkinValues();
	GrayColours();
	MakeSyntheticSkin(0, StylePaleGray(), StyleLightGray(), kGrayAdjust);
}

void FlatDarkSkin()
{
	ResetSkinValues();
	DarkColours();
	MakeSyntheticSkin(0, StylePaleGray(), StylePaleGray(), kStandardAdjust);
}

Vector<SkinList::Item> SkinList::Get()
{
	static const Record records[] = {
		{HostPlatformSkin, "Host platform"}, {ClassicSkin, "Classic"}, {StandardSkin, "Standard"},
		{GraySkin, "Gray"}, {DarkSkin, "Dark"}, {FlatSkin, "Flat"}, {FlatGraySkin, "Flat Gray"},
		{FlatDarkSkin, "Flat Dark"},
	};
	SkinList list;
	// The count is passed by hand, so a new row in the table needs a new number here.
	list.InitFrom(records, 8);
	// items is a member of a local object, so without the move the vector would not be treated as
	// a temporary on return.
	return std::move(list.items);
}

} // namespace Qel
