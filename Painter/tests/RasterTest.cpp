// The rasterizer, the fillers and clip lines, the stroker and the dasher.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// Coverage per pixel of every row, as the rasterizer reports it.
struct CoverageFiller : Rasterizer::Filler {
	std::vector<int> *row = nullptr;
	int x = 0;
	void Start(int x0, int) override { x = x0; }
	void Render(int v) override { (*row)[x++] += v; }
	void Render(int v, int n) override {
		while(n--)
			(*row)[x++] += v;
	}
};

std::vector<std::vector<int>> Sweep(Rasterizer& r, bool evenodd = false)
{
	Size sz = r.GetSize();
	int w = sz.cx * (r.IsSubpixel() ? 3 : 1) + 1;
	std::vector<std::vector<int>> out(sz.cy, std::vector<int>(w));
	CoverageFiller f;
	for(int y = std::max(r.MinY(), 0); y <= r.MaxY(); y++) {
		f.row = &out[y];
		r.Render(y, f, evenodd);
	}
	return out;
}

void Polygon(LinearPathConsumer& c, std::initializer_list<Pointf> pts)
{
	const Pointf *p = pts.begin();
	c.Move(*p);
	for(const Pointf& q : pts)
		if(&q != p)
			c.Line(q);
	c.Line(*p);
}

long Total(const std::vector<std::vector<int>>& g)
{
	long t = 0;
	for(auto& r : g)
		for(int v : r)
			t += v;
	return t;
}

} // namespace

TEST(Rasterizer, SquaresAndFillRules) {
	Rasterizer r(6, 6, false);
	Polygon(r, {{1, 1}, {3, 1}, {3, 3}, {1, 3}});
	auto g = Sweep(r);
	for(int y = 0; y < 6; y++)
		for(int x = 0; x < 6; x++)
			EXPECT_EQ(g[y][x], (x == 1 || x == 2) && (y == 1 || y == 2) ? 256 : 0) << x << "," << y;

	// Two overlapping squares of the same orientation.
	for(bool evenodd : {false, true}) {
		r.Reset();
		Polygon(r, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
		Polygon(r, {{2, 2}, {6, 2}, {6, 6}, {2, 6}});
		auto h = Sweep(r, evenodd);
		EXPECT_EQ(h[3][3], evenodd ? 0 : 256);
		EXPECT_EQ(h[1][1], 256);
		EXPECT_EQ(h[5][5], 256);
	}

	// Half a pixel: a triangle over one cell's diagonal.
	r.Reset();
	Polygon(r, {{1, 1}, {2, 1}, {2, 2}});
	EXPECT_EQ(Sweep(r)[1][1], 128);
}

TEST(Rasterizer, ClipsKeepTheWinding) {
	// The right part lies beyond the box: the fill still reaches the box's edge.
	Rasterizer r(10, 10, false);
	Polygon(r, {{5, 2}, {30, 2}, {30, 6}, {5, 6}});
	auto g = Sweep(r);
	for(int x = 5; x < 10; x++)
		EXPECT_EQ(g[4][x], 256) << x;
	EXPECT_EQ(g[4][4], 0);
	// Left of, above and below the box.
	r.Reset();
	Polygon(r, {{-20, -5}, {3, -5}, {3, 20}, {-20, 20}});
	g = Sweep(r);
	EXPECT_EQ(g[0][0], 256);
	EXPECT_EQ(g[9][2], 256);
	EXPECT_EQ(g[9][3], 0);
	// A horizontal edge adds nothing; an edge far wider than the split limit covers the same.
	r.Reset();
	r.Move(Pointf(1, 1.5));
	r.Line(Pointf(5, 1.5));
	EXPECT_EQ(Total(Sweep(r)), 0);
	Rasterizer big(20000, 4, false), small(20000, 4, false);
	Polygon(big, {{0, 0}, {19999, 4}, {0, 4}});
	Polygon(small, {{0, 0}, {19999, 4}, {9999.5, 4}, {0, 4}});
	EXPECT_EQ(Total(Sweep(big)), Total(Sweep(small)));
	// Shallow edges are quantised to 1/256 of a row: within a fraction of a percent.
	EXPECT_NEAR(Total(Sweep(big)) / 256.0, 19999 * 2, 19999 * 2 * 0.002);
}

TEST(Rasterizer, SubpixelUnits) {
	Rasterizer r(4, 2, true);
	Polygon(r, {{1, 0}, {2, 0}, {2, 2}, {1, 2}});
	auto g = Sweep(r);
	ASSERT_EQ(g[0].size(), 13u);
	for(int x = 0; x < 12; x++)
		EXPECT_EQ(g[0][x], x >= 3 && x < 6 ? 256 : 0) << x;
}

TEST(Fillers, SolidBlends) {
	RGBA px[20];
	SolidFiller f;
	auto reset = [&](RGBA c) {
		for(RGBA& p : px)
			p = c;
		f.t = px;
	};
	reset(RGBA{0, 0, 0, 255});
	f.c = RGBA{255, 255, 255, 255};
	f.Start(0, 0);
	f.Render(128);
	EXPECT_EQ(px[0], (RGBA{127, 127, 127, 255}));
	f.Render(256, 18);
	EXPECT_EQ(px[18], (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(px[19], (RGBA{0, 0, 0, 255}));

	f.invert = true;
	reset(RGBA{10, 20, 30, 40});
	f.Render(256, 3);
	EXPECT_EQ(px[2], (RGBA{245, 235, 225, 255}));
	f.invert = false;

	// A translucent colour over a translucent pixel: a run takes 256 - alpha as the alpha's
	// factor, a single pixel f(alpha).
	reset(RGBA{40, 80, 120, 160});
	f.c = RGBA{50, 0, 100, 128};
	f.Render(256, 1);
	EXPECT_EQ(px[0], (RGBA{69, 39, 159, 208}));
	reset(RGBA{40, 80, 120, 160});
	f.Render(256);
	EXPECT_EQ(px[0], (RGBA{69, 39, 159, 207}));
}

TEST(Fillers, ClipLines) {
	ClipFiller c;
	c.Init(400);
	auto run = [&](std::initializer_list<std::pair<int, int>> parts, int x0 = 0) {
		c.Begin();
		c.Start(x0, 0);
		for(auto [v, n] : parts)
			c.Render(v, n);
		return c.Finish();
	};
	EXPECT_EQ(run({{256, 400}}), (byte *)1);
	c.Begin();
	EXPECT_EQ(c.Finish(), nullptr);
	EXPECT_EQ(run({{0, 400}}), nullptr);

	byte *l = run({{256, 300}}, 0);
	ASSERT_TRUE(ClipFiller::IsBlock(l));
	byte want[] = {0, 255, 0, 255, 0, 171, 0, 99};
	EXPECT_EQ(memcmp(l, want, sizeof want), 0);
	delete[] l;

	// Runs split over several calls join; partial coverage is one byte each.
	l = run({{0, 2}, {0, 3}, {90, 1}, {256, 2}, {256, 1}}, 1);
	byte want2[] = {0, 5, 90, 0, 130, 0, 127, 0, 127, 0, 127};
	EXPECT_EQ(memcmp(l, want2, sizeof want2), 0);

	// Reading the line back through the mask filter.
	CoverageFiller cov;
	std::vector<int> row(401);
	cov.row = &row;
	MaskFillerFilter m;
	m.Set(&cov, l);
	m.Start(0, 0);
	m.Render(256, 6);
	m.Render(200);
	m.Render(256, 5);
	m.End();
	std::vector<int> wantRow = {0, 0, 0, 0, 0, 0, 200 * 90 >> 8, 256, 256, 256, 0, 0};
	EXPECT_EQ(std::vector<int>(row.begin(), row.begin() + 12), wantRow);
	delete[] l;

	NoAAFillerFilter n;
	std::fill(row.begin(), row.end(), 0);
	cov.x = 0;
	n.t = &cov;
	n.Render(127);
	n.Render(128);
	n.Render(200, 2);
	EXPECT_EQ(std::vector<int>(row.begin(), row.begin() + 4), (std::vector<int>{0, 256, 256, 256}));
}

TEST(Fillers, SubpixelFilter) {
	RGBA px[8];
	for(RGBA& p : px)
		p = RGBA{0, 0, 0, 255};
	std::vector<int16_t> buf(3 * 8 + 30);
	SubpixelFiller f;
	f.sbuffer = buf.data();
	f.t = px;
	f.end = px + 8;
	f.color = RGBA{255, 255, 255, 255};
	// One sub-pixel of coverage 90 at sub-pixel 7 (pixel 2, green): 10, 20, 30, 20, 10 on
	// sub-pixels 5..9.
	f.Start(7, 7);
	f.Render(90);
	f.End();
	EXPECT_EQ(px[1].b, (10 * 255) >> 8); // sub-pixel 5: the blue of pixel 1
	EXPECT_EQ(px[2].r, (20 * 255) >> 8);
	EXPECT_EQ(px[2].g, (30 * 255) >> 8);
	EXPECT_EQ(px[2].b, (20 * 255) >> 8);
	EXPECT_EQ(px[3].r, (10 * 255) >> 8);
	EXPECT_EQ(px[3].g, 0);
	EXPECT_EQ(px[0], (RGBA{0, 0, 0, 255}));
}

namespace {

// The pieces a filter writes, as text.
struct PathLog : LinearPathConsumer {
	std::string log;
	void Move(const Pointf& p) override { log += "M " + Pt(p) + "\n"; }
	void Line(const Pointf& p) override { log += "L " + Pt(p) + "\n"; }
	void End() override { log += "E\n"; }
};

// The covered box of a stroke of the path, rasterized.
Rect StrokeBox(std::initializer_list<Pointf> pts, double width, int cap, int join, double miter, long *total = nullptr)
{
	Rasterizer r(60, 60, false);
	Xform2D shift = Xform2D::Translation(20, 20);
	Transformer t(r, shift);
	Stroker s;
	s.target = &t;
	s.Init(width, miter, 0.01, cap, join, NullRectf());
	const Pointf *first = pts.begin();
	s.Move(*first);
	for(const Pointf& q : pts)
		if(&q != first)
			s.Line(q);
	s.End();
	auto g = Sweep(r);
	Rect box(1000, 1000, -1000, -1000);
	long sum = 0;
	for(int y = 0; y < 60; y++)
		for(int x = 0; x < 60; x++) {
			EXPECT_LE(g[y][x], 256);
			sum += g[y][x];
			if(g[y][x] > 16) {
				box.left = std::min(box.left, x - 20);
				box.top = std::min(box.top, y - 20);
				box.right = std::max(box.right, x - 19);
				box.bottom = std::max(box.bottom, y - 19);
			}
		}
	if(total)
		*total = sum;
	return box;
}

} // namespace

TEST(Stroker, CapsAndJoins) {
	long butt, square, round;
	EXPECT_EQ(StrokeBox({{0, 0}, {10, 0}}, 2, LINECAP_BUTT, LINEJOIN_MITER, 4, &butt), Rect(0, -1, 10, 1));
	EXPECT_EQ(StrokeBox({{0, 0}, {10, 0}}, 2, LINECAP_SQUARE, LINEJOIN_MITER, 4, &square), Rect(-1, -1, 11, 1));
	EXPECT_EQ(StrokeBox({{0, 0}, {10, 0}}, 2, LINECAP_ROUND, LINEJOIN_MITER, 4, &round), Rect(-1, -1, 11, 1));
	EXPECT_NEAR(butt / 256.0, 20, 0.1);
	EXPECT_NEAR(square / 256.0, 24, 0.1);
	EXPECT_NEAR(round / 256.0, 20 + M_PI, 0.1);

	// A right angle: miter limit 4 gives the square corner, 1 a bevel (a triangle of 2 less),
	// the round join a quarter circle in place of the corner's square.
	long miter, bevel, rjoin;
	EXPECT_EQ(StrokeBox({{0, 0}, {10, 0}, {10, 10}}, 4, LINECAP_BUTT, LINEJOIN_MITER, 4, &miter), Rect(0, -2, 12, 10));
	StrokeBox({{0, 0}, {10, 0}, {10, 10}}, 4, LINECAP_BUTT, LINEJOIN_MITER, 1, &bevel);
	StrokeBox({{0, 0}, {10, 0}, {10, 10}}, 4, LINECAP_BUTT, LINEJOIN_ROUND, 4, &rjoin);
	EXPECT_NEAR(miter / 256.0, 80, 0.1);
	EXPECT_NEAR(bevel / 256.0, 78, 0.1);
	EXPECT_NEAR(rjoin / 256.0, 76 + M_PI, 0.1);
	// The other turn direction gives the same areas.
	long mirrored;
	StrokeBox({{0, 0}, {10, 0}, {10, -10}}, 4, LINECAP_BUTT, LINEJOIN_MITER, 4, &mirrored);
	EXPECT_EQ(mirrored, miter);

	// A closed square has joins at its four corners and no caps.
	long closed;
	EXPECT_EQ(StrokeBox({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 2, LINECAP_ROUND, LINEJOIN_MITER, 4, &closed),
	          Rect(-1, -1, 11, 11));
	EXPECT_NEAR(closed / 256.0, 12 * 12 - 8 * 8, 0.1);
	// A single point writes nothing; a huge tolerance still ends.
	EXPECT_EQ(StrokeBox({{5, 5}}, 2, LINECAP_ROUND, LINEJOIN_ROUND, 4), Rect(1000, 1000, -1000, -1000));
	PathLog log;
	Stroker s;
	s.target = &log;
	s.Init(1, 4, 50, LINECAP_ROUND, LINEJOIN_ROUND, NullRectf());
	s.Move(Pointf(0, 0));
	s.Line(Pointf(5, 0));
	s.Line(Pointf(5, 5));
	s.End();
	EXPECT_EQ(log.log.substr(log.log.size() - 2), "E\n");
}

TEST(Stroker, PreclipDropsFarSingleSegments) {
	PathLog log;
	Stroker s;
	s.target = &log;
	s.Init(2, 4, 0.3, LINECAP_BUTT, LINEJOIN_MITER, Rectf(0, 0, 100, 100));
	s.Move(Pointf(200, 10));
	s.Line(Pointf(300, 50));
	s.Move(Pointf(-100, -100));
	s.Line(Pointf(50, 50));
	s.End();
	EXPECT_EQ(log.log.find("200"), std::string::npos);
	EXPECT_NE(log.log.find("M -100"), std::string::npos);
}

TEST(Dasher, PatternsAndPhase) {
	struct Case {
		double start;
		const char *want;
	} cases[] = {
		{0, "M 0,0\nL 5,0\nM 10,0\nL 15,0\nM 20,0\n"},
		{7, "M 0,0\nM 3,0\nL 8,0\nM 13,0\nL 18,0\nM 20,0\n"},
		{-2, "M 0,0\nL 7,0\nM 12,0\nL 17,0\nM 20,0\n"},
		{27, "M 0,0\nM 3,0\nL 8,0\nM 13,0\nL 18,0\nM 20,0\n"},
	};
	Vector<double> pattern = {5, 5};
	for(const Case& c : cases) {
		PathLog log;
		Dasher d;
		d.target = &log;
		d.Init(pattern, c.start);
		d.Move(Pointf(0, 0));
		d.Line(Pointf(20, 0));
		EXPECT_EQ(log.log, c.want) << c.start;
	}
	// The phase runs on into the next sub-path.
	PathLog log;
	Dasher d;
	d.target = &log;
	d.Init(pattern, 0);
	d.Move(Pointf(0, 0));
	d.Line(Pointf(3, 0));
	d.Move(Pointf(0, 10));
	d.Line(Pointf(10, 10));
	EXPECT_EQ(log.log, "M 0,0\nL 3,0\nM 0,10\nL 2,10\nM 7,10\nL 10,10\n");
	// No pattern passes lines through.
	Vector<double> none = {0, 0};
	log.log.clear();
	d.Init(none, 3);
	d.Line(Pointf(1, 1));
	EXPECT_EQ(log.log, "L 1,1\n");
	// A period below the flattening tolerance, or a negative length, strokes the path solid.
	struct Solid {
		Vector<double> pattern;
		double tolerance;
	} solid[] = {{{1e-6}, 0.3}, {{1e-20}, 0.3}, {{-1, 1.000001}, 0.3}, {{-1, 3}, 0.3}, {{0.2, 0.05}, 0.3},
	             {{3, -1}, 0.001}};
	for(const Solid& c : solid) {
		log.log.clear();
		d.Init(c.pattern, 0, c.tolerance);
		d.Move(Pointf(0, 0));
		d.Line(Pointf(1e6, 0));
		EXPECT_EQ(log.log, "M 0,0\nL 1e+06,0\n") << c.pattern[0];
	}
	log.log.clear();
	d.Init(pattern, 0, 9); // a period of 10 is above it
	d.Move(Pointf(0, 0));
	d.Line(Pointf(20, 0));
	EXPECT_EQ(log.log, cases[0].want);
}
