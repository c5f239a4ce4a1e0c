// Sets of screen areas held as vectors of rectangles: cutting, clipping, adding without
// covering twice and adding with merging. Pieces are appended in a fixed order.
#pragma once

namespace Qel {

// Note the argument order: both horizontal edges first.
void AddRectIfNotEmpty(Vector<Rect>& set, int left, int right, int top, int bottom);

// The parts of r outside cut, appended to out: up to eight pieces of the 3 x 3 grid around
// the overlap, top-left to bottom-right; true when cut overlaps r.
bool SubtractRect(const Rect& r, const Rect& cut, Vector<Rect>& out);
bool SubtractRects(const Vector<Rect>& set, const Rect& cut, Vector<Rect>& out);
// Sets changed when a member was affected, else leaves it alone.
Vector<Rect> SubtractRects(const Vector<Rect>& set, const Rect& cut, bool& changed);
void SubtractRects(Vector<Rect>& set, const Rect& cut);

void AddRectUncovered(Vector<Rect>& set, const Rect& r);

Vector<Rect> IntersectRects(const Vector<Rect>& set, const Rect& clip, bool& changed);
Vector<Rect> IntersectRects(const Vector<Rect>& set, const Rect& clip);

// Adds r, absorbing every member whose bounding box with the growing union stays below
// twice the two areas; r's own area counts for every member.
void AddRectMerging(Vector<Rect>& set, const Rect& r);

} // namespace Qel
