// Painted button faces: rings with smoothed corners and a gradient; colour steps; the
// character-image maker.
#include <Draw/Draw.h>

namespace Qel {

// Step i of n from a to b: 0 gives a, n gives b, and n must not be zero. From 0 to 255, step 1 of
// 4 gives 63.
Color InterpolateColor(Color a, Color b, int i, int n)
{
	dword x = a.GetRGB(), y = b.GetRGB();
	int c[3];
	for(int k = 0; k < 3; k++) {
		int p = (x >> 8 * k) & 255, q = (y >> 8 * k) & 255;
		c[k] = p + i * (q - p) / n;
	}
	return Color(c[0], c[1], c[2]);
}

namespace {

void Pixel(Draw& w, int x, int y, Color c)
{
	w.FillRect(x, y, 1, 1, c);
}

// Two pixels on either side of a corner, half-blended twice, and the corner's next colour.
void Corner(Draw& w, Color& corner, Color along, Color across, Point p1, Point q1, Point p2, Point q2)
{
	Color p = BlendColors(corner, along, 160);
	Color q = BlendColors(corner, across, 160);
	Pixel(w, p1.x, p1.y, p);
	Pixel(w, q1.x, q1.y, q);
	Pixel(w, p2.x, p2.y, BlendColors(p, along, 128));
	Pixel(w, q2.x, q2.y, BlendColors(q, across, 128));
	// The next ring, one pixel further in, starts from this colour, which carries the smoothing
	// inward.
	corner = BlendColors(p, q, 128);
}

void Deflate(Rect& r)
{
	r.left++;
	r.top++;
	r.right--;
	r.bottom--;
}

} // namespace

// Paints the outermost pixels of r, then shrinks r by one on each side. Passing the same r and
// corner colours again draws the next ring inside this one.
void DrawRoundedFrameRing(Draw& w, Rect& r, Color left, Color top, Color right, Color bottom,
                          Color& tl, Color& tr, Color& bl, Color& br)
{
	int l = r.left, t = r.top, rt = r.right, b = r.bottom;
	int cx = rt - l, cy = b - t;
	// The corner pixels come first because Corner replaces the colours they are painted with.
	Pixel(w, l, t, tl);
	Pixel(w, rt - 1, t, tr);
	Pixel(w, l, b - 1, bl);
	Pixel(w, rt - 1, b - 1, br);
	Corner(w, tl, top, left, Point(l + 1, t), Point(l, t + 1), Point(l + 2, t), Point(l, t + 2));
	Corner(w, tr, top, right, Point(rt - 2, t), Point(rt - 1, t + 1), Point(rt - 3, t), Point(rt - 1, t + 2));
	Corner(w, bl, bottom, left, Point(l + 1, b - 1), Point(l, b - 2), Point(l + 2, b - 1), Point(l, b - 3));
	Corner(w, br, bottom, right, Point(rt - 2, b - 1), Point(rt - 1, b - 2), Point(rt - 3, b - 1),
	       Point(rt - 1, b - 3));
	// Corner has covered three pixels at each end of a side, so a side 20 long has 14 left to
	// fill.
	w.FillRect(l + 3, t, cx - 6, 1, top);
	w.FillRect(l, t + 3, 1, cy - 6, left);
	w.FillRect(rt - 1, t + 3, 1, cy - 6, right);
	w.FillRect(l + 3, b - 1, cx - 6, 1, bottom);
	Deflate(r);
}

// On return r is the interior that the gradient filled. An enabled, unframed 40 x 20 button with
// style 0 loses three rings and leaves 34 x 14; a framed one loses one ring and leaves 38 x 18.
void PaintButtonEdge(Draw& w, Rect& r, dword flags)
{
	Color light = StyleLight(), shadow = StyleShadow(), face = StyleFace();
	Color highlight = StyleHighlight(), text = StyleText(), disabled = StyleDisabled();
	Color o1 = light, o2 = BlendColors(shadow, face, 128);
	Color p = light, s = shadow;
	Color x = BlendColors(highlight, flags & BUTTON_EDGE_FRAME ? light : text, 128);
	if(flags & BUTTON_EDGE_DISABLED) {
		x = disabled;
		p = BlendColors(face, p, 128);
	}
	if(flags & BUTTON_EDGE_HIGHLIGHT) {
		o1 = o2 = s = face;
		x = BlendColors(highlight, shadow, 128);
	}
	Color q;
	// The weight of the tint q. While it stays 0, the extra bevel ring further down is left out.
	int a = 0;
	int style = flags & BUTTON_EDGE_STYLE;
	// The styles come after the disabled and highlight flags, so the colours they assign win over
	// those. In a framed button only x of these colours is used, so styles 1 and 5 change nothing
	// there.
	switch(style) {
	case 1:
		q = BlendColors(Color(0, 0, 128), light, 128);
		a = 130;
		break;
	case 2:
		if(!(flags & BUTTON_EDGE_HIGHLIGHT)) {
			q = BlendColors(Color(255, 255, 0), Color(255, 0, 0), 100);
			a = 130;
		}
		break;
	case 3:
		p = s = BlendColors(highlight, face, 235);
		break;
	case 4:
		x = disabled;
		o1 = o2 = p = s = face;
		break;
	case 5:
		p = s = flags & BUTTON_EDGE_DISABLED ? light : BlendColors(highlight, face, 128);
		break;
	}
	Color tl = face, tr = face, bl = face, br = face;
	Color g1, g2;
	if(flags & BUTTON_EDGE_FRAME) {
		DrawRectOutline(w, r, x);
		Color xl = BlendColors(x, light, 128), xs = BlendColors(x, shadow, 128);
		Pixel(w, r.left, r.top, xl);
		Pixel(w, r.right - 1, r.top, xl);
		Pixel(w, r.left, r.bottom - 1, xl);
		Pixel(w, r.right - 1, r.bottom - 1, xl);
		Deflate(r);
		g1 = xl;
		g2 = xs;
		if(style == 3)
			g1 = g2 = BlendColors(highlight, face, 128);
		else if(style == 2) {
			g1 = BlendColors(xl, light, 128);
			g2 = BlendColors(xs, light, 128);
		}
	}
	else {
		// A disabled button goes without this outer ring, so its interior is one pixel larger on
		// each side.
		if(!(flags & BUTTON_EDGE_DISABLED))
			DrawRoundedFrameRing(w, r, o2, o2, o1, o1, tl, tr, bl, br);
		DrawRoundedFrameRing(w, r, x, x, x, x, tl, tr, bl, br);
		Color top = BlendColors(p, q, a), bottom = BlendColors(s, q, a);
		DrawRoundedFrameRing(w, r, top, top, bottom, bottom, tl, tr, bl, br);
		if(a) {
			DrawBevelOutline(w, r, BlendColors(top, q, a), BlendColors(bottom, q, a));
			// DrawBevelOutline leaves r as it is, unlike the ring function, so r is shrunk here.
			Deflate(r);
		}
		g1 = p;
		g2 = s;
	}
	if(flags & BUTTON_EDGE_HIGHLIGHT) {
		if(style == 2)
			g1 = g2 = BlendColors(light, highlight, 40);
		else if(style == 3)
			g1 = g2 = BlendColors(face, highlight, 128);
		else {
			g1 = BlendColors(light, highlight, 80);
			g2 = BlendColors(face, highlight, 80);
		}
	}
	Color m = BlendColors(g1, g2, 80), e = BlendColors(g2, face, 128);
	bool across = flags & BUTTON_EDGE_HORZ;
	int cx = r.right - r.left, cy = r.bottom - r.top;
	int n = across ? cx : cy;
	// The first four fifths run from g1 to m, the rest from m towards e. With n = 20, k is 16 and
	// the last four steps have weights 0, 63, 127 and 191. With n = 1, k is 0 and the division by
	// k is not reached.
	int k = 4 * n / 5;
	for(int i = 0; i < n; i++) {
		Color c = i < k ? BlendColors(g1, m, 255 * i / k) : BlendColors(m, e, 255 * (i - k) / (n - k));
		if(across)
			w.FillRect(r.left + i, r.top, 1, cy, c);
		else
			w.FillRect(r.left, r.top + i, cx, 1, c);
	}
}

namespace {

std::atomic<GlyphImageFn> glyphImageHook;

} // namespace

void SetGlyphImageHook(GlyphImageFn hook)
{
	glyphImageHook = hook;
}

Image MakeGlyphImage(int cx, int x, Font font, int chr, int y, int cy)
{
	// The hook is read once, so the null test and the call see the same value even if another
	// thread replaces it in between.
	if(GlyphImageFn hook = glyphImageHook)
		return hook(cx, x, font, chr, y, cy);
	if(!HasImageAnyDrawFactory())
		return Image();
	ImageAnyDraw w(cx, cy);
	w.FillRect(0, 0, cx, cy, Color(255, 255, 255));
	wchar c = (wchar)chr;
	// The text is moved up by y, so the image shows the strip of the character cell that begins at
	// row y.
	w.DrawTextW(x, -y, &c, font, Color(0, 0, 0), 1);
	return w;
}

} // namespace Qel
