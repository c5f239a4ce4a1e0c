// The looks of every framed widget derived from a skin's four push-button pictures: the
// outline colour and the roundness are guessed from the first, so that the edges, arrows,
// headers, progress bars, thumbs and tabs match the buttons.
#include <Widgets/Widgets.h>

namespace Qel {

// Keeps the middle of the button pictures and draws a uniform outline around it, or around plain
// fills, to get matching widgets. ChSynthetic measures the outline colour and corner on the first
// picture, stores them with the cropped middles in a Synthetic, and lets its helpers compose the
// looks. The results go into the shared style records and the CtrlsImg and CtrlImg pictures. One
// pass of its loop serves one state, 0 to 3, and ends with SyntheticTabStyle for the same state's
// tabs.
static int Scale() { return IsUHDMode() ? 2 : 1; }

static Image Spots(const Image& img, Point hot, Point spot2)
{
	Image m = img;
	ImageBuffer b(m);
	b.SetHotSpot(hot);
	b.Set2ndSpot(spot2);
	return Image(b);
}

static Image Solid(Color c)
{
	int k = Scale();
	return SolidImage(10 * k, 5 * k, c);
}

// Sums of the counted (alpha above 20) unmultiplied pixels of r.
Color AverageColorInRect(const Image& img, const Rect& r)
{
	Image m = img.Unmultiplied();
	int64 sr = 0, sg = 0, sb = 0, n = 0;
	// The bounds are cut to the picture, so a rect that lies outside it or is inverted visits no
	// pixel, and n stays 0.
	for(int y = std::max(r.top, 0); y < std::min(r.bottom, m.GetHeight()); y++)
		for(int x = std::max(r.left, 0); x < std::min(r.right, m.GetWidth()); x++) {
			RGBA p = m[y][x];
			if(p.a > 20) {
				sr += p.r;
				sg += p.g;
				sb += p.b;
				n++;
			}
		}
	// With nothing counted the answer is white, which also avoids a division by zero.
	return n ? Color(int(sr / n), int(sg / n), int(sb / n)) : StyleWhite();
}

// A margin of 6 on a 40 x 24 picture averages the 28 x 12 pixels in its middle; a margin of half
// the height or more leaves no pixels and gives white.
Color AverageColorInside(const Image& img, int margin)
{
	Size sz = img.GetSize();
	return AverageColorInRect(img, Rect(margin, margin, sz.cx - margin, sz.cy - margin));
}

// Weighted difference from 0 to 255: the weights add up to 256, which the shift divides out. Green
// counts most: a difference of 255 in green alone gives 150, in blue alone 27.
static int Difference(RGBA p, Color a)
{
	return (abs(p.r - a.GetR()) * 77 + abs(p.g - a.GetG()) * 151 + abs(p.b - a.GetB()) * 28) >> 8;
}

// Takes the outline to be the colour that departs furthest from the picture's average. Starting
// from -1 lets a one-coloured picture return its own colour; black remains only when no pixel has
// an alpha above 100.
Color GuessBorderColor(const Image& img)
{
	Color a = AverageColorInside(img, 0);
	Image m = img.Unmultiplied();
	int best = -1;
	Color c = StyleBlack();
	for(int y = 0; y < m.GetHeight(); y++)
		for(int x = 0; x < m.GetWidth(); x++) {
			RGBA p = m[y][x];
			if(p.a > 100 && Difference(p, a) > best) {
				best = Difference(p, a);
				c = Color(p.r, p.g, p.b);
			}
		}
	return c;
}

// Looks for the outline twice, from the left edge at half height and along the diagonal from the
// top-left corner. A square corner meets both at the same index; a round one lies further in on
// the diagonal, so 0 on the row and 2 on the diagonal give 2.
int GuessCornerRound(const Image& img)
{
	Color a = AverageColorInside(img, 0);
	Image m = img.Unmultiplied();
	auto strongest = [&](auto at) {
		int best = -1, index = 0;
		for(int i = 0; i < 8; i++) {
			Point p = at(i);
			// Pictures smaller than 8 pixels end the walk early.
			if(p.x >= m.GetWidth() || p.y >= m.GetHeight())
				break;
			RGBA q = m[p.y][p.x];
			// The strict comparison keeps the outermost of equally strong pixels.
			if(q.a > 100 && Difference(q, a) > best) {
				best = Difference(q, a);
				index = i;
			}
		}
		return index;
	};
	int row = strongest([&](int i) { return Point(i, m.GetHeight() / 2); });
	int diagonal = strongest([&](int i) { return Point(i, i); });
	return std::max(0, diagonal - row);
}

namespace {

// The working values of one run.
struct Synthetic {
	// R1 rounds the multi-button, tabs, progress bars and thumbs, R2 the edit fields and spin
	// buttons. They differ only in the alternative form, where R2 is 0.
	int   k, R1, R2;
	// Outline width, 1 or k, so the casts to int lose nothing.
	double w;
	Color ink, bl;
	// Cropped middles by state; img2 comes from the second four pictures in the alternative form
	// and otherwise from the same ones as img.
	Image img[4], img2[4];
	// The caller's array, not a copy.
	Color *text;
	bool  alternative;

	// The outline takes b, else a, else the guessed ink; a also colours the arrow.
	Value ButtonLook(int s, const Image& arrow, Color a, Color b) const
	{
		Color o = !IsNull(b) ? b : !IsNull(a) ? a : ink;
		Value look = MakeButton(0, img[s], k, o, 0);
		return arrow.IsEmpty() ? look : MakeLookWithColoredImage(look, arrow, a);
	}
	// Inner parts get lines at the top and bottom here; the caller has already drawn the one at
	// the side.
	Image EdgeLines(const Image& m) const
	{
		Image t = FillImageTop(FillImageBottom(m, ink, (int)w), ink, (int)w);
		return Spots(t, Point(k, k), Point(0, 0));
	}
	Value SpinLook(int s, dword corners, const Image& arrow) const
	{
		return MakeLookWithColoredImage(FillImageLeft(MakeButton(R2, img[s], 0.0, Color(0, 0, 0), corners), ink, (int)w),
		                                arrow, text[s]);
	}
	// The line goes opposite the rounded corners: plus is rounded at the right and lined at the
	// left, minus the reverse.
	Value SpinLookSide(int s, dword corners, const Image& arrow, bool left) const
	{
		Image b = MakeButton(R2, img[s], 0.0, Color(0, 0, 0), corners);
		return MakeLookWithColoredImage(left ? FillImageLeft(b, ink, (int)w) : FillImageRight(b, ink, (int)w),
		                                arrow, text[s]);
	}
};

// A thumb with a pointed top and a flat bottom at 85 % of the height.
void ThumbPath(Painter& p, const Rectf& r)
{
	// For a 10 x 20 thumb the sides run from y = 17 up to 8, then curve to the tip at (5, 0); the
	// rows below 17 stay empty.
	double W = r.right - r.left, H = r.bottom - r.top;
	p.Move(r.left, r.top + 0.85 * H);
	p.Line(r.left, r.top + 0.4 * H);
	p.Quadratic(r.left, r.top + 0.2 * H, r.left + W / 2, r.top);
	p.Quadratic(r.right, r.top + 0.2 * H, r.right, r.top + 0.4 * H);
	p.Line(r.right, r.top + 0.85 * H);
	p.Close();
}

} // namespace

void SyntheticTabStyle(int s, int R1, Color ink)
{
	int k = Scale();
	TabCtrlStyle& t = SkinWrite(TabCtrlStyle::Default());
	Color f = StyleFace();
	// Capping at 247 before adding 8 keeps the sum within 255: 240 becomes 248, 250 becomes 255.
	t.body = MakeButton(0, Solid(Color(std::min(f.GetR(), 247) + 8, std::min(f.GetG(), 247) + 8,
	                                   std::min(f.GetB(), 247) + 8)), k, ink, CORNER_ALL);
	static const int delta[] = {-20, 2, 8, -8};
	Image tab = MakeButton(R1, Solid(AdjustFaceColor(delta[s])), k, ink, CORNER_TOP_LEFT | CORNER_TOP_RIGHT);
	// Cutting 3 * k rows off the bottom removes the outline there, so the tab is open towards the
	// body.
	tab = Spots(CropImage(tab, 0, 0, tab.GetWidth(), tab.GetHeight() - 3 * k), Point(3 * k * k, 3 * k * k),
	            Point(0, 0));
	t.normal[s] = t.first[s] = t.last[s] = t.both[s] = tab;
	t.margin = 0;
	t.extendLeft = 2 * k;
	t.selection = Rect(0, k, 0, k);
	t.textInk[s] = StyleText();
}

// Both arrays hold four entries, one per state, or eight for the alternative form, whose second
// four supply the multi-button's faces and glyph colours and the progress bar's colour.
void ChSynthetic(Image *images, Color *text, bool alternative)
{
	Synthetic c;
	c.k = Scale();
	int k = c.k;
	c.text = text;
	c.alternative = alternative;
	c.ink = GuessBorderColor(images[0]);
	if(alternative) {
		c.R1 = 3 * k;
		c.R2 = 0;
		c.w = 1;
	}
	else {
		// The measured roundness serves as a yes or no: whatever its size, the radius becomes 3 *
		// k.
		c.R1 = c.R2 = GuessCornerRound(images[0]) ? 3 * k : 0;
		c.w = k;
	}
	c.bl = BlendColors(StyleFace(), c.ink, 128);
	Color ink = c.ink;
	int R1 = c.R1, R2 = c.R2;
	double w = c.w;

	CtrlsImg::Set(CtrlsImg::I_EFE, Spots(MakeButton(R2, Solid(StylePaper()), w, ink), Point(3 * k, k),
	                                     Point(-1001, 3 * k)));
	CtrlsImg::Set(CtrlsImg::I_VE, Spots(MakeButton(0, Solid(StylePaper()), w, ink), Point(2 * k, 2 * k), Point(0, 0)));
	SetLabelBoxLook(Spots(MakeButton(2 * R1 / 3, Image(), w, ink), Point(3 * k, 3 * k), Point(0, 0)));

	for(int s = 0; s < 4; s++) {
		// Keeps the middle three quarters, without the picture's own edges: 32 x 24 is cut to 24 x
		// 18 starting at (4, 3).
		for(Image *m : {&c.img[s], &c.img2[s]}) {
			Image src = m == &c.img[s] ? images[s] : images[alternative ? s + 4 : s];
			Size sz = src.GetSize();
			*m = CropImage(src, sz.cx / 8, sz.cy / 8, 6 * sz.cx / 8, 6 * sz.cy / 8);
		}
		{
			EditFieldStyle& e = SkinWrite(EditFieldStyle::Default());
			e.activeEdge = true;
			// State 2 stands out by the highlight colour, and in the alternative form, where w is
			// just 1, by a wider line too.
			e.edge[s] = Spots(MakeButton(R2, Solid(s == 3 ? StyleFace() : StylePaper()), s == 2 && alternative ? 2 * k : w,
			                             s == 2 ? StyleHighlight() : ink),
			                  Point(3 * k, k), Point(-1001, 3 * k));
			if(s == 0)
				e.colorEdge = Spots(MakeButton(R2, Solid(Color(0, 0, 0)), 2 * k, Color()), Point(3 * k, k),
				                    Point(-1001, 3 * k));
		}
		SkinWrite(ButtonStyle::ScrollArrow()).look[s] = c.ButtonLook(s, Image(), text[s], c.bl);
		SkinWrite(ButtonStyle::Edge()).look[s] = c.ButtonLook(s, Image(), Color(), Color());
		SkinWrite(ButtonStyle::LeftEdge()).look[s] = c.ButtonLook(s, Image(), Color(), Color());
		{
			ScrollBarStyle& sb = SkinWrite(ScrollBarStyle::Default());
			sb.upButton.look[s] = c.ButtonLook(s, CtrlsImg::ImageAt(CtrlsImg::I_UA), text[s], c.bl);
			sb.downButton.look[s] = c.ButtonLook(s, CtrlsImg::ImageAt(CtrlsImg::I_DA), text[s], c.bl);
			sb.leftButton.look[s] = c.ButtonLook(s, CtrlsImg::ImageAt(CtrlsImg::I_LA), text[s], c.bl);
			sb.rightButton.look[s] = c.ButtonLook(s, CtrlsImg::ImageAt(CtrlsImg::I_RA), text[s], c.bl);
		}
		{
			MultiButtonStyle& mb = SkinWrite(MultiButtonStyle::Default());
			mb.clipEdge = true;
			mb.border = mb.trivialBorder = 0;
			mb.leftLook[s] = MakeButton(R1, c.img2[s], w, ink, CORNER_TOP_LEFT | CORNER_BOTTOM_LEFT);
			mb.rightLook[s] = mb.simpleLook[s] = mb.trivialLook[s] =
			    MakeButton(R1, c.img2[s], w, ink, CORNER_TOP_RIGHT | CORNER_BOTTOM_RIGHT);
			Size sz = c.img2[s].GetSize();
			// A left part carries its dividing line at its right edge, a right part at its left
			// edge.
			mb.leftInnerLook[s] = c.EdgeLines(FillImageRect(c.img2[s], Rect(sz.cx - (int)w, 0, sz.cx, sz.cy), ink));
			mb.rightInnerLook[s] = c.EdgeLines(FillImageRect(c.img2[s], Rect(0, 0, (int)w, sz.cy), ink));
			mb.imageColor[s] = text[alternative ? s + 4 : s];
			mb.edge[s] = Spots(MakeButton(R1, Solid(s == 3 ? StyleFace() : StylePaper()), w, ink), Point(3 * k, k),
			                   Point(-1001, 3 * k));
			if(s == 0)
				mb.colorEdge = Spots(MakeButton(R1, Solid(Color(0, 0, 0)), 2 * k, Color()), Point(3 * k, (int)w),
				                     Point(0, 0));
			mb.margin[0] = 3 * k;
			mb.margin[1] = 2;
			mb.margin[2] = (int)w;
			mb.margin[3] = 2;
			mb.edgeByState = true;
			mb.buttonWidth = 17 * k;
		}
		for(const SpinButtonsStyle *sp : {&SpinButtonsStyle::Default(), &SpinButtonsStyle::Alternate()}) {
			SpinButtonsStyle& st = SkinWrite(*sp);
			// Copied in the first pass only: a later copy would overwrite the looks already set
			// for earlier states.
			if(s == 0)
				st.inc = st.dec = ButtonStyle::Normal();
			if(sp == &SpinButtonsStyle::Default()) {
				st.inc.look[s] = c.SpinLook(s, CORNER_TOP_RIGHT, CtrlImg::ImageAt(CtrlImg::I_spinup));
				st.dec.look[s] = c.SpinLook(s, CORNER_BOTTOM_RIGHT, CtrlImg::ImageAt(CtrlImg::I_spindown));
			}
			else {
				st.inc.look[s] = c.SpinLookSide(s, CORNER_TOP_RIGHT | CORNER_BOTTOM_RIGHT, CtrlImg::ImageAt(CtrlImg::I_plus), true);
				st.dec.look[s] = c.SpinLookSide(s, CORNER_TOP_LEFT | CORNER_BOTTOM_LEFT, CtrlImg::ImageAt(CtrlImg::I_minus), false);
			}
			st.width = 16 * k;
			st.spacing = 2 * k;
		}
		{
			static const int delta[] = {10, 0, -5, -8};
			Image base = alternative ? SolidImage(10, 10, AdjustFaceColor(delta[s])) : c.img[s];
			Size sz = base.GetSize();
			base = FillImageBottom(FillImageRect(base, Rect(sz.cx - 1, 0, sz.cx, sz.cy), ink), ink, k);
			SkinWrite(HeaderStyle::Default()).looks[s] = Spots(base, Point(2 * k, 2 * k), Point(0, 0));
		}
		// One set serves all states, so it is built once; c.img2[0] has been there since the first
		// pass.
		if(s == 3) {
			Color p = alternative ? AverageColorInside(c.img2[0], 0) : StyleHighlight();
			static const int bar[] = {20, 40, 10, 0, -10, -20, -30, -40};
			ImageBuffer b(1, 8), t(1, 8);
			for(int i = 0; i < 8; i++) {
				b[i][0] = ColorToRGBA(AdjustColor(p, bar[i]));
				// The weight runs 0, 36, 72 up to 255, so the eight rows span the whole blend.
				t[i][0] = ColorToRGBA(BlendColors(StyleFace(), StylePaper(), 255 * i / 7));
			}
			Image chunk = MakeButton(R1, PixelZoom(Image(b), 10, 1), k, ink);
			Image track = MakeButton(R1, PixelZoom(Image(t), 10, 1), k, ink);
			ProgressStyle& ps = SkinWrite(ProgressStyle::Default());
			ps.hchunk = chunk;
			ps.vchunk = Rotate90Ccw(chunk);
			ps.hlook = track;
			ps.vlook = Rotate90Ccw(track);
			ps.blockInside = ps.noMargins = true;
		}
		if(s == 0 || s == 2) {
			// 224 for state 0 and 184, darker, for state 2.
			int v = 224 - 20 * s;
			Image thumb = RenderButtonImage(Size(10 * k, 20 * k), R1, SolidImage(10, 10, Color(v, v, v)), w, ink,
			                                ThumbPath);
			CtrlImg::ReplaceImage(s ? CtrlImg::I_hthumb1 : CtrlImg::I_hthumb, thumb);
			CtrlImg::ReplaceImage(s ? CtrlImg::I_vthumb1 : CtrlImg::I_vthumb, Rotate90Cw(thumb));
		}
		SyntheticTabStyle(s, R1, ink);
	}
}

} // namespace Qel
