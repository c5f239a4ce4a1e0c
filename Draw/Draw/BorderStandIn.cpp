// Stand-ins of the frames, border tables and tiles.
#include <Draw/Draw.h>

namespace Qel {

namespace {

Color Black() { return Color(0, 0, 0); }

#define QEL_RINGS(n) (ColorF)(intptr_t)(n)

} // namespace

const ColorF *SunkenBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(2), StyleShadow, StyleShadow, StyleLight, StyleLight,
	                           Black, Black, StyleFace, StyleFace};
	return t;
}

const ColorF *RaisedBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(2), StyleLight, StyleLight, Black, Black,
	                           StyleLightFace, StyleLightFace, StyleShadow, StyleShadow};
	return t;
}

const ColorF *ThinRaisedBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(1), StyleLight, StyleLight, StyleShadow, StyleShadow};
	return t;
}

const ColorF *ThinSunkenBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(1), StyleShadow, StyleShadow, StyleLight, StyleLight};
	return t;
}

const ColorF *TextBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(1), StyleText, StyleText, StyleText, StyleText};
	return t;
}

const ColorF *PaperBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(1), StylePaper, StylePaper, StylePaper, StylePaper};
	return t;
}

const ColorF *FaceRaisedBorderTable()
{
	static const ColorF t[] = {QEL_RINGS(2), StyleFace, StyleFace, Black, Black,
	                           StyleLight, StyleLight, StyleShadow, StyleShadow};
	return t;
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

void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const ColorF *table)
{
	int n = BorderTableRings(table);
	const ColorF *c = table + 1;
	int cw = cx, ch = cy;
	for(int i = 0; i < n && cw >= 1 && ch >= 1; i++, c += 4, cw -= 2, ch -= 2) {
		Color left = c[0](), top = c[1](), right = c[2](), bottom = c[3]();
		w.FillRect(x + i, y + i, cw - 1, 1, top);
		w.FillRect(x + i, y + i, 1, ch - 1, left);
		w.FillRect(x + cx - 1 - i, y + i, 1, ch, right);
		w.FillRect(x + i, y + cy - 1 - i, cw, 1, bottom);
	}
}

void DrawLayeredBorder(Draw& w, const Rect& r, const ColorF *table)
{
	DrawLayeredBorder(w, r.left, r.top, r.right - r.left, r.bottom - r.top, table);
}

void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img)
{
	Size sz = img.GetSize();
	if(cx <= 0 || cy <= 0 || sz.cx <= 0 || sz.cy <= 0)
		return;
	w.PushClip(x, y, cx, cy);
	for(int i = x; i < x + cx; i += sz.cx)
		for(int j = y; j < y + cy; j += sz.cy)
			w.DrawImage(i, j, img);
	w.DoPopState();
}

void TileImage(Draw& w, const Rect& r, const Image& img)
{
	TileImage(w, r.left, r.top, r.right - r.left, r.bottom - r.top, img);
}

} // namespace Qel
