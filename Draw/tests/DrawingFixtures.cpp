/*
 * Builds the two shared fixtures: an image filled with one colour, and a 100 x 50 recording that
 * drives a recorder through its operations. The images, the small inner drawing and the painting
 * are prepared as operands and handed to the recorder along with plain coordinates and colours.
 * The order of the calls fixes both the op stream and the order of the values beside it, so tests
 * that replay or mutate the result depend on it.
 */
#include "DrawingFixtures.h"

using namespace Qel;

namespace QelTest {

Image SolidImage(int cx, int cy, RGBA c)
{
	ImageBuffer b(cx, cy);
	FillPixels(b.Begin(), c, b.GetLength());
	return Image(b);
}

Drawing EveryOperation(bool text)
{
	DrawingDraw inner(10, 10);
	inner.DrawLine(0, 0, 10, 10, 1, Color(1, 2, 3));
	Painting painting(Sizef(8.5, 4.25), "painter commands", ValueArray{Value(7)});

	DrawingDraw w(100, 50);
	w.PushState();
	w.PushOffset(3, 4);
	w.PushClip(1, 2, 30, 40);
	w.PushClipOffset(5, 6, 20, 10);
	w.ExcludeClip(0, 0, 2, 2);
	w.IntersectClip(1, 1, 8, 8);
	// Four pops answer the state, offset, clip and clip-offset pushes; excluding and intersecting
	// open no level, so they get none.
	w.PopState();
	w.PopState();
	w.PopState();
	w.PopState();
	w.FillRect(1, 2, 3, 4, Color(10, 20, 30));
	w.FillRect(0, 0, 5, 5, DefaultInk);
	RGBA red = {0, 0, 255, 255};
	w.DrawImage(2, 3, 6, 4, SolidImage(3, 2, red), Rect(0, 0, 3, 2));
	w.DrawImageColored(7, 8, SolidImage(2, 2, red), Color(0, 255, 0));
	w.DoDrawing(Rect(40, 0, 60, 20), inner.FinishDrawing());
	w.DrawLine(0, 1, 99, 49, 3, Color(200, 0, 0));
	w.DrawLine(0, 1, 99, 49, -1, DefaultInk);
	w.DrawEllipse(Rect(10, 10, 30, 20), Color(0, 0, 200), 2, Color(9, 9, 9));
	w.DrawEllipse(Rect(10, 10, 30, 20), Color(0, 0, 200)); // pen Null: the long count form
	if(text) {
		Font f = Font(Font::SANSSERIF, 13).Bold();
		w.DrawText(5, 30, 0, L"Abc", 3, f, Color(0, 0, 0));
		// Advances are stored plus one: 7 becomes the single byte 8, -1 becomes 0, while 300 and
		// -5 need the long form.
		int dx[] = {7, 300, -1, -5};
		w.DrawText(5, 40, 450, L"Wxyz", 4, f, Color(0, 0, 0), dx);
	}
	w.DrawArc(Rect(0, 0, 20, 20), Point(20, 10), Point(10, 0), 2, Color(5, 6, 7));
	Point line[] = {Point(0, 0), Point(10, 5), Point(20, 0), Point(1, 1), Point(2, 2)};
	// The counts split the five points in order: three, then two.
	int lineCounts[] = {3, 2};
	w.DrawPolylines(line, 5, lineCounts, 2, 2, Color(1, 1, 1), Color(2, 2, 2));
	Point poly[] = {Point(0, 0), Point(10, 0), Point(10, 10), Point(2, 2), Point(4, 2), Point(4, 4)};
	int sub[] = {3, 3};
	w.DrawPolygonWithHoles(poly, 6, sub, 2, Color(3, 3, 3), 1, Color(4, 4, 4), 0x0102030405060708ULL, Color(6, 6, 6));
	w.DrawData(1, 2, 30, 20, "data bytes", "QTF");
	w.DoPainting(Rect(60, 20, 80, 30), painting);
	w.SendEscape("escape text");
	return w.FinishDrawing();
}

} // namespace QelTest
