// Replaying recorded paintings.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// Writes a command stream.
struct Ops {
	String s;
	Ops& Op(int op)          { s.Cat(op); return *this; }
	Ops& Byte(int b)         { s.Cat(b); return *this; }
	// Copies the host's own bytes, so the stream has the machine's byte order, and a negative
	// count goes in unchanged.
	Ops& Int(int v)          { s.Cat((const char *)&v, 4); return *this; }
	Ops& Double(double d)    { s.Cat((const char *)&d, 8); return *this; }
	Ops& Point(double x, double y) { return Double(x).Double(y); }
	Ops& Color(RGBA c)       { s.Cat((const char *)&c, 4); return *this; }
	// Six doubles, 48 bytes: both axis vectors first, the translation last.
	Ops& Xform(const Xform2D& m) { return Double(m.x.x).Double(m.x.y).Double(m.y.x).Double(m.y.y).Double(m.t.x).Double(m.t.y); }
};

struct Log : RecordingPainter {
	void DoMiterLimit(double l) override { Put("miter " + Num(l)); }
	// Colours and the matrix's linear part are left out; only width, translation and style can be
	// checked.
	void DoStrokeLinearXform(double w, const RGBA&, const RGBA&, const Xform2D& m, int style) override {
		Put("strokelinearxform " + Num(w) + " " + Pt(m.t) + " " + std::to_string(style));
	}
	void DoFillLinearXform(const RGBA&, const RGBA&, const Xform2D&, int) override { Put("filllinearxform"); }
};

std::string Play(const Ops& ops, const ValueArray& data = ValueArray())
{
	// A fresh recorder for each call, so no state or text carries over between streams.
	Log p;
	p.PlayPainting(Painting(Sizef(10, 10), ops.s, data));
	return p.log;
}

} // namespace

TEST(Replay, Operations) {
	EXPECT_EQ(Play(Ops()), "");
	EXPECT_EQ(Play(Ops().Op(4).Point(1, 2).Op(6).Point(3, 4).Op(26).Double(2).Color(RGBA{0, 0, 9, 255})),
	          "M 1,2\nL 3,4\nstroke 2 9\n");
	EXPECT_EQ(Play(Ops().Op(4).Point(5, 5).Op(5).Point(10, 0)), "M 5,5\nM 10,0 r\n");
	// The miter limit is a single byte here, not a double. Codes 1 and 200 leave no line and take
	// no operands, so the close after them is still read correctly.
	EXPECT_EQ(Play(Ops().Op(38).Byte(4).Op(1).Op(200).Op(20)), "miter 4\nZ\n");
	// The count covers the pattern only; the start offset is one more double after it.
	EXPECT_EQ(Play(Ops().Op(40).Int(3).Double(1).Double(2).Double(3).Double(0.5)), "dash 1 2 3 : 0.5\n");
	EXPECT_EQ(Play(Ops().Op(48).Double(3).Color(RGBA{}).Color(RGBA{}).Xform(Xform2D::Translation(7, 8)).Byte(2)),
	          "strokelinearxform 3 7,8 2\n");
	EXPECT_EQ(Play(Ops().Op(42).Op(41).Xform(Xform2D::Scale(2)).Op(43)), "push\nT 2 0 0 2 0,0\npop\n");
	Ops text;
	text.Op(32).Point(1, 1).Int(2).Byte(1).Byte(0).Byte(0).Byte(0).Byte(0).Byte(20).Byte(0).Byte(0).Byte(0);
	// Each character is an int and its advance: the first stands at x = 1 and advances 5, so the
	// second is at 6. Of 0x10062 only the low 16 bits arrive, 0x62 = 98.
	text.Int('a').Double(5).Int(0x10062).Double(6);
	EXPECT_EQ(Play(text), "char 1,1 97\ndivide\nchar 6,1 98\ndivide\n");
}

TEST(Replay, ImagesComeFromTheDataInOrder) {
	ImageBuffer a(2, 2), b(3, 3);
	ValueArray data;
	data.Add(Image(a));
	data.Add(Image(b));
	Ops ops;
	ops.Op(23).Xform(Xform2D()).Byte(0).Op(27).Double(1).Xform(Xform2D()).Byte(0);
	std::string log = Play(ops, data);
	EXPECT_EQ(log.substr(0, 13), "fillimage 2x2");
	// The stroke form is not logged: only the fill.
	ValueArray none;
	// With no image left the replay ends at that record: the fill before it is logged, the close
	// after it is not.
	EXPECT_EQ(Play(Ops().Op(22).Color(RGBA{}).Op(23).Xform(Xform2D()).Byte(0).Op(20), none), "fill 0,0\n");
	ValueArray wrong;
	wrong.Add(Value(5));
	// A value that is not an image ends the replay just as a missing one does.
	EXPECT_EQ(Play(Ops().Op(23).Xform(Xform2D()).Byte(0).Op(20), wrong), "");
}

TEST(Replay, ShortAndOversizedRecordsEndTheReplay) {
	// A record cut short is not performed with made-up operands.
	Ops cut;
	// The line needs two doubles and gets one, so the complete move is the last thing performed.
	cut.Op(4).Point(1, 2).Op(6).Double(3);
	EXPECT_EQ(Play(cut), "M 1,2\n");
	// Counts beyond what the stream holds stop at once instead of allocating.
	EXPECT_EQ(Play(Ops().Op(40).Int(0x7fffffff).Double(1).Op(20)), "");
	EXPECT_EQ(Play(Ops().Op(32).Point(0, 0).Int(100000000).Byte(0).Double(0).Op(20)), "");
	// A negative count stops the replay too; the close behind it must not appear.
	EXPECT_EQ(Play(Ops().Op(40).Int(-1).Op(20)), "");
}

TEST(Replay, PaintingsThroughDrawAndTheHook) {
	Ops ops;
	// The square fills the whole 10 x 10 painting, so the edge of the colour shows where the
	// painting was placed.
	ops.Op(4).Point(0, 0).Op(6).Point(10, 0).Op(6).Point(10, 10).Op(6).Point(0, 10).Op(22).Color(RGBA{0, 0, 255, 255});
	Painting pt(Sizef(10, 10), ops.s, ValueArray());
	ImagePainter p(40, 40);
	p.Clear(RGBA{255, 255, 255, 255});
	// Scaled by 2, the square covers 10 to 30 on both axes: 15 lies inside, 5 and 35 outside.
	p.DrawPainting(10, 10, 20, 20, pt);
	Image img = p;
	EXPECT_EQ(img[15][15], (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(img[5][5], (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(img[35][35], (RGBA{255, 255, 255, 255}));

	// The drawing layer's hook: scaled to the size, pos at the buffer's corner.
	ImageBuffer ib(20, 20);
	// Starting from clear pixels lets the last check tell an unpainted pixel by its zero alpha.
	for(RGBA *s = ib.Begin(); s < ib.End(); s++)
		*s = RGBA{0, 0, 0, 0};
	// The buffer shows 30 to 50 of a painting 40 wide, so only its first 10 rows and columns are
	// covered: pixel 5 is painting position 35, pixel 15 is 45, past the end.
	PaintPaintingIntoBuffer(ib, pt, Size(40, 40), Point(30, 30));
	EXPECT_EQ(ib[5][5], (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(ib[15][15].a, 0);
}
