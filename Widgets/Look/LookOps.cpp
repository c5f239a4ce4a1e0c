// Painting looks by rectangle or coordinates, their margins, and the builders of composite
// looks.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Turns the various ways of asking for a look into calls of PaintLook or PaintLookDispatch, and
// packs composite looks into Values. The coordinate versions build a Rect here and forward it.
// Margins come from a dispatch with the op LOOK_MARGINS; PaintLookOutside and the inflating and
// deflating versions that take a look get theirs through GetLookMargins. The builders fill a small
// struct and wrap it with RawToValue, so nothing is drawn until the look is painted.
Rect XYWH(int x, int y, int cx, int cy) { return Rect(x, y, x + cx, y + cy); }

} // namespace

void PaintLookXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look, Color ink)
{
	PaintLook(w, XYWH(x, y, cx, cy), look, ink);
}

void PaintLookEdge(Draw& w, const Rect& r, const Value& look, Color ink)
{
	PaintLookDispatch(w, r, look, LOOK_PAINT_EDGE, ink);
}

void PaintLookEdgeXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look, Color ink)
{
	PaintLookEdge(w, XYWH(x, y, cx, cy), look, ink);
}

void PaintLookOutside(Draw& w, const Rect& r, const Value& look, Color ink)
{
	Rect m = GetLookMargins(look);
	// The clip is the original r while the look is painted larger, so its borders fall outside the
	// clip. With margins of 3, an r from 10 to 50 is painted from 7 to 53 and shows only 10 to 50.
	w.PushClip(r.left, r.top, r.right - r.left, r.bottom - r.top);
	Rect grown(r.left - m.left, r.top - m.top, r.right + m.right, r.bottom + m.bottom);
	PaintLook(w, grown, look, ink);
	w.PopState();
}

void PaintLookOutsideXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look, Color ink)
{
	PaintLookOutside(w, XYWH(x, y, cx, cy), look, ink);
}

Rect GetLookMargins(const Value& look)
{
	static const Rect nullMargins(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
	// Margins are asked through the same call as painting, which wants a Draw; nothing is to be
	// drawn, so a NilDraw fills the place.
	NilDraw w;
	Value m = PaintLookDispatch(w, nullMargins, look, LOOK_MARGINS, Color());
	if(m.IsNull())
		return nullMargins;
	return m.To<Rect>();
}

void DeflateByMargins(Rect& r, const Rect& m)
{
	r.left += m.left;
	r.top += m.top;
	r.right -= m.right;
	r.bottom -= m.bottom;
}

void InflateByMargins(Rect& r, const Rect& m)
{
	r.left -= m.left;
	r.top -= m.top;
	r.right += m.right;
	r.bottom += m.bottom;
}

void InflateByMargins(Size& sz, const Rect& m)
{
	sz.cx += m.left + m.right;
	sz.cy += m.top + m.bottom;
}

void DeflateByMargins(Rect& r, const Value& look)  { DeflateByMargins(r, GetLookMargins(look)); }
void InflateByMargins(Rect& r, const Value& look)  { InflateByMargins(r, GetLookMargins(look)); }
void DeflateByMargins(Size& sz, const Rect& m)     { InflateByMargins(sz, m); }
void DeflateByMargins(Size& sz, const Value& look) { InflateByMargins(sz, GetLookMargins(look)); }
void InflateByMargins(Size& sz, const Value& look) { InflateByMargins(sz, GetLookMargins(look)); }

Value MakeLookWithImageEx(const Value& look, const Image& img, LookColorFn fn, int arg,
                          Point offset)
{
	sChLookWith x;
	x.look = look;
	x.img = img;
	x.colorFn = fn;
	x.colorArg = arg;
	x.offset = offset;
	return RawToValue(x);
}

Value MakeLookWithColoredImage(const Value& look, const Image& img, Color color, Point offset)
{
	// colorFn stays null here, because a function would take precedence over the fixed colour when
	// painting.
	sChLookWith x;
	x.look = look;
	x.img = img;
	x.color = color;
	x.offset = offset;
	return RawToValue(x);
}

Value MakeLookWithImage(const Value& look, const Image& img, Point offset)
{
	return MakeLookWithColoredImage(look, img, Color(), offset);
}

void MakeLooksWithImage(Value *looks, const Image& img, const Color *colors, int n)
{
	// Each entry is wrapped in place, so a second call puts another picture over the first instead
	// of replacing it.
	for(int i = 0; i < n; i++)
		looks[i] = MakeLookWithColoredImage(looks[i], img, colors[i]);
}

Value MakeBorderLook(const BorderTable *table, const Value& look)
{
	sChBorder x;
	// Only the pointer is kept: the table must live as long as the looks built from it.
	x.table = table;
	x.look = look;
	return RawToValue(x);
}

void ImageValuesFromList(Value *looks, int first, int n)
{
	for(int i = 0; i < n; i++)
		looks[i] = CtrlsImg::ImageAt(first + i);
}

void ImageValuesWithImage(Value *looks, int first, const Image& img, int n)
{
	for(int i = 0; i < n; i++)
		looks[i] = MakeLookWithImage(CtrlsImg::ImageAt(first + i), img);
}

void ImageValuesWithColoredImage(Value *looks, int first, const Image& img, const Color *colors,
                                 int n)
{
	for(int i = 0; i < n; i++)
		looks[i] = MakeLookWithColoredImage(CtrlsImg::ImageAt(first + i), img, colors[i]);
}

Color NullColorFunction() { return Color(); }

} // namespace Qel
