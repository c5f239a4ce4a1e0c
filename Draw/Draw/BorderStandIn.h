// Stand-ins behind the final names of the drawing layer's frames and borders until they
// land: the one-pixel frame, the border tables and their rings, and image tiles.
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

const BorderTable *TextBorderTable();
const BorderTable *PaperBorderTable();
const BorderTable *RaisedBorderTable();
const BorderTable *SunkenBorderTable();
const BorderTable *FaceRaisedBorderTable();
const BorderTable *ThinRaisedBorderTable();
const BorderTable *ThinSunkenBorderTable();

// Top and left stop one pixel short; right and bottom own the corners.
void DrawRectOutline(Draw& w, int x, int y, int cx, int cy, Color color);
void DrawRectOutline(Draw& w, const Rect& r, Color color);
void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const BorderTable *table);
void DrawLayeredBorder(Draw& w, const Rect& r, const BorderTable *table);
// Copies of img from the rectangle's top-left corner, clipped to it.
void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img);
void TileImage(Draw& w, const Rect& r, const Image& img);

} // namespace Qel
