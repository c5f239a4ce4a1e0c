// The buffer painter with its work spread over the job pool: the same pixels as painting one
// path at a time, in every mode, across batches, clips, masks and the fills that are not
// queued; and what a painter over a PainterTarget hands on instead of pixels.
#include <Painter/Painter.h>

#include <gtest/gtest.h>

#include <string.h>

using namespace Qel;

namespace {

struct Lcg {
	unsigned s = 4711;
	int Next(int n) {
		s = s * 1103515245u + 12345u;
		return (int)((s >> 8) % (unsigned)n);
	}
	RGBA Color(int a) {
		int r = Next(256), g = Next(256), b = Next(256);
		return RGBA{(byte)(b * a / 255), (byte)(g * a / 255), (byte)(r * a / 255), (byte)a};
	}
};

Image Checker(int n = 16)
{
	ImageBuffer ib(n, n);
	for(int y = 0; y < n; y++)
		for(int x = 0; x < n; x++)
			ib[y][x] = (x ^ y) & 4 ? RGBA{200, 40, 40, 255} : RGBA{20, 160, 20, 160};
	return Image(ib);
}

// Over 128 queued paths between the breaks, so that batches split everywhere.
void Scene(Painter& p, int w, int h)
{
	Lcg r;
	p.Clear(RGBA{255, 255, 255, 255});
	for(int i = 0; i < 300; i++) {
		p.Move(r.Next(w), r.Next(h));
		for(int k = 0; k < 4; k++)
			p.Line(r.Next(w), r.Next(h));
		if(i % 7 == 0) {
			p.Divide();
			p.Move(r.Next(w), r.Next(h)).Line(r.Next(w), r.Next(h)).Line(r.Next(w), r.Next(h));
		}
		p.EvenOdd(i % 3 == 0).Fill(r.Color(64 + r.Next(192)));
		p.EvenOdd(false);
	}
	p.LineJoin(LINEJOIN_ROUND).LineCap(LINECAP_ROUND);
	for(int i = 0; i < 150; i++) {
		p.Move(r.Next(w), r.Next(h)).Quadratic(r.Next(w), r.Next(h), r.Next(w), r.Next(h));
		p.Stroke(1 + r.Next(8), r.Color(255));
	}
	p.LineJoin(LINEJOIN_MITER).LineCap(LINECAP_SQUARE);
	p.Dash("6 3");
	for(int i = 0; i < 60; i++)
		p.Move(r.Next(w), r.Next(h)).Line(r.Next(w), r.Next(h)).Line(r.Next(w), r.Next(h)).Stroke(2, r.Color(200));
	// A dash runs on across the parts of a divided path.
	p.Move(5, 5).Line(w - 5, 10).Divide().Move(5, 20).Line(w - 5, 25).Stroke(3, RGBA{0, 0, 0, 255});
	p.Dash("");
	p.Text(10, h / 3, "Qel parallel", StdFont().Height(28)).Fill(RGBA{0, 0, 128, 255});
	p.RectPath(0, 0, w, h / 2).FillLinear(0, 0, RGBA{0, 0, 255, 120}, w, h / 2, RGBA{0, 255, 0, 120});
	p.Circle(w / 2, h / 2, h / 3).FillImage(Checker(), 0, 0, 24, 30, FILL_REPEAT);
	p.RectPath(w - 60, h - 60, 50, 50).FillImage(Checker(203), w - 60, h - 60, w - 10, h - 10); // reduced 4 x 4
	p.PushState();
	p.Translate(w / 2, h / 2).Rotate(0.3).Scale(1.5, 0.7);
	for(int i = 0; i < 40; i++)
		p.Circle(r.Next(w) - w / 2, r.Next(h) - h / 2, 2 + r.Next(20)).Opacity(0.5).Fill(r.Color(255));
	p.PopState();
	// A clip between batches, and a mask.
	p.PushState();
	p.Ellipse(w / 2, h / 2, w / 3, h / 3).Clip();
	for(int i = 0; i < 200; i++)
		p.Circle(r.Next(w), r.Next(h), 3 + r.Next(15)).Fill(r.Color(180));
	p.PushState();
	p.RectPath(0, 0, w / 2, h).Clip();
	p.RectPath(0, 0, w, h).Invert().Fill(RGBA{0, 0, 0, 255});
	p.PopState();
	p.PopState();
	p.PushState();
	p.BeginMask();
	p.RectPath(w / 4, 0, w / 2, h).Fill(RGBA{255, 255, 255, 255});
	p.Circle(w / 4, h / 4, 20).Fill(RGBA{128, 128, 128, 128});
	p.PopState();
	for(int i = 0; i < 150; i++)
		p.RectPath(r.Next(w), r.Next(h), 5 + r.Next(30), 5 + r.Next(30)).Fill(r.Color(150));
	p.PopState();
	// Small fills of a few rows.
	for(int i = 0; i < 50; i++)
		p.RectPath(r.Next(w), 100 + r.Next(3), 20, 2 + r.Next(3)).Fill(r.Color(220));
}

Image Paint(int mode, bool co, int w = 240, int h = 170)
{
	ImagePainter p(w, h, mode);
	p.Co(co);
	p.ImageCache(false); // each painter reduces its images itself
	Scene(p, w, h);
	return p.GetResult();
}

int Differences(const Image& a, const Image& b)
{
	if(a.GetSize() != b.GetSize())
		return -1;
	int n = 0;
	for(int i = 0; i < a.GetLength(); i++)
		n += memcmp(&a.Begin()[i], &b.Begin()[i], sizeof(RGBA)) != 0;
	return n;
}

} // namespace

TEST(ParallelPainter, SamePixelsAsSerialInEveryMode) {
	for(int mode : {BufferPainter::MODE_ANTIALIASED, BufferPainter::MODE_NOAA, BufferPainter::MODE_SUBPIXEL}) {
		Image serial = Paint(mode, false), parallel = Paint(mode, true);
		EXPECT_EQ(Differences(serial, parallel), 0) << "mode " << mode;
		// The scene paints something everywhere it should, not a blank.
		EXPECT_GT(Differences(serial, Image(ImageBuffer(Size(240, 170)))), 240 * 170 / 2) << "mode " << mode;
	}
}

TEST(ParallelPainter, QueuedWorkIsDoneBeforeThePixelsAreRead) {
	ImageBuffer ib(64, 64);
	BufferPainter p(ib);
	p.Co();
	EXPECT_TRUE(p.IsCo());
	p.Clear(RGBA{255, 255, 255, 255});
	for(int i = 0; i < 10; i++)
		p.RectPath(i * 6, 0, 6, 64).Fill(RGBA{0, 0, (byte)(i * 20), 255});
	p.Finish();
	for(int i = 0; i < 10; i++)
		EXPECT_EQ(ib[32][i * 6 + 3].r, i * 20);
	// Switching it off finishes too, and re-binding to another size keeps working.
	p.Circle(32, 32, 10).Fill(RGBA{0, 255, 0, 255});
	p.Co(false);
	EXPECT_EQ(ib[32][32].g, 255);
	ImageBuffer big(300, 40);
	p.Co();
	p.Create(big);
	p.Clear(RGBA{0, 0, 0, 255});
	p.RectPath(0, 0, 300, 40).Fill(RGBA{255, 255, 255, 255});
	p.Finish();
	EXPECT_EQ(big[39][299].r, 255);
}

namespace {

// Records what a painter over it renders.
struct Recorder : PainterTarget {
	struct Entry {
		double width;
		int    points;
		Rectf  box;
		RGBA   color;
		RGBA   sample; // the source's first colour of row 0 at x = 0, when there is a source
		bool   source;
	};
	Vector<Entry> fills;
	Vector<Pointf> points;

	void Move(const Pointf& p) override { points.Add(p); }
	void Line(const Pointf& p) override { points.Add(p); }
	void Fill(double width, SpanSource *source, const RGBA& color) override {
		Rectf b(1e9, 1e9, -1e9, -1e9);
		for(Pointf p : points) {
			b.left = std::min(b.left, p.x);
			b.top = std::min(b.top, p.y);
			b.right = std::max(b.right, p.x);
			b.bottom = std::max(b.bottom, p.y);
		}
		RGBA s = {0, 0, 0, 0};
		if(source)
			source->Get(&s, 0, 0, 1);
		fills.Add(Entry{width, points.GetCount(), b, color, s, source != nullptr});
		points.Clear();
	}
};

} // namespace

TEST(PainterTarget, ReceivesTheDevicePathsAndTheirFills) {
	Recorder t;
	ImageBuffer untouched(4, 4);
	{
		BufferPainter p(t);
		p.Translate(100, 50).Scale(2);
		p.RectPath(0, 0, 10, 5).Fill(RGBA{0, 0, 255, 255});
		p.Move(0, 0).Line(10, 0).Stroke(4, RGBA{255, 0, 0, 255});
		p.RectPath(0, 0, 10, 10).FillLinear(0, 0, RGBA{0, 255, 0, 255}, 10, 0, RGBA{0, 0, 0, 255});
		p.RectPath(0, 0, 1, 1).Divide().RectPath(5, 5, 1, 1).Fill(RGBA{1, 2, 3, 255});
		p.RectPath(0, 0, 3, 3).Fill(RGBA{0, 0, 0, 0}); // nothing to paint
		p.RectPath(0, 0, 3, 3).Clip();
	}
	ASSERT_EQ(t.fills.GetCount(), 6);
	const Recorder::Entry& f = t.fills[0];
	EXPECT_EQ(f.width, -1);
	EXPECT_FALSE(f.source);
	EXPECT_EQ(f.color, (RGBA{0, 0, 255, 255}));
	EXPECT_EQ(f.box, Rectf(100, 50, 120, 60)); // transformed into device units
	EXPECT_EQ(f.points, 5);                     // a closed loop
	// A stroke comes as its outline, 4 units wide before the scale.
	EXPECT_EQ(t.fills[1].width, 4);
	EXPECT_DOUBLE_EQ(t.fills[1].box.top, 46);
	EXPECT_DOUBLE_EQ(t.fills[1].box.bottom, 54);
	// A gradient hands on its source, whose colours start at the first stop.
	EXPECT_TRUE(t.fills[2].source);
	EXPECT_EQ(t.fills[2].sample.g, 255);
	// Each part of a divided path is a fill of its own; a clip is the width code -2.
	EXPECT_EQ(t.fills[3].box, Rectf(100, 50, 102, 52));
	EXPECT_EQ(t.fills[4].box, Rectf(110, 60, 112, 62));
	EXPECT_EQ(t.fills[5].width, -2);
}

TEST(PainterTarget, CurvesAreFlattenedToItsTolerance) {
	int n[2];
	for(int i = 0; i < 2; i++) {
		Recorder t;
		BufferPainter p(t, i ? 3.0 : 0.05);
		p.Circle(0, 0, 100).Fill(RGBA{0, 0, 0, 255});
		ASSERT_EQ(t.fills.GetCount(), 1);
		n[i] = t.fills[0].points;
		for(Pointf q : t.points)
			EXPECT_NEAR(Length(q), 100, 3.01);
	}
	EXPECT_GT(n[0], 3 * n[1]);
	EXPECT_GT(n[1], 8);
}
