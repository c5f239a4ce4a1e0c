// The Classic skin: flat colours and bevels drawn with light and dark lines.
#include <Widgets/Widgets.h>

namespace Qel {

// ClassicSkin mixes its shades from the current style colours, so these must be set before it
// runs. Bevels come from DrawButtonFrame, which ClassicFrameImage turns into small pictures for
// the style records. The order of the blocks matters: Normal is filled first, Edge borrows two of
// its looks, and further buttons copy Edge. A last loop adds the tabs and the option and check
// marks state by state.
static const Color kGray(128, 128, 128);
static const Color kWhite(255, 255, 255);
static const Color kBlack(0, 0, 0);
static const Color kLightGray(192, 192, 192);

// Two rings of one pixel, a and b outside, c and e inside, then the fill: in an 8 x 8 picture that
// leaves 4 x 4 pixels from (2, 2).
void DrawButtonFrame(Draw& w, const Rect& r, Color a, Color b, Color c, Color e, Color fill)
{
	DrawFrameSides(w, r, a, a, b, b);
	Rect q(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
	DrawFrameSides(w, q, c, c, e, e);
	w.FillRect(Rect(q.left + 1, q.top + 1, q.right - 1, q.bottom - 1), fill);
}

Image ClassicFrameImage(Color a, Color b, Color c, Color e, Color fill)
{
	ImageDraw iw(8, 8);
	DrawButtonFrame(iw, Rect(0, 0, 8, 8), a, b, c, e, fill);
	// The hot spot lies just inside the two rings.
	return SetImageHotSpot(iw, 2, 2);
}

// Option and check images of one state i on the paper p.
static void PaintClassicMarks(int i, Color p)
{
	int k = IsUHDMode() ? 2 : 1;
	int n = 14 * k;
	for(int dot = 0; dot < 2; dot++) {
		ImagePainter w(n, n);
		w.Clear(RGBA{0, 0, 0, 0});
		w.Circle(7 * k, 7 * k, 6 * k).Fill(p);
		w.Circle(7 * k, 7 * k, 6 * k)
		    .StrokeLinear(2.0, 2 * k, 2 * k, ColorToRGBA(StyleGray()), 14 * k, 14 * k, ColorToRGBA(StyleWhite()));
		w.Circle(7 * k, 7 * k, 6 * k - 1).Fill(p);
		w.Circle(7 * k, 7 * k, 6 * k - 1)
		    .StrokeLinear(1.0, 2 * k + 1, 2 * k + 1, ColorToRGBA(StyleBlack()), 14 * k - 2, 14 * k - 2,
		                  ColorToRGBA(StyleFace()));
		if(dot)
			w.Circle(7 * k, 7 * k, 4 * k).Fill(StyleText());
		// State 2 goes to picture 2 without the dot and 6 with it.
		CtrlsImg::Set(i + 4 * dot, w.GetResult());
	}
	for(int j = 3; j >= 1; j--) {
		ImagePainter w(n, n);
		w.Clear(RGBA{0, 0, 0, 0});
		// The tl lines stop one pixel short, so the br lines own the two corners where the colours
		// meet.
		auto frame = [&](int d, Color tl, Color br) {
			w.RectPath(d, d, n - 2 * d - 1, 1).Fill(tl);
			w.RectPath(d, d, 1, n - 2 * d - 1).Fill(tl);
			w.RectPath(n - d - 1, d, 1, n - 2 * d).Fill(br);
			w.RectPath(d, n - d - 1, n - 2 * d, 1).Fill(br);
		};
		frame(0, StyleGray(), StyleWhite());
		frame(1, StyleBlack(), StyleLightGray());
		w.RectPath(2, 2, n - 4, n - 4).Fill(p);
		// Scaling starts after the frame, whose lines thus stay one pixel wide, while the marks
		// below are given on a 14-unit grid and double in UHD mode.
		w.Scale(k);
		if(j == 2)
			w.Move(3, 7).Line(7, 10).Line(11, 4).Stroke(2.0, StyleText());
		if(j == 1)
			w.RectPath(3, 6, 8, 2).Fill(StyleText());
		// Plain boxes start at 8, ticked ones at 12 and barred ones at 16, after the eight round
		// pictures.
		CtrlsImg::Set((j == 3 ? 8 : j == 2 ? 12 : 16) + i, w.GetResult());
	}
}

// Tabs of state i: the selected one in the face colour with its corner pixels, others darker.
static void ClassicTabs(int i, Color face, Color d, Color lf)
{
	TabCtrlStyle& s = SkinWrite(TabCtrlStyle::Default());
	s.body = ClassicFrameImage(kWhite, kBlack, lf, kGray, face);
	// The selected tab has the same fill as the body, so the two join without a visible seam.
	Image t = ClassicFrameImage(kWhite, kBlack, lf, kGray, i == 2 ? face : d);
	int cx = t.GetWidth(), cy = t.GetHeight();
	auto cut = [&](auto extra) {
		// Two rows fewer than t: the bottom bevel falls away and the tab is open below.
		ImageDraw iw(cx, cy - 2);
		iw.DrawImage(0, 0, t);
		if(i == 2)
			extra(iw);
		Image m = iw;
		ImageBuffer b(m);
		b.SetHotSpot(Point(2, 2));
		b.Set2ndSpot(Point(0, 0));
		return Image(b);
	};
	Image x = cut([&](Draw& w) {
		// Of the cropped picture's rows, cy - 3 is the last and cy - 4 the one above it.
		w.FillRect(cx - 1, cy - 4, 2, 1, kWhite);
		w.FillRect(cx - 2, cy - 3, 2, 1, lf);
	});
	Image y = cut([&](Draw& w) { w.FillRect(0, cy - 3, 1, 1, lf); });
	s.both[i] = s.first[i] = x;
	s.normal[i] = s.last[i] = y;
	s.margin = 0;
	s.extendLeft = 2;
	s.selection = Rect(0, 2, 0, 2);
	s.textInk[i] = StyleText();
}

static void ClassicScrollTrack(Value *looks, Color d)
{
	looks[0] = looks[1] = looks[3] = d;
	looks[2] = StyleText();
}

void ClassicSkin()
{
	KeepTextsReadable();
	HostSkinPrologue();
	SetGuiEffectsLevel(1);
	SetPopupAnimationKind(1);

	Color face = StyleFace();
	Color d = BlendColors(face, kGray, 128);
	Color lf = BlendColors(face, Color(224, 224, 224), 128);

	Image sunken = ClassicFrameImage(kGray, kWhite, kBlack, kLightGray, face);
	CtrlsImg::Set(CtrlsImg::I_EFE, sunken);
	CtrlsImg::Set(CtrlsImg::I_VE, sunken);
	// Copies six arrows by offset, so both groups must stay consecutive and in the same order.
	for(int i = 0; i < 6; i++)
		CtrlsImg::Set(CtrlsImg::I_DA + i, CtrlsImg::ImageAt(CtrlsImg::I_kDA + i));

	Image raisedEdge = ClassicFrameImage(lf, kBlack, kWhite, kGray, face);
	Image raisedButton = ClassicFrameImage(kWhite, kBlack, lf, kGray, face);
	{
		ButtonStyle& s = SkinWrite(ButtonStyle::Normal());
		// States 0 and 1 share a picture, so moving between them does not change the button's
		// face.
		s.look[0] = s.look[1] = raisedButton;
		s.look[2] = ClassicFrameImage(kGray, kGray, kGray, kGray, d);
		s.look[3] = ClassicFrameImage(StyleWhite(), kBlack, lf, kGray, face);
		for(Color& c : s.imageColor)
			c = StyleText();
		s.pressOffset = Point(1, 1);
		s.transparent = false;
	}
	{
		// Read after the block above has filled it; moved before it, Edge would pick up the
		// previous looks.
		const ButtonStyle& normal = ButtonStyle::Normal();
		ButtonStyle& s = SkinWrite(ButtonStyle::Edge());
		s.look[0] = s.look[1] = raisedEdge;
		s.look[2] = normal.look[2];
		s.look[3] = normal.look[3];
	}
	const ButtonStyle& edge = ButtonStyle::Edge();
	for(int i = 0; i < 4; i++) {
		SkinWrite(ButtonStyle::ScrollArrow()).look[i] = edge.look[i];
		SkinWrite(ButtonStyle::LeftEdge()).look[i] = edge.look[i];
		SkinWrite(ButtonStyle::OkDefault()).look[i] = edge.look[i];
	}
	{
		ScrollBarStyle& s = SkinWrite(ScrollBarStyle::Default());
		ClassicScrollTrack(s.hupper, d);
		ClassicScrollTrack(s.hlower, d);
		ClassicScrollTrack(s.vupper, d);
		ClassicScrollTrack(s.vlower, d);
		for(int i = 0; i < 4; i++)
			s.hthumb[i] = s.vthumb[i] = ButtonStyle::Normal().look[i];
	}
	{
		MultiButtonStyle& s = SkinWrite(MultiButtonStyle::Default());
		// As wide as the two rings of a bevel.
		s.border = s.trivialBorder = 2;
	}
	{
		SeparatorStyle& s = SkinWrite(SeparatorStyle::Default());
		s.line1 = StyleShadow();
		s.line2 = StyleLight();
	}
	SkinWrite(MenuBarStyle::Default()).popupBodyLook = face;
	for(int i = 0; i < 4; i++) {
		ClassicTabs(i, face, d, lf);
		// The marks' ground goes from paper in state 0 through a halfway blend in state 1 to the
		// face colour in 2 and 3.
		PaintClassicMarks(i, i == 0 ? StylePaper() : i == 1 ? BlendColors(StylePaper(), face, 128) : face);
	}
	MakePromptIcons();
}

} // namespace Qel
