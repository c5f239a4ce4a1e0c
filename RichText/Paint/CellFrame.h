// Cell frames: borders with square or rounded corners, and the zoom of border and margin
// widths, which keeps a border that exists at least one unit wide.
#pragma once

namespace Qel {

// 0 stays 0; anything else at least 1 (1 when the zoom has no divisor).
int ZoomWidth(int value, Zoom z);

// Border widths b and corner radii m (left, top, right, bottom) about r; rounded corners
// only when the rectangle is larger than the bands they need.
void DrawCellFrame(Draw& w, const Rect& r, const Rect& b, const Rect& m, Color color, bool rounded);
// A quarter ring about (x, y); the signs of the radii point it.
void DrawRoundCorner(Draw& w, int x, int y, int orx, int ory, int irx, int iry, Color color);

} // namespace Qel
