// Looks: Values that describe how a widget surface appears (a colour, a nine-patch or
// five-slice picture, a look with a picture over it, a border table around a look, or any
// kind a registered painter knows), the operations that paint them and measure their
// margins, the builders of the composite looks and the filter that recolours look pictures.
#pragma once

namespace Qel {

typedef Color (*LookColorFn)(int arg);

// A look with a picture centred over it.
struct sChLookWith {
	Value   look;                 // painted first
	Image   img;
	LookColorFn colorFn = nullptr;    // asked for the picture's colour at paint time
	int     colorArg = 0;
	Color   color;                // Null: the picture's own colours
	Point   offset = Point(0, 0); // added to the centred position
};

// A border table's rings around a look.
struct sChBorder {
	const BorderTable *table = nullptr;
	Value         look; // painted inside the rings
};

void PaintLookXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look, Color ink = Color());
void PaintLookEdge(Draw& w, const Rect& r, const Value& look, Color ink = Color());
void PaintLookEdgeXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look,
                       Color ink = Color());
// Only the part of the look inside r shows: it is painted over r grown by its margins.
void PaintLookOutside(Draw& w, const Rect& r, const Value& look, Color ink = Color());
void PaintLookOutsideXYWH(Draw& w, int x, int y, int cx, int cy, const Value& look,
                          Color ink = Color());

// How far the look's border reaches into a rectangle; a Rect of four int Nulls when no
// painter answers.
Rect GetLookMargins(const Value& look);
void DeflateByMargins(Rect& r, const Rect& m);
void DeflateByMargins(Rect& r, const Value& look);
void InflateByMargins(Rect& r, const Rect& m);
void InflateByMargins(Rect& r, const Value& look);
// The size of a content grown by the margins (offered under both names).
void DeflateByMargins(Size& sz, const Rect& m);
void DeflateByMargins(Size& sz, const Value& look);
void InflateByMargins(Size& sz, const Rect& m);
void InflateByMargins(Size& sz, const Value& look);

Value MakeLookWithImage(const Value& look, const Image& img, Point offset = Point(0, 0));
Value MakeLookWithColoredImage(const Value& look, const Image& img, Color color,
                               Point offset = Point(0, 0));
Value MakeLookWithImageEx(const Value& look, const Image& img, LookColorFn fn, int arg,
                          Point offset = Point(0, 0));
void  MakeLooksWithImage(Value *looks, const Image& img, const Color *colors, int n);
Value MakeBorderLook(const BorderTable *table, const Value& look);
// looks[i] from CtrlsImg image first + i.
void  ImageValuesFromList(Value *looks, int first, int n);
void  ImageValuesWithImage(Value *looks, int first, const Image& img, int n);
void  ImageValuesWithColoredImage(Value *looks, int first, const Image& img, const Color *colors,
                                  int n);

// The Null colour, for tables of colour functions that need an entry without one.
Color NullColorFunction();

// A look picture recoloured to the current style colours: greys to the text, shadow, face
// and light colours, pure blue and red to the highlight, yellow to the paper.
Image LookImageFilter(const Image& img);

// The painter at the end of the chain, for colours, pictures and the two composite looks.
Value PaintLookBuiltIn(Draw& w, const Rect& r, const Value& look, int op, Color ink);

// Whether every pixel of r (clamped to the picture) equals its top-left pixel.
bool IsUniformArea(const Image& img, const Rect& r);

} // namespace Qel
