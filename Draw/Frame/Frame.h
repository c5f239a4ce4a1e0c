// Outlines of rectangles drawn by fills: one-pixel and thick frames, nested 3-D borders from
// tables of style colours, dashed frames, tiled images, images with an outline, painted button
// faces with smoothed corners, and the character-image maker.
#pragma once

namespace Qel {

typedef Color (*ColorFn)();

// One level of a border, from the outside inward: the colours of its four sides.
struct BorderLevel {
	ColorFn left, top, right, bottom;
};

struct BorderTable {
	int                count;
	const BorderLevel *level;
};

typedef const BorderTable *(*BorderTableFn)();

// The tables of the standard borders.
const BorderTable *TextBorderTable();
const BorderTable *PaperBorderTable();
const BorderTable *ButtonBorderTable();
const BorderTable *RaisedBorderTable();
const BorderTable *RaisedEdgeBorderTable();
const BorderTable *PressedBorderTable();
const BorderTable *SunkenBorderTable();
const BorderTable *FaceRaisedBorderTable();
const BorderTable *ThinRaisedBorderTable();
const BorderTable *ThinSunkenBorderTable();

// A frame n pixels thick inside the rectangle; a negative n draws it -n pixels thick outside.
void DrawFatFrame(Draw& w, int x, int y, int cx, int cy, Color color, int n);
void DrawFatFrame(Draw& w, const Rect& r, Color color, int n);

// One-pixel frames: top and left stop a pixel short, right and bottom own the corners.
void DrawFrameSides(Draw& w, int x, int y, int cx, int cy, Color left, Color top, Color right, Color bottom);
void DrawFrameSides(Draw& w, const Rect& r, Color left, Color top, Color right, Color bottom);
void DrawBevelOutline(Draw& w, int x, int y, int cx, int cy, Color topLeft, Color bottomRight);
void DrawBevelOutline(Draw& w, const Rect& r, Color topLeft, Color bottomRight);
void DrawRectOutline(Draw& w, int x, int y, int cx, int cy, Color color);
void DrawRectOutline(Draw& w, const Rect& r, Color color);

// The nested frames of a table, while the rectangle left inside is at least a pixel.
void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const BorderTable *table);
void DrawLayeredBorder(Draw& w, const Rect& r, const BorderTable *table);
void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, BorderTableFn table);
void DrawLayeredBorder(Draw& w, const Rect& r, BorderTableFn table);

// The part of outer outside inner, as four rectangles.
void FillRectDifference(Draw& w, const Rect& outer, const Rect& inner, Color color);

// Copies of the image over the rectangle, clipped to it, aligned to the rectangle's corner or
// to multiples of the image size.
void DrawImageTiles(Draw& w, int x, int y, int cx, int cy, const Image& img, bool fromCorner);
void DrawImageTiles(Draw& w, const Rect& r, const Image& img, bool fromCorner);
void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img);
void TileImage(Draw& w, const Rect& r, const Image& img);

// pattern: the first dash, the second dash, the gap. Gaps are black, white for a dark colour.
void DrawDashedLine(Draw& w, bool horizontal, int x, int y, int length, int width, const int *pattern,
                    Color color, int phase);
void DrawDashedFrame(Draw& w, const Rect& r, int width, const int *pattern, Color color, int phase);
// Patterns 0 solid, 1 dotted, 2 long and short dashes; other indexes are clamped.
void DrawPatternFrame(Draw& w, const Rect& r, int width, int pattern, Color color, int phase);

// The outline is the image's shape in the colour, one pixel off each way; disabled is etched.
void DrawImageWithOutline(Draw& w, int x, int y, const Image& img, bool outline, bool enabled,
                          Color outlineColor);

// The colour i steps of n from a toward b.
Color InterpolateColor(Color a, Color b, int i, int n);

// One ring with smoothed corners; r shrinks by a pixel and the corner colours move on.
void DrawRoundedFrameRing(Draw& w, Rect& r, Color left, Color top, Color right, Color bottom,
                          Color& topLeft, Color& topRight, Color& bottomLeft, Color& bottomRight);

enum {
	BUTTON_EDGE_STYLE      = 0x00F, // 1 to 5
	BUTTON_EDGE_HORZ       = 0x100, // the gradient runs across the width
	BUTTON_EDGE_FRAME      = 0x200,
	BUTTON_EDGE_DISABLED   = 0x400,
	BUTTON_EDGE_HIGHLIGHT  = 0x800,
};

// A button face: rings and a gradient; r is left at the area inside the rings.
void PaintButtonEdge(Draw& w, Rect& r, dword flags);

typedef Image (*GlyphImageFn)(int cx, int x, Font font, int chr, int y, int cy);

// The hook's image, else the character drawn black on white in a cx x cy image at (x, -y).
Image MakeGlyphImage(int cx, int x, Font font, int chr, int y, int cy);
void  SetGlyphImageHook(GlyphImageFn hook);

} // namespace Qel
