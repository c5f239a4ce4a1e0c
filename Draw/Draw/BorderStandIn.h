// Stand-ins behind the final names of the drawing layer's frames and borders until they
// land: the one-pixel frame, the border tables and their rings, and image tiles.
#pragma once

namespace Qel {

typedef Color (*ColorF)();

// A border table: the ring count (stored as the first entry), then per ring, outermost
// first, the colour functions of the left, top, right and bottom sides.
inline int BorderTableRings(const ColorF *table) { return table ? (int)(intptr_t)table[0] : 0; }

const ColorF *SunkenBorderTable();
const ColorF *RaisedBorderTable();
const ColorF *ThinRaisedBorderTable();
const ColorF *ThinSunkenBorderTable();
const ColorF *TextBorderTable();
const ColorF *PaperBorderTable();
const ColorF *FaceRaisedBorderTable();

// Top and left stop one pixel short; right and bottom own the corners.
void DrawRectOutline(Draw& w, int x, int y, int cx, int cy, Color color);
void DrawRectOutline(Draw& w, const Rect& r, Color color);
void DrawLayeredBorder(Draw& w, int x, int y, int cx, int cy, const ColorF *table);
void DrawLayeredBorder(Draw& w, const Rect& r, const ColorF *table);
// Copies of img from the rectangle's top-left corner, clipped to it.
void TileImage(Draw& w, int x, int y, int cx, int cy, const Image& img);
void TileImage(Draw& w, const Rect& r, const Image& img);

} // namespace Qel
