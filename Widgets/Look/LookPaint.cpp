// The built-in look painter: composite looks, colours, five-slice pictures and nine-patch
// pictures whose parts go through the rescaling cache.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Five-slice pictures carry this hot spot x.
const int FIVE_SLICE = -1000;
// A second spot x of this value slices the picture by (sy, sy) when painting.
const int SLICE_BY_SPOT2_Y = -1001;

// Paints and measures the built-in kinds of look; PaintLookBuiltIn picks the routine by the type
// held in the Value. Each routine takes an op and either reports margins or paints the whole look
// or just its edge. Pictures are cut into parts by their hot spots, and DrawPart scales a part
// through the cache and draws it, skipping empty sources and targets so that callers need not
// check. Composite looks hand their inner look back to PaintLook or PaintLookDispatch, so looks
// can be nested.
void DrawPart(Draw& w, int x, int y, int cx, int cy, const Image& img, const Rect& src, Color ink)
{
	if(cx <= 0 || cy <= 0 || src.right <= src.left || src.bottom <= src.top)
		return;
	Image part = CachedRescaleImage(img, Size(cx, cy), src);
	if(IsNull(ink))
		w.DrawImage(x, y, part);
	else
		w.DrawImageColored(x, y, part, ink);
}

// At the part's natural size.
void DrawPart(Draw& w, int x, int y, const Image& img, const Rect& src, Color ink)
{
	DrawPart(w, x, y, src.right - src.left, src.bottom - src.top, img, src, ink);
}

// Whether the picture's centre is one colour, remembered by serial (emptied past 1000).
bool IsUniformCentre(const Image& img, const Rect& centre)
{
	// The key leaves the centre out, so a picture must be asked about the same centre each time;
	// PaintNinePatch does so by taking it from the picture's own spots.
	static HashMap<int64, bool> cache;
	int64 serial = img.GetSerialId();
	int q = cache.Find(serial);
	if(q >= 0)
		return cache[q];
	if(cache.GetCount() > 1000)
		cache.Clear();
	bool uniform = IsUniformArea(img, centre);
	cache.Add(serial, uniform);
	return uniform;
}

Value PaintFiveSlice(Draw& w, const Rect& r, const Image& img, int op)
{
	if(op == LOOK_MARGINS)
		return Rect(0, 0, 0, 0);
	if(op == LOOK_PAINT_EDGE)
		return true;
	Size isz = img.GetSize();
	int sx = r.right - r.left, sy = r.bottom - r.top;
	if(sx <= 0)
		return true;
	bool vertical = isz.cx < isz.cy;
	int a = vertical ? isz.cy : isz.cx, c = vertical ? isz.cx : isz.cy;
	int d = vertical ? sy : sx, e = vertical ? sx : sy;
	// The caps and the middle keep their length along the picture and the two slices between them
	// stretch. A 30 by 10 picture has cap 5 and k 15, so it is cut into 5, 7, 5, 8, 5; painted 100
	// long, m is 85 and the slices become 5, 42, 5, 43, 5.
	int cap = c / 2, k = a - 3 * cap, m = d - 3 * cap;
	int src[5] = {cap, k / 2, cap, k - k / 2, cap};
	int dst[5];
	if(m >= 0) {
		int t[5] = {cap, m / 2, cap, m - m / 2, cap};
		memcpy(dst, t, sizeof(dst));
	}
	else {
		// Too short for three caps: the middle is dropped and one slice fills what the end caps
		// leave. With cap 5 a length of 12 gives 5, 0, 0, 2, 5; below two caps the ends shrink to
		// half the length each.
		int end = d - 2 * cap >= 0 ? cap : d / 2;
		int t[5] = {end, 0, 0, std::max(d - 2 * cap, 0), end};
		memcpy(dst, t, sizeof(dst));
	}
	int at = 0, pos = 0;
	for(int i = 0; i < 5; i++) {
		if(src[i] == 0)
			continue;
		Rect s = vertical ? Rect(0, at, c, at + src[i]) : Rect(at, 0, at + src[i], c);
		if(vertical)
			DrawPart(w, r.left, r.top + pos, e, dst[i], img, s, Color());
		else
			DrawPart(w, r.left + pos, r.top, dst[i], e, img, s, Color());
		at += src[i];
		pos += dst[i];
	}
	return true;
}

struct Centre {
	int  l, t, r, b;
	bool tileH = false, tileV = false;
};

// One axis: the start and end of the centre, and whether it tiles.
void CentreAxis(int hot, int spot2, bool hasSpot2, int size, int& lo, int& hi, bool& tile)
{
	// With a second spot the two spots are the first and last pixel of the centre, and their order
	// selects tiling: 3 and 10 give 3 to 11 stretched, 10 and 3 the same range tiled. Without one,
	// a hot spot past the middle means tiling: size 20 with hot 4 gives 4 to 16 stretched, with
	// hot 15 gives 4 to 15 tiled.
	if(hasSpot2) {
		lo = std::min(hot, spot2);
		hi = std::max(hot, spot2) + 1;
		tile = spot2 < hot;
	}
	else if(hot > size / 2) {
		lo = size - hot - 1;
		hi = hot;
		tile = true;
	}
	else {
		lo = hot;
		hi = size - hot;
	}
}

Centre GetCentre(const Image& img, bool painting)
{
	Size sz = img.GetSize();
	Point hot = img.GetHotSpot(), spot2 = img.Get2ndSpot();
	if(spot2.x == SLICE_BY_SPOT2_Y) {
		// Margins still come from the real hot spot, so the reported border may differ from the
		// slices painted. The second spot is then cleared, or CentreAxis would take the marker for
		// a position.
		if(painting)
			hot = Point(spot2.y, spot2.y);
		spot2 = Point(0, 0);
	}
	bool hasSpot2 = spot2 != Point(0, 0);
	Centre c;
	CentreAxis(hot.x, spot2.x, hasSpot2, sz.cx, c.l, c.r, c.tileH);
	CentreAxis(hot.y, spot2.y, hasSpot2, sz.cy, c.t, c.b, c.tileV);
	return c;
}

Value PaintNinePatch(Draw& w, const Rect& rect, const Image& img, int op, Color ink)
{
	if(img.GetHotSpot().x == FIVE_SLICE)
		return PaintFiveSlice(w, rect, img, op);
	Size isz = img.GetSize();
	int W = isz.cx, H = isz.cy;
	Centre c = GetCentre(img, op != LOOK_MARGINS);
	int L = c.l, T = c.t, R = c.r, B = c.b;
	if(op == LOOK_MARGINS)
		return Rect(L, T, W - R, H - B);
	if(W == 0 && H == 0)
		return 1;
	int SX = rect.right - rect.left, SY = rect.bottom - rect.top;
	// From here on coordinates are relative to the rectangle's corner, and the PopState at the end
	// has to match this push.
	w.PushClipOffset(rect.left, rect.top, SX, SY);
	int lm = L, rm = W - R, tm = T, bm = H - B;
	// What the fixed borders leave for the centre. With borders of 4 on each side, a 100 by 50
	// rectangle leaves 92 by 42; zero or less on an axis means the borders meet there and have to
	// be cut.
	int cw = SX - lm - rm, ch = SY - tm - bm;
	if(cw > 0 && ch > 0) {
		DrawPart(w, 0, 0, img, Rect(0, 0, L, T), ink);
		DrawPart(w, 0, T + ch, img, Rect(0, B, L, H), ink);
		DrawPart(w, L + cw, 0, img, Rect(R, 0, W, T), ink);
		DrawPart(w, L + cw, T + ch, img, Rect(R, B, W, H), ink);
		DrawPart(w, L, 0, cw, tm, img, Rect(L, 0, R, T), ink);
		DrawPart(w, L, T + ch, cw, bm, img, Rect(L, B, R, H), ink);
		DrawPart(w, 0, T, lm, ch, img, Rect(0, T, L, B), ink);
		DrawPart(w, L + cw, T, rm, ch, img, Rect(R, T, W, B), ink);
		if(op == LOOK_PAINT) {
			Rect src(L, T, R, B);
			Rect dest(L, T, L + cw, T + ch);
			if(c.tileH || c.tileV) {
				// An axis that tiles keeps the centre's natural size, the other is stretched to
				// the full length, so the tiles repeat along the tiling axis only.
				Size tile(c.tileH ? R - L : cw, c.tileV ? B - T : ch);
				if(tile.cx > 0 && tile.cy > 0)
					TileImage(w, dest, RescaleImage(img, tile, src));
			}
			else if(R > L && B > T && img.Begin() && IsUniformCentre(img, src) &&
			        img[T][L].a == 255) {
				// A single opaque colour needs no scaling, a plain fill gives the same. The alpha
				// test matters, as a fill would lose transparency.
				RGBA p = img[T][L];
				w.FillRect(dest, Color(p.r, p.g, p.b));
			}
			else
				DrawPart(w, L, T, cw, ch, img, src, ink);
		}
	}
	else {
		// The two halves share the space, the odd pixel going to the second: a width of 7 gives 3
		// and 4. Clamping to the picture's size keeps the source rectangles inside it. Only the
		// axis without room is cut this way; the other still stretches.
		int th = std::clamp(SY / 2, 0, H), lw = std::clamp(SX / 2, 0, W);
		int bh = std::clamp(SY - th, 0, H), rw = std::clamp(SX - lw, 0, W);
		if(cw <= 0 && ch > 0) {
			DrawPart(w, 0, 0, img, Rect(0, 0, lw, T), ink);
			DrawPart(w, 0, T + ch, img, Rect(0, B, lw, H), ink);
			DrawPart(w, SX - rw, 0, img, Rect(W - rw, 0, W, T), ink);
			DrawPart(w, SX - rw, T + ch, img, Rect(W - rw, B, W, H), ink);
			DrawPart(w, 0, T, lw, ch, img, Rect(0, T, lw, B), ink);
			DrawPart(w, SX - rw, T, rw, ch, img, Rect(W - rw, T, W, B), ink);
		}
		else if(cw > 0) {
			DrawPart(w, 0, 0, img, Rect(0, 0, L, th), ink);
			DrawPart(w, 0, SY - bh, img, Rect(0, H - bh, L, H), ink);
			DrawPart(w, L + cw, 0, img, Rect(R, 0, W, th), ink);
			DrawPart(w, L + cw, SY - bh, img, Rect(R, H - bh, W, H), ink);
			DrawPart(w, L, 0, cw, th, img, Rect(L, 0, R, th), ink);
			DrawPart(w, L, SY - bh, cw, bh, img, Rect(L, H - bh, R, H), ink);
		}
		else {
			DrawPart(w, 0, 0, img, Rect(0, 0, lw, th), ink);
			DrawPart(w, 0, SY - bh, img, Rect(0, H - bh, lw, H), ink);
			DrawPart(w, SX - rw, 0, img, Rect(W - rw, 0, W, th), ink);
			DrawPart(w, SX - rw, SY - bh, img, Rect(W - rw, H - bh, W, H), ink);
		}
	}
	w.PopState();
	return 1;
}

Value PaintLookWith(Draw& w, const Rect& r, const sChLookWith& x, int op)
{
	// Margins and edge are those of the inner look alone; the picture over it adds nothing.
	if(op != LOOK_PAINT)
		return PaintLookDispatch(w, r, x.look, op, Color());
	PaintLook(w, r, x.look);
	Size isz = x.img.GetSize();
	// The shift rounds down for negative values too, so a picture larger than the rectangle is
	// centred consistently: 15 wide in 10 starts at -3.
	int px = r.left + ((r.right - r.left - isz.cx) >> 1) + x.offset.x;
	int py = r.top + ((r.bottom - r.top - isz.cy) >> 1) + x.offset.y;
	if(x.colorFn)
		w.DrawImageColored(px, py, x.img, x.colorFn(x.colorArg));
	else if(!IsNull(x.color))
		w.DrawImageColored(px, py, x.img, x.color);
	else
		w.DrawImage(px, py, x.img);
	return 1;
}

Value PaintBorder(Draw& w, const Rect& r, const sChBorder& x, int op)
{
	int n = x.table ? x.table->count : 0;
	// The rings alone count; margins of the inner look are not added.
	if(op == LOOK_MARGINS)
		return Rect(n, n, n, n);
	if(op == LOOK_PAINT)
		PaintLook(w, Rect(r.left + n, r.top + n, r.right - n, r.bottom - n), x.look);
	DrawLayeredBorder(w, r, x.table);
	return 0;
}

Value PaintColor(Draw& w, const Rect& r, Color c, int op)
{
	if(op == LOOK_MARGINS)
		return Rect(1, 1, 1, 1);
	if(op == LOOK_PAINT)
		w.FillRect(r, c);
	else
		DrawRectOutline(w, r, c);
	return 0;
}

} // namespace

bool IsUniformArea(const Image& img, const Rect& r)
{
	Size sz = img.GetSize();
	int l = std::max(r.left, 0), t = std::max(r.top, 0);
	int rr = std::min(r.right, sz.cx), b = std::min(r.bottom, sz.cy);
	// An area left empty by the clamping counts as uniform, so a caller that goes on to read its
	// pixel has to check for emptiness itself, as PaintNinePatch does.
	if(l >= rr || t >= b || !img.Begin())
		return true;
	RGBA c = img[t][l];
	for(int y = t; y < b; y++) {
		const RGBA *p = img[y];
		for(int x = l; x < rr; x++)
			if(p[x].r != c.r || p[x].g != c.g || p[x].b != c.b || p[x].a != c.a)
				return false;
	}
	return true;
}

Value PaintLookBuiltIn(Draw& w, const Rect& r, const Value& look, int op, Color ink)
{
	if(IsRawValue<sChLookWith>(look))
		return PaintLookWith(w, r, ValueToRaw<sChLookWith>(look), op);
	if(IsRawValue<sChBorder>(look))
		return PaintBorder(w, r, ValueToRaw<sChBorder>(look), op);
	if(look.Is<Color>())
		return PaintColor(w, r, look.To<Color>(), op);
	if(look.Is<Image>())
		return PaintNinePatch(w, r, look.To<Image>(), op, ink);
	// Null tells the caller that no painter knew the look, which GetLookMargins passes on as null
	// margins.
	return INT_NULL;
}

} // namespace Qel
