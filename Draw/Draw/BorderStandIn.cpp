// Stand-ins of the frames, border tables and tiles.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Draws outlines, layered borders and image tiles with plain FillRect and DrawImage calls. A
// border is data: a table of levels, each with four colour functions that DrawLayeredBorder calls
// while painting, so the table stores no colours. The Rect overloads turn edges into a position
// and a size and pass them on.
Color Black() { return Color(0, 0, 0); }

template <int N>
const BorderTable *Table(const BorderLevel (&levels)[N])
{
	static const BorderTable t = {N, levels};
	return &t;
}

} // namespace

const BorderTable *TextBorderTable()
{
	static const BorderLevel l[] = {{StyleText, StyleText, StyleText, StyleText}};
	return Table(l);
}

const BorderTable *PaperBorderTable()
{
	static const BorderLevel l[] = {{StylePaper, StylePaper, StylePaper, StylePaper}};
	return Table(l);
}

const BorderTable *RaisedBorderTable()
{
	static const BorderLevel l[] = {{StyleLight, StyleLight, Black, Black},
	                                {StyleLightFace, StyleLightFace, StyleShadow, StyleShadow}};
	return Table(l);
}

const BorderTable *SunkenBorderTable()
{
	static const BorderLevel l[] = {{StyleShadow, StyleShadow, StyleLight, StyleLight},
	                                {Black, Black, StyleFace, StyleFace}};
	return Table(l);
}

const BorderTable *FaceRaisedBorderTable()
{
	static const BorderLevel l[] = {{StyleFace, StyleFace, Black, Black},
	                                {StyleLight, StyleLight, StyleShadow, StyleShadow}};
	return Table(l);
}

const BorderTable *ThinRaisedBorderTable()
{
	static const BorderLevel l[] = {{StyleLight, StyleLight, StyleShadow, StyleShadow}};
	return Table(l);
}

const BorderTable *ThinSunkenBorderTable()
{
	static const BorderLevel l[] = {{StyleShadow, StyleShadow, StyleLight, StyleLight}};
	return Table(l);
}

void DrawRectOutline(Draw& w, int x, int y, int cx, int cy, Color color)
{
	w.FillRect(x, y, cx - 1, 1, color);
	w.FillRect(x, y, 1, cy - 1, color);
	w.FillRect(x + cx - 1, y, 1, cy, color);
	w.FillRect(x, y + cy - 1, cx, 1, color);
}

void DrawRectOutline(Draw& w, const Rect& r, Color color)
{
	DrawRectOutline(w, r.left, r.top, r.right - r.left, r.bottom - r.top, color);
}

void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const BorderTable *table)
{
	if(!table)
		return;
	int cw = cx, ch = cy;
	// Level i lies i pixels inside the rectangle, so each step takes 2 from both sizes, and levels
	// that no longer fit are dropped. A width of 3 has room for two levels (3, then 1); a third
	// would have -1.
	for(int i = 0; i < table->count && cw >= 1 && ch >= 1; i++, cw -= 2, ch -= 2) {
		const BorderLevel& l = table->level[i];
		Color left = l.left(), top = l.top(), right = l.right(), bottom = l.bottom();
		w.FillRect(x + i, y + i, cw - 1, 1, top);
		w.FillRect(x + i, y + i, 1, ch - 1, left);
		// Right and bottom are placed from the full cx and cy, as cw and ch have already shrunk.
		// With cx 10 and i 1, the top covers x + 1 to x + 7 and the right side is at x + 8.
		w.FillRect(x + cx - 1 - i, y + i, 1, ch, right);
		w.FillRect(x + i, y + cy - 1 - i, cw, 1, bottom);
	}
}

void DrawLayeredBorder(Draw& w, const Rect& r, const BorderTable *table)
{
	DrawLayeredBorder(w, r.left, r.top, r.right - r.left, r.bottom - r.top, table);
}

void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img)
{
	Size sz = img.GetSize();
	// The loops step by the image size, so a zero size would never end.
	if(cx <= 0 || cy <= 0 || sz.cx <= 0 || sz.cy <= 0)
		return;
	// The last column and row may run past the rectangle: a width of 100 with a 30 pixel image
	// starts tiles at 0, 30, 60 and 90, and the clip cuts the last to 10.
	w.PushClip(x, y, cx, cy);
	for(int i = x; i < x + cx; i += sz.cx)
		for(int j = y; j < y + cy; j += sz.cy)
			w.DrawImage(i, j, img);
	w.PopState();
}

void TileImage(Draw& w, const Rect& r, const Image& img)
{
	TileImage(w, r.left, r.top, r.right - r.left, r.bottom - r.top, img);
}

} // namespace Qel
