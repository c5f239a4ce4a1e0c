// The buffer painter: path building, attributes, fills, clips, masks, painting along a path,
// image and gradient fills, and the painters that own their picture.
#include "RecordingPainter.h"

#include <Fixtures.h>
#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

const RGBA WHITE = {255, 255, 255, 255};
const RGBA BLACK = {0, 0, 0, 255};
const RGBA CLEAR = {0, 0, 0, 0};
const RGBA RED = {0, 0, 255, 255};
const RGBA BLUE = {255, 0, 0, 255};

struct Canvas {
	ImageBuffer   ib;
	BufferPainter p;

	explicit Canvas(int cx = 20, int cy = 20, RGBA bg = WHITE, int mode = 0) : ib(cx, cy), p(ib, mode) { p.Clear(bg); }
	RGBA At(int x, int y) const { return ib[y][x]; }
	int  Count(RGBA c) const {
		int n = 0;
		for(const RGBA *s = ib.Begin(); s < ib.Begin() + ib.GetLength(); s++)
			n += *s == c;
		return n;
	}
};

} // namespace

TEST(BufferPainter, AttributesBindToThePathInProgress) {
	Canvas c;
	c.p.Move(0, 0).Opacity(0.5).Line(10, 0).Line(10, 10).Line(0, 10).Fill(BLACK);
	EXPECT_EQ(c.At(5, 5), (RGBA{128, 128, 128, 255}));
	// The next path has the opacity from before.
	c.p.RectPath(10, 10, 10, 10).Fill(BLACK);
	EXPECT_EQ(c.At(15, 15), BLACK);

	// A transform set while building applies to all points of that path.
	Canvas t;
	t.p.Move(0, 0).Line(5, 0).Line(5, 5).Scale(2).Line(0, 5).Fill(BLACK);
	EXPECT_EQ(t.At(8, 8), BLACK);
	EXPECT_EQ(t.At(11, 5), WHITE);
}

TEST(BufferPainter, PathStore) {
	// A line as the first operation starts at (0, 0).
	Canvas c;
	c.p.Line(10, 0).Line(10, 10).Fill(BLACK);
	EXPECT_EQ(c.At(8, 2), BLACK);
	EXPECT_EQ(c.At(2, 8), WHITE);

	// Relative points and Null coordinates take the current point.
	Canvas r;
	r.p.Move(2, 2).Line(6, 0, true).Line(DOUBLE_NULL, 8).Line(-6, 0, true).Fill(BLACK);
	EXPECT_EQ(r.At(5, 5), BLACK);
	EXPECT_EQ(r.At(9, 5), WHITE);

	// Overlapping parts split by a divide are painted twice.
	Canvas d, n;
	for(Canvas *k : {&d, &n}) {
		k->p.Clear(CLEAR);
		k->p.RectPath(0, 0, 10, 10);
		if(k == &d)
			k->p.Divide();
		k->p.RectPath(5, 5, 10, 10).Fill(RGBA{0, 0, 128, 128});
	}
	EXPECT_EQ(d.At(7, 7).a, 192);
	EXPECT_EQ(n.At(7, 7).a, 128);

	// A fill and a stroke of one path; the next move starts a new path.
	Canvas fs;
	fs.p.RectPath(5, 5, 10, 10).Fill(RED).Stroke(2, BLUE);
	EXPECT_EQ(fs.At(10, 10), RED);
	EXPECT_EQ(fs.At(5, 10), BLUE);
	fs.p.Move(0, 0).Line(20, 0).Stroke(2, BLACK);
	EXPECT_EQ(fs.At(10, 10), RED);

	// A character switches its path to even-odd filling.
	struct Spy : BufferPainter {
		using BufferPainter::BufferPainter;
		bool evenodd = false;
		void DoEvenOdd(bool b) override { evenodd = b; BufferPainter::DoEvenOdd(b); }
	};
	ImageBuffer ib(10, 10);
	Spy s(ib);
	s.Character(0, 0, 'A', StdFont());
	EXPECT_TRUE(s.evenodd);
}

TEST(BufferPainter, NothingToPaintStillConsumesThePath) {
	Canvas c;
	c.p.RectPath(0, 0, 20, 20).Stroke(0, BLACK);
	c.p.Fill(CLEAR);
	EXPECT_EQ(c.Count(WHITE), 400);
	// A singular transform places nothing (and does not crash).
	c.p.Scale(0, 1).RectPath(0, 0, 20, 20).Fill(BLACK);
	c.p.Circle(5, 5, 5).Stroke(1, BLACK);
	EXPECT_EQ(c.Count(WHITE), 400);
}

TEST(BufferPainter, ClipsAndState) {
	Canvas c;
	c.p.PushState();
	c.p.RectPath(0, 0, 12, 12).Clip();
	c.p.PushState();
	c.p.RectPath(8, 8, 12, 12).Clip();
	c.p.RectPath(0, 0, 20, 20).Fill(BLACK);
	EXPECT_EQ(c.At(10, 10), BLACK);
	EXPECT_EQ(c.At(5, 5), WHITE);
	EXPECT_EQ(c.At(15, 15), WHITE);
	c.p.PopState();
	c.p.RectPath(0, 0, 20, 20).Fill(RED);
	EXPECT_EQ(c.At(5, 5), RED);
	EXPECT_EQ(c.At(15, 15), WHITE);
	c.p.PopState();
	c.p.RectPath(0, 0, 20, 20).Fill(BLUE);
	EXPECT_EQ(c.At(15, 15), BLUE);
	// A pop with nothing pushed does nothing.
	c.p.PopState();

	// Draw's exclusion leaves the excluded rectangle untouched.
	Canvas e;
	e.p.ExcludeClip(5, 5, 5, 5);
	e.p.FillRect(0, 0, 20, 20, Color(0, 0, 0));
	EXPECT_EQ(e.At(7, 7), WHITE);
	EXPECT_EQ(e.At(12, 7), BLACK);

	// The parts of a divided clip path all stay visible.
	Canvas d;
	d.p.RectPath(0, 0, 5, 5).Divide().RectPath(10, 10, 5, 5).Clip();
	d.p.RectPath(0, 0, 20, 20).Fill(BLACK);
	EXPECT_EQ(d.At(2, 2), BLACK);
	EXPECT_EQ(d.At(12, 12), BLACK);
	EXPECT_EQ(d.At(7, 7), WHITE);
}

TEST(BufferPainter, InvertAndTextOfDraw) {
	Canvas c(20, 20, RGBA{10, 20, 30, 255});
	c.p.FillRect(0, 0, 10, 20, InvertColor);
	EXPECT_EQ(c.At(5, 5), (RGBA{245, 235, 225, 255}));
	c.p.FillRect(0, 0, 20, 20, Color(255, 255, 255));
	EXPECT_EQ(c.At(5, 5), WHITE);

	Canvas t(60, 30);
	t.p.DrawTextUtf8(2, 2, "Hi", StdFont().Height(20), Color(0, 0, 0));
	EXPECT_LT(t.Count(WHITE), 60 * 30 - 40);
}

TEST(BufferPainter, MaskLetsPaintThroughWherePainted) {
	Canvas c(20, 10);
	c.p.PushState();
	c.p.BeginMask();
	c.p.RectPath(0, 0, 10, 10).Fill(WHITE);
	c.p.PopState();
	c.p.RectPath(0, 0, 20, 10).Fill(BLACK);
	EXPECT_EQ(c.At(5, 5), BLACK);
	EXPECT_EQ(c.At(15, 5), WHITE);
	c.p.PopState();
	c.p.RectPath(0, 0, 20, 10).Fill(RED);
	EXPECT_EQ(c.At(15, 5), RED);
}

TEST(BufferPainter, PaintingAlongAPath) {
	struct Spy : BufferPainter {
		using BufferPainter::BufferPainter;
		Xform2D last;
		void DoTransform(const Xform2D& m) override {
			BufferPainter::DoTransform(m);
			last = Xform2D::Compose(m, last);
		}
	};
	ImageBuffer ib(200, 200);
	Spy s(ib);
	s.Move(0, 0).Line(100, 0);
	s.BeginOnPath(0.5);
	EXPECT_NEAR(s.last.Transform(0, 0).x, 50, 1e-9);
	EXPECT_NEAR(s.last.Transform(1, 0).y, 0, 1e-9);
	s.PopState();
	// The measured path comes back with the pop and serves the next placement.
	s.last = Xform2D();
	s.Move(0, 0).Line(10, 0).Line(10, 10);
	s.BeginOnPath(15, true);
	EXPECT_NEAR(s.last.Transform(0, 0).x, 15, 1e-9);
	s.PopState();
	// A bend turns the placement.
	Spy b(ib);
	b.Move(0, 0).Line(10, 0).Line(10, 10);
	b.BeginOnPath(15, true);
	EXPECT_NEAR(b.last.Transform(0, 0).x, 10, 1e-9);
	EXPECT_NEAR(b.last.Transform(0, 0).y, 5, 1e-9);
	EXPECT_NEAR(b.last.Transform(1, 0).y, 6, 1e-9);
	b.PopState();
}

namespace {

Image Checker(int cx, int cy)
{
	ImageBuffer ib(cx, cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++)
			ib[y][x] = RGBA{(byte)(x * 16), (byte)(y * 16), 0, 255};
	return Image(ib);
}

} // namespace

TEST(ImageFill, ExtendModes) {
	Image img = Checker(4, 4);
	struct Case {
		dword flags;
		Point at;
		RGBA  want;
	} cases[] = {
		{FILL_FAST, {2, 2}, {32, 32, 0, 255}},
		{FILL_FAST, {10, 10}, {0, 0, 0, 0}},
		{FILL_FAST | FILL_REPEAT, {10, 11}, {32, 48, 0, 255}},
		{FILL_FAST | FILL_REPEAT, {-3 + 20, 1}, {16, 16, 0, 255}},
		{FILL_FAST | FILL_REFLECT, {4, 1}, {48, 16, 0, 255}},
		{FILL_FAST | FILL_REFLECT, {5, 1}, {32, 16, 0, 255}},
		{FILL_FAST | FILL_REFLECT, {8, 1}, {0, 16, 0, 255}},
		{FILL_FAST | FILL_PAD, {15, 1}, {48, 16, 0, 255}},
		{0, {2, 2}, {32, 32, 0, 255}},
		{0, {12, 12}, {0, 0, 0, 0}},
	};
	for(const Case& c : cases) {
		Canvas k(20, 20, CLEAR);
		// Repeat tiles from the origin also left of it: the image starts at x = -3 + 20.
		Xform2D m = c.at.x == 17 ? Xform2D::Translation(20, 0) : Xform2D();
		k.p.RectPath(0, 0, 20, 20).FillImage(img, m, c.flags);
		EXPECT_EQ(k.At(c.at.x, c.at.y), c.want) << c.flags << " " << c.at.x << "," << c.at.y;
	}
	// Bilinear without extend: a soft edge one texel wide.
	Canvas s(20, 20, CLEAR);
	s.p.RectPath(0, 0, 20, 20).FillImage(img, Xform2D::Translation(0.5, 0), 0);
	EXPECT_GT(s.At(0, 1).a, 0);
	EXPECT_LT(s.At(0, 1).a, 255);
	EXPECT_EQ(s.At(6, 1).a, 0);
}

TEST(ImageFill, ReductionAndDownScale) {
	ImageBuffer ib(5, 3);
	for(int i = 0; i < 15; i++)
		ib.Begin()[i] = RGBA{(byte)(10 * i), 0, 0, 255};
	Image d = DownScale(Image(ib), 2, 2);
	ASSERT_EQ(d.GetSize(), Size(3, 2));
	EXPECT_EQ(d[0][0].b, (0 + 10 + 50 + 60) / 4);
	EXPECT_EQ(d[0][2].b, (40 + 90) / 2);
	EXPECT_EQ(d[1][2].b, 140);

	// At a quarter size an image is averaged 4 x 4 first: a fine checker becomes grey.
	ImageBuffer fine(64, 64);
	for(int y = 0; y < 64; y++)
		for(int x = 0; x < 64; x++)
			fine[y][x] = (x + y) & 1 ? WHITE : BLACK;
	Canvas c(16, 16, CLEAR);
	c.p.RectPath(0, 0, 16, 16).FillImage(Image(fine), Xform2D::Scale(0.25), 0);
	EXPECT_NEAR(c.At(8, 8).r, 127, 2);
	Canvas f(16, 16, CLEAR);
	f.p.RectPath(0, 0, 16, 16).FillImage(Image(fine), Xform2D::Scale(0.25), FILL_FAST);
	EXPECT_TRUE(f.At(8, 8).r == 0 || f.At(8, 8).r == 255);
}

TEST(Gradients, StripsAndRadialIndex) {
	Vector<GradientStop> stops;
	Image g = MakeGradient(BLACK, stops, WHITE, 5);
	ASSERT_EQ(g.GetWidth(), 5);
	EXPECT_EQ(g[0][0], BLACK);
	EXPECT_EQ(g[0][2].r, 127);
	EXPECT_EQ(g[0][4], WHITE);
	stops.Add(GradientStop{0.5, RED});
	g = MakeGradient(BLACK, stops, WHITE, 5);
	EXPECT_EQ(g[0][2], RED);
	EXPECT_EQ(g[0][1].r, 127);
	EXPECT_EQ(g[0][1].b, 0);

	// A linear gradient between equal points fills with its end colour.
	Canvas e;
	e.p.RectPath(0, 0, 20, 20).FillLinear(5, 5, BLACK, 5, 5, RED);
	EXPECT_EQ(e.At(3, 3), RED);

	// Linear pad: before the first point c1, after the second c2.
	Canvas l(40, 4);
	l.p.RectPath(0, 0, 40, 4).FillLinear(10, 0, BLACK, 30, 0, WHITE);
	EXPECT_EQ(l.At(2, 1), BLACK);
	EXPECT_EQ(l.At(35, 1), WHITE);
	EXPECT_NEAR(l.At(20, 1).r, 127, 8);

	// Radial with the focus at the centre: c1 there, c2 on the circle and beyond (pad), and
	// with repeat the colours start again after one radius.
	Canvas r(41, 41);
	r.p.RectPath(0, 0, 41, 41).FillRadial(20, 20, BLACK, 16, WHITE);
	EXPECT_LT(r.At(20, 20).r, 12);
	EXPECT_EQ(r.At(40, 20), WHITE);
	Canvas rr(41, 41);
	rr.p.RectPath(0, 0, 41, 41).FillRadial(20, 20, BLACK, 16, WHITE, GRADIENT_REPEAT);
	EXPECT_GT(rr.At(35, 20).r, 200);
	EXPECT_LT(rr.At(37, 20).r, 60);
	// No radius: nothing painted.
	Canvas z;
	z.p.RectPath(0, 0, 20, 20).FillRadial(10, 10, BLACK, 0, RED);
	EXPECT_EQ(z.Count(WHITE), 400);
}

TEST(ImagePainter, PicturesAndTargets) {
	ImagePainter p(32, 32);
	p.Clear(CLEAR);
	p.Circle(16, 16, 14).Fill(BLACK);
	Image img = p;
	ASSERT_EQ(img.GetSize(), Size(32, 32));
	EXPECT_EQ(img[0][0], CLEAR);
	EXPECT_EQ(img[16][16], BLACK);
	EXPECT_TRUE(ImagePainter(0, 0).GetResult().IsEmpty());

	// The draw painter's picture reaches the target when it is destroyed.
	ImagePainter target(20, 20);
	target.Clear(WHITE);
	{
		DrawPainter dp(target, Size(10, 10));
		dp.Clear(RED);
	}
	Image t = target.GetResult();
	EXPECT_EQ(t[5][5], RED);
	EXPECT_EQ(t[15][15], WHITE);

	// The image target of the drawing layer is the painter.
	ImageAnyDraw w(10, 10);
	w.FillRect(0, 0, 10, 10, Color(0, 0, 255));
	w.FillRect(2, 2, 4, 4, Color(255, 0, 0));
	Image a = w;
	ASSERT_EQ(a.GetSize(), Size(10, 10));
	EXPECT_EQ(a[0][0], (RGBA{255, 0, 0, 255}));
	EXPECT_EQ(a[3][3], (RGBA{0, 0, 255, 255}));

	// A character rendered into an image by the drawing layer's hook.
	Image g = RenderGlyphImage(Point(2, 2), 0, 'W', StdFont().Height(20), Color(0, 0, 0), Size(30, 30));
	ASSERT_EQ(g.GetSize(), Size(30, 30));
	int ink = 0;
	for(int i = 0; i < 900; i++)
		ink += g.Begin()[i].a > 128;
	EXPECT_GT(ink, 20);
	EXPECT_EQ(g[29][29].a, 0);
}

// A size whose pixels cannot be had (the size of an object in a file may say anything): an
// empty painter, which paints nothing and gives the empty image; the process goes on.
TEST(ImagePainter, ASizeWhosePixelsCannotBeHadPaintsNothing) {
	ImagePainter p(30000, 30000); // 3.6 GB
	p.Clear(WHITE);
	p.Circle(100, 100, 50).Fill(BLACK);
	EXPECT_TRUE(p.GetResult().IsEmpty());
	ImageAnyDraw w(30000, 30000);
	w.FillRect(0, 0, 30000, 30000, Color(0, 0, 255));
	w.DrawTextUtf8(10, 10, "text", StdFont(), Color(0, 0, 0));
	EXPECT_TRUE(w.GetImage().IsEmpty());
	{
		MemoryLimitScope limit(16 << 10);
		ImagePainter q(4000, 4000); // 64 MB
		q.Clear(WHITE);
		q.RectPath(0, 0, 4000, 4000).Fill(BLACK);
		EXPECT_TRUE(q.GetResult().IsEmpty());
	}
	ImagePainter q(4000, 4000);
	q.Clear(WHITE);
	q.RectPath(0, 0, 10, 10).Fill(BLACK);
	Image img = q;
	ASSERT_EQ(img.GetSize(), Size(4000, 4000));
	EXPECT_EQ(img[5][5], BLACK);
	EXPECT_EQ(img[3999][3999], WHITE);
}

TEST(ImagePainter, RecordedDrawingsScaledToTheBuffer) {
	DrawingDraw dw(20, 20);
	dw.FillRect(0, 0, 20, 20, Color(255, 255, 255));
	dw.FillRect(0, 0, 10, 20, Color(255, 0, 0));
	Drawing d = dw.FinishDrawing();

	ImageBuffer ib(10, 10);
	PaintDrawingIntoBuffer(ib, d);
	EXPECT_EQ(ib[5][2], RED);
	EXPECT_EQ(ib[5][7], WHITE);
	EXPECT_EQ(ib[0][0], RED);
	EXPECT_EQ(ib[9][9], WHITE);

	// A drawing without area leaves the buffer as it was.
	ImageBuffer empty(4, 4);
	for(RGBA *s = empty.Begin(); s < empty.End(); s++)
		*s = CLEAR;
	PaintDrawingIntoBuffer(empty, Drawing());
	EXPECT_EQ(empty[2][2], CLEAR);
}

TEST(BufferPainter, ModesAgreeOnSolidAreas) {
	for(int mode : {BufferPainter::MODE_NOAA, BufferPainter::MODE_SUBPIXEL}) {
		Canvas c(20, 20, WHITE, mode);
		c.p.Circle(10, 10, 7).Fill(BLACK);
		EXPECT_EQ(c.At(10, 10), BLACK) << mode;
		EXPECT_EQ(c.At(1, 1), WHITE) << mode;
		if(mode == BufferPainter::MODE_NOAA) {
			for(const RGBA *s = c.ib.Begin(); s < c.ib.End(); s++)
				EXPECT_TRUE(*s == WHITE || *s == BLACK);
		}
	}
}
