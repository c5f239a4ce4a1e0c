// Frames, borders, fills of differences, tiles, dashed lines and outlined images.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// The level tables hold functions, not colours, so black has to be one too.
Color Black() { return Color(0, 0, 0); }

// In these tables the first row is the outermost ring. The colour functions are called at each
// drawing, so a change in what they return shows at the next paint.
const BorderLevel textLevels[] = {{StyleText, StyleText, StyleText, StyleText}};
const BorderLevel paperLevels[] = {{StylePaper, StylePaper, StylePaper, StylePaper}};
// A black line around the same two rings as raisedLevels.
const BorderLevel buttonLevels[] = {
	{Black, Black, Black, Black},
	{StyleLight, StyleLight, Black, Black},
	{StyleLightFace, StyleLightFace, StyleShadow, StyleShadow},
};
const BorderLevel raisedLevels[] = {
	{StyleLight, StyleLight, Black, Black},
	{StyleLightFace, StyleLightFace, StyleShadow, StyleShadow},
};
// The dark sides match raisedLevels, while the two light colours trade places between the rings.
const BorderLevel raisedEdgeLevels[] = {
	{StyleLightFace, StyleLightFace, Black, Black},
	{StyleLight, StyleLight, StyleShadow, StyleShadow},
};
const BorderLevel pressedLevels[] = {
	{Black, Black, Black, Black},
	{StyleShadow, StyleShadow, Black, Black},
};
const BorderLevel sunkenLevels[] = {
	{StyleShadow, StyleShadow, StyleLight, StyleLight},
	{Black, Black, StyleFace, StyleFace},
};
const BorderLevel faceRaisedLevels[] = {
	{StyleFace, StyleFace, Black, Black},
	{StyleLight, StyleLight, StyleShadow, StyleShadow},
};
const BorderLevel thinRaisedLevels[] = {{StyleLight, StyleLight, StyleShadow, StyleShadow}};
const BorderLevel thinSunkenLevels[] = {{StyleShadow, StyleShadow, StyleLight, StyleLight}};

// N is deduced from the array, so the count follows when a row is added or removed.
template <int N>
constexpr BorderTable Table(const BorderLevel (&levels)[N]) { return {N, levels}; }

// Two dash lengths used in turn, then the gap that follows each. {5, 1, 2} gives 5 on, 2 off, 1
// on, 2 off, repeating every 10 pixels; {32, 32, 0} has no gaps and gives a solid line.
const int dashPatterns[3][3] = {{32, 32, 0}, {1, 1, 1}, {5, 1, 2}};

} // namespace

// Each function builds its table on the first call and then returns the same pointer, which
// callers may keep. The function itself can be passed to DrawLayeredBorder too.
#define BORDER_TABLE(name, levels) \
	const BorderTable *name() { static const BorderTable t = Table(levels); return &t; }

BORDER_TABLE(TextBorderTable, textLevels)
BORDER_TABLE(PaperBorderTable, paperLevels)
BORDER_TABLE(ButtonBorderTable, buttonLevels)
BORDER_TABLE(RaisedBorderTable, raisedLevels)
BORDER_TABLE(RaisedEdgeBorderTable, raisedEdgeLevels)
BORDER_TABLE(PressedBorderTable, pressedLevels)
BORDER_TABLE(SunkenBorderTable, sunkenLevels)
BORDER_TABLE(FaceRaisedBorderTable, faceRaisedLevels)
BORDER_TABLE(ThinRaisedBorderTable, thinRaisedLevels)
BORDER_TABLE(ThinSunkenBorderTable, thinSunkenLevels)

#undef BORDER_TABLE

void DrawFatFrame(Draw& w, int x, int y, int cx, int cy, Color color, int n)
{
	// A negative n puts the frame outside the rectangle: x = 10, cx = 20, n = -2 become x = 8, cx
	// = 24, n = 2.
	if(n < 0) {
		x += n;
		y += n;
		cx -= 2 * n;
		cy -= 2 * n;
		n = -n;
	}
	// The top takes its full width, the sides start below it, and the bottom fits between them, so
	// no pixel is filled twice while cx and cy are at least 2 * n.
	w.FillRect(x, y, cx, n, color);
	w.FillRect(x, y + n, n, cy - n, color);
	w.FillRect(x + cx - n, y + n, n, cy - n, color);
	w.FillRect(x + n, y + cy - n, cx - 2 * n, n, color);
}

void DrawFatFrame(Draw& w, const Rect& r, Color color, int n)
{
	DrawFatFrame(w, r.left, r.top, r.right - r.left, r.bottom - r.top, color, n);
}

void DrawFrameSides(Draw& w, int x, int y, int cx, int cy, Color left, Color top, Color right, Color bottom)
{
	// The order settles the corners: left overpaints top at the upper left, right has the upper
	// right to itself, and bottom, painted last, takes both lower corners.
	w.FillRect(x, y, cx - 1, 1, top);
	w.FillRect(x, y, 1, cy - 1, left);
	w.FillRect(x + cx - 1, y, 1, cy, right);
	w.FillRect(x, y + cy - 1, cx, 1, bottom);
}

void DrawFrameSides(Draw& w, const Rect& r, Color left, Color top, Color right, Color bottom)
{
	DrawFrameSides(w, r.left, r.top, r.right - r.left, r.bottom - r.top, left, top, right, bottom);
}

void DrawBevelOutline(Draw& w, int x, int y, int cx, int cy, Color topLeft, Color bottomRight)
{
	DrawFrameSides(w, x, y, cx, cy, topLeft, topLeft, bottomRight, bottomRight);
}

void DrawBevelOutline(Draw& w, const Rect& r, Color topLeft, Color bottomRight)
{
	DrawFrameSides(w, r, topLeft, topLeft, bottomRight, bottomRight);
}

void DrawRectOutline(Draw& w, int x, int y, int cx, int cy, Color color)
{
	DrawFrameSides(w, x, y, cx, cy, color, color, color, color);
}

void DrawRectOutline(Draw& w, const Rect& r, Color color)
{
	DrawFrameSides(w, r, color, color, color, color);
}

void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const BorderTable *table)
{
	if(!table)
		return;
	// The size left for the current ring. A width of 3 has room for two rings (3, then 1); the
	// third would have -1 and ends the loop.
	int cw = cx, ch = cy;
	for(int i = 0; i < table->count && cw >= 1 && ch >= 1; i++) {
		const BorderLevel& l = table->level[i];
		Color left = l.left(), top = l.top(), right = l.right(), bottom = l.bottom();
		w.FillRect(x + i, y + i, cw - 1, 1, top);
		w.FillRect(x + i, y + i, 1, ch - 1, left);
		// The far sides are placed from the full cx and cy, since cw and ch have already shrunk by
		// two for each ring.
		w.FillRect(x + cx - 1 - i, y + i, 1, ch, right);
		w.FillRect(x + i, y + cy - 1 - i, cw, 1, bottom);
		cw -= 2;
		ch -= 2;
	}
}

void DrawLayeredBorder(Draw& w, const Rect& r, const BorderTable *table)
{
	DrawLayeredBorder(w, r.left, r.top, r.right - r.left, r.bottom - r.top, table);
}

void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, BorderTableFn table)
{
	// A null function becomes a null table, which draws nothing.
	DrawLayeredBorder(w, x, y, cx, cy, table ? table() : nullptr);
}

void DrawLayeredBorder(Draw& w, const Rect& r, BorderTableFn table)
{
	DrawLayeredBorder(w, r, table ? table() : nullptr);
}

// Fills o except for i, which must lie within o. The top and bottom bands span the full width and
// the side bands only the height of i, so the bands do not overlap.
void FillRectDifference(Draw& w, const Rect& o, const Rect& i, Color color)
{
	w.FillRect(Rect(o.left, o.top, o.right, i.top), color);
	w.FillRect(Rect(o.left, i.top, i.left, i.bottom), color);
	w.FillRect(Rect(i.right, i.top, o.right, i.bottom), color);
	w.FillRect(Rect(o.left, i.bottom, o.right, o.bottom), color);
}

namespace {

// The largest multiple of step not above v.
int FloorTo(int v, int step)
{
	// Division rounds towards zero, so a negative v with a remainder needs one step more: -5 with
	// step 4 gives q = -1, then -2, and the result -8.
	int q = v / step;
	if(v % step < 0)
		q--;
	return q * step;
}

// An empty image has no size to step by: nothing is drawn.
void Tiles(Draw& w, int x, int y, int cx, int cy, const Image& img, int sx, int sy)
{
	Size sz = img.GetSize();
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	// Whole images are drawn from (sx, sy), which may lie before the area, and the last ones may
	// reach past it. The callers' clip cuts off both.
	for(int px = sx; px < x + cx; px += sz.cx)
		for(int py = sy; py < y + cy; py += sz.cy)
			w.DrawImage(px, py, img);
}

} // namespace

// Unless fromCorner is set, tiles sit at multiples of the image size, so areas painted separately
// join without a seam. With an image 8 wide and x = 10, the first tile starts at 8.
void DrawImageTiles(Draw& w, int x, int y, int cx, int cy, const Image& img, bool fromCorner)
{
	w.PushClip(x, y, cx, cy);
	Size sz = img.GetSize();
	// The image size is tested here as well as in Tiles because FloorTo divides by it.
	if(cy > 0 && sz.cx > 0 && sz.cy > 0) {
		int sx = fromCorner ? x : FloorTo(x, sz.cx);
		int sy = fromCorner ? y : FloorTo(y, sz.cy);
		Tiles(w, x, y, cx, cy, img, sx, sy);
	}
	w.PopState();
}

void DrawImageTiles(Draw& w, const Rect& r, const Image& img, bool fromCorner)
{
	DrawImageTiles(w, r.left, r.top, r.right - r.left, r.bottom - r.top, img, fromCorner);
}

void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img)
{
	w.PushClip(x, y, cx, cy);
	if(cx > 0 && cy > 0)
		Tiles(w, x, y, cx, cy, img, x, y);
	w.PopState();
}

void TileImage(Draw& w, const Rect& r, const Image& img)
{
	TileImage(w, r.left, r.top, r.right - r.left, r.bottom - r.top, img);
}

void DrawDashedLine(Draw& w, bool horizontal, int x, int y, int length, int width, const int *pattern,
                    Color color, int phase)
{
	// This return comes before the clip is pushed, so there is nothing to pop.
	if(length <= 0)
		return;
	if(horizontal)
		w.PushClip(x, y, length, width);
	else
		w.PushClip(x, y, width, length);
	// The gaps are painted as well, in white or black, whichever contrasts with the colour.
	Color gapColor = IsDarkColor(color) ? Color(255, 255, 255) : Color(0, 0, 0);
	// pos stands for the coordinate along the bar, so one loop serves both directions.
	int& pos = horizontal ? x : y;
	pos -= phase;
	// The pattern starts phase pixels before the bar and the clip hides that part. With {5, 1, 2},
	// length 10 and phase 3, two pixels of the first dash show, and remaining goes 13, 6, 3, -4.
	int remaining = length + phase;
	int gap = pattern[2];
	for(int k = 0; remaining > 0; k ^= 1) {
		int dash = pattern[k];
		// A step that does not advance would never end the bar.
		if(dash + gap <= 0)
			break;
		if(horizontal) {
			w.FillRect(x, y, dash, width, color);
			w.FillRect(x + dash, y, gap, width, gapColor);
		}
		else {
			w.FillRect(x, y, width, dash, color);
			w.FillRect(x, y + dash, width, gap, gapColor);
		}
		pos += dash + gap;
		remaining -= dash + gap;
	}
	w.PopState();
}

void DrawDashedFrame(Draw& w, const Rect& r, int width, const int *pattern, Color color, int phase)
{
	int cx = r.right - r.left, cy = r.bottom - r.top;
	DrawDashedLine(w, true, r.left, r.top, cx, width, pattern, color, phase);
	// The horizontal bars own the corners, so the vertical ones run between them. If no height is
	// left, DrawDashedLine returns at once.
	DrawDashedLine(w, false, r.left, r.top + width, cy - 2 * width, width, pattern, color, phase);
	// In a rectangle just one bar wide, the right bar would fall on the left one, so it is left
	// out; the bottom bar is treated likewise.
	if(r.right - width != r.left)
		DrawDashedLine(w, false, r.right - width, r.top + width, cy - 2 * width, width, pattern, color, phase);
	if(r.bottom - width != r.top)
		DrawDashedLine(w, true, r.left, r.bottom - width, cx, width, pattern, color, phase);
}

void DrawPatternFrame(Draw& w, const Rect& r, int width, int pattern, Color color, int phase)
{
	// An index out of range takes the nearest pattern: 7 becomes 2, -1 becomes 0.
	DrawDashedFrame(w, r, width, dashPatterns[std::clamp(pattern, 0, 2)], color, phase);
}

void DrawImageWithOutline(Draw& w, int x, int y, const Image& img, bool outline, bool enabled,
                          Color outlineColor)
{
	// Four copies in one colour, each shifted by a pixel, show around the image painted over them
	// last. The result reaches one pixel beyond the image on each side.
	if(outline) {
		w.DrawImageColored(x + 1, y, img, outlineColor);
		w.DrawImageColored(x - 1, y, img, outlineColor);
		w.DrawImageColored(x, y + 1, img, outlineColor);
		w.DrawImageColored(x, y - 1, img, outlineColor);
	}
	w.DrawImage(x, y, enabled ? img : CacheApplyToImage(img, EtchImage));
}

} // namespace Qel
