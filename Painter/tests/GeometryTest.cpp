// Transforms, point helpers, curve flattening and arcs as cubics.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

// Each axis is compared on its own with an absolute tolerance, so a failure tells whether x or y
// is off.
void ExpectNear(Pointf a, Pointf b, double eps = 1e-9)
{
	EXPECT_NEAR(a.x, b.x, eps);
	EXPECT_NEAR(a.y, b.y, eps);
}

} // namespace

TEST(Xform2D, MapsPoints) {
	struct Case {
		const char *name;
		// Compose applies its first argument first: (1, 1) doubled and then moved gives (12, 2),
		// moved and then doubled (22, 2). Map with three points takes the images of (1, 0), (0, 1)
		// and the origin, so (1, 1) goes to (1, 1) + (2, 0) + (0, 4) = (3, 5).
		Xform2D m;
		Pointf p, want;
	} cases[] = {
		{"scale then translate", Xform2D::Compose(Xform2D::Scale(2, 2), Xform2D::Translation(10, 0)), {1, 1}, {12, 2}},
		{"translate then scale", Xform2D::Compose(Xform2D::Translation(10, 0), Xform2D::Scale(2, 2)), {1, 1}, {22, 2}},
		{"quarter turn", Xform2D::Rotation(M_PI / 2), {1, 0}, {0, 1}},
		{"line", LineXform(Pointf(0, 0), Pointf(0, 10), 5), {5, 0}, {0, 10}},
		{"line from a point", LineXform(Pointf(3, 4), Pointf(7, 4), 2), {1, 0}, {5, 4}},
		{"unit vectors", Xform2D::Map(Pointf(3, 1), Pointf(1, 5), Pointf(1, 1)), {1, 1}, {3, 5}},
		{"three points", Xform2D::Map(Pointf(0, 0), Pointf(4, 0), Pointf(0, 2), Pointf(1, 1), Pointf(1, 9), Pointf(-3, 1)),
		 {4, 2}, {-3, 9}},
		{"non-uniform scale", Xform2D::Scale(3, 0.5), {2, 4}, {6, 2}},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		ExpectNear(c.m.Transform(c.p), c.want);
	}
}

TEST(Xform2D, InverseUndoes) {
	Xform2D m = Xform2D::Compose(Xform2D::Rotation(0.7), Xform2D::Translation(5, -3));
	// The unequal scale goes before the turn, so a plain transpose, which would undo a pure
	// rotation, cannot pass for the inverse.
	m = Xform2D::Compose(Xform2D::Scale(2, 3), m);
	Xform2D id = Xform2D::Compose(m, Xform2D::Inverse(m));
	ExpectNear(id.x, Pointf(1, 0));
	ExpectNear(id.y, Pointf(0, 1));
	ExpectNear(id.t, Pointf(0, 0));
	// A singular transform is not checked: its inverse is not finite.
	EXPECT_FALSE(Xform2D::Inverse(Xform2D::Scale(0, 1)).IsFinite());
}

TEST(Xform2D, KindScaleAndShear) {
	Xform2D rotscale = Xform2D::Compose(Xform2D::Scale(1, 2), Xform2D::Rotation(0.3));
	EXPECT_EQ(Xform2D::Translation(1, 0).GetKind(), 0x21);
	EXPECT_EQ(Xform2D().GetKind(), 0x20);
	EXPECT_EQ(Xform2D::Scale(2, 3).GetKind(), 0x20);
	EXPECT_EQ(Xform2D::Rotation(0.3).GetKind(), 0x20);
	EXPECT_EQ(rotscale.GetKind(), 0);
	EXPECT_FALSE(Xform2D::Scale(0).IsRegular());
	EXPECT_DOUBLE_EQ(Xform2D().GetScale(), 1);
	// Unequal axes give one value, their root mean square: sqrt((9 + 16) / 2), about 3.536.
	EXPECT_NEAR(Xform2D::Scale(3, 4).GetScale(), 5 / sqrt(2.0), 1e-12);
	EXPECT_EQ(Xform2D::Scale(3, 4).GetScaleXY(), Sizef(3, 4));
	EXPECT_NEAR(Xform2D::ShearX(1).x.y, 0.785398, 1e-6);
	EXPECT_DOUBLE_EQ(Xform2D::Scale(2, 3).Determinant(), 6);
}

TEST(PointHelpers, FitNormalizeBearing) {
	// The smaller ratio wins, which keeps the proportions: 50 / 200 = 0.25 beats 50 / 100 = 0.5,
	// so 200 x 100 becomes 50 x 25.
	EXPECT_EQ(GetFitSize(Sizef(200, 100), 50, 50), Sizef(50, 25));
	EXPECT_EQ(GetFitSize(Sizef(100, 200), 50, 50), Sizef(25, 50));
	EXPECT_EQ(GetFitSize(Sizef(0, 200), 50, 50), Sizef(0, 0));
	EXPECT_EQ(GetFitSize(Sizef(100, 200), 50, 0), Sizef(0, 0));
	// The square of 1e-200 underflows to 0, so a length taken from squares is 0; the zero vector
	// is expected, not a division by zero.
	EXPECT_EQ(Normalize(Pointf(1e-200, 0)), Pointf(0, 0));
	ExpectNear(Normalize(Pointf(3, 4)), Pointf(0.6, 0.8));
	EXPECT_DOUBLE_EQ(Bearing(Pointf(-1, 0)), M_PI);
	EXPECT_DOUBLE_EQ(Distance(Pointf(1, 1), Pointf(4, 5)), 5);
	ExpectNear(Polar(Pointf(1, 1), 2, M_PI / 2), Pointf(1, 3));
	EXPECT_EQ(Orthogonal(Pointf(1, 2)), Pointf(-2, 1));
}

namespace {

// Moves and lines share one list, so an unexpected Move from the flattener would show up in the
// counts below.
struct Collect : LinearPathConsumer {
	Vector<Pointf> pts;
	void Move(const Pointf& p) override { pts.Add(p); }
	void Line(const Pointf& p) override { pts.Add(p); }
};

} // namespace

TEST(Flatten, StraightDegenerateAndDepth) {
	Collect c;
	// The control point lies on the chord, so one line is enough. The start point is not sent, as
	// the caller already has it.
	FlattenQuadratic(c, Pointf(0, 0), Pointf(5, 0), Pointf(10, 0), 0.3);
	ASSERT_EQ(c.pts.GetCount(), 1);
	EXPECT_EQ(c.pts[0], Pointf(10, 0));
	c.pts.Clear();
	FlattenCubic(c, Pointf(1, 1), Pointf(50, 9), Pointf(-30, 4), Pointf(1, 1), 0.3);
	ASSERT_EQ(c.pts.GetCount(), 1);
	c.pts.Clear();
	// No tolerance can be met: the depth limit of 16 levels bounds the lines to 2^16.
	FlattenCubic(c, Pointf(0, 0), Pointf(0, 1e6), Pointf(1e6, 1e6), Pointf(1e6, 0), 0);
	// The count is exact because with tolerance 0 each piece is halved down to the last level.
	EXPECT_EQ(c.pts.GetCount(), 1 << 16);
	EXPECT_EQ(c.pts.Top(), Pointf(1e6, 0));
}

TEST(Flatten, FollowsTheCurveWithinTolerance) {
	Collect c;
	Pointf p0(0, 0), p1(0, 100), p2(100, 100), p3(100, 0);
	FlattenCubic(c, p0, p1, p2, p3, 0.3);
	ASSERT_GT(c.pts.GetCount(), 4);
	// Every segment's midpoint lies near the curve: compare against dense samples.
	Pointf prev = p0;
	for(Pointf q : c.pts) {
		Pointf m = MidPoint(prev, q);
		double best = 1e9;
		// Neighbouring samples are at most 300 / 2000 = 0.15 apart, which can add only about 0.01
		// to a distance of 0.3; the limit of 0.35 leaves room for that.
		for(int i = 0; i <= 2000; i++) {
			double t = i / 2000.0, u = 1 - t;
			Pointf b = u * u * u * p0 + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p3;
			best = std::min(best, Distance(b, m));
		}
		EXPECT_LT(best, 0.35);
		prev = q;
	}
}

namespace {

int CountCubics(const std::string& log)
{
	int n = 0;
	// The step past each hit is needed: without it find would return the same position forever.
	for(size_t i = 0; (i = log.find("C ", i)) != std::string::npos; i++)
		n++;
	return n;
}

} // namespace

// One cubic covers at most a quarter turn, give or take rounding, so 0.002 more than a quarter
// already needs two. Without a limit a sweep of 1e7 would make over six million.
TEST(Arcs, SegmentCountsAndEnds) {
	struct Case {
		double sweep;
		int cubics;
	} cases[] = {{2 * M_PI, 4}, {M_PI / 2, 1}, {M_PI / 2 + 0.002, 2}, {0, 0},
	             // A sweep beyond a full turn draws the one ellipse it covers.
	             {-3 * M_PI, 4}, {1e7, 4}, {-1e300, 4}, {INFINITY, 4}, {NAN, 0}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.sweep);
		RecordingPainter p;
		ArcPath(p, Pointf(10, 20), Pointf(5, 3), 0, c.sweep);
		// The line to the start of the arc, (10 + 5, 20), comes first even when no cubic follows.
		EXPECT_EQ(p.log.substr(0, p.log.find('\n')), "L 15,20");
		EXPECT_EQ(CountCubics(p.log), c.cubics);
	}
}

TEST(Arcs, CubicsStayOnTheEllipse) {
	struct Check : NilPainter {
		Pointf c = Pointf(3, 4);
		double rx = 10, ry = 6, worst = 0;
		Pointf cur;
		void DoLine(const Pointf& p, bool) override { cur = p; }
		void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool) override {
			for(int i = 0; i <= 20; i++) {
				double t = i / 20.0, u = 1 - t;
				Pointf b = u * u * u * cur + 3 * t * u * u * p1 + 3 * t * t * u * p2 + t * t * t * p;
				// Dividing by the radii turns the ellipse into a unit circle, so this is the error
				// relative to the radius.
				double e = fabs(hypot((b.x - c.x) / rx, (b.y - c.y) / ry) - 1);
				worst = std::max(worst, e);
			}
			cur = p;
		}
		using Painter::DoLine;
	} chk;
	ArcPath(chk, chk.c, Pointf(chk.rx, chk.ry), 0.4, 5.5);
	// A cubic over a full quarter turn is off by about 2.7e-4, so pieces much wider than that
	// would fail here.
	EXPECT_LT(chk.worst, 3e-4);
	ExpectNear(chk.cur, Pointf(3 + 10 * cos(5.9), 4 + 6 * sin(5.9)));
}

TEST(Arcs, SvgEndpointArcs) {
	// A quarter circle of radius 10 from (10, 0) to (0, 10) around the origin, clockwise on
	// the screen (sweep true = increasing angle).
	{
		RecordingPainter p;
		// The end point is passed before the start point.
		SvgArcPath(p, Pointf(10, 10), 0, false, true, Pointf(0, 10), Pointf(10, 0));
		EXPECT_EQ(CountCubics(p.log), 1);
		EXPECT_NE(p.log.find(" 0,10\n"), std::string::npos) << p.log;
		EXPECT_NE(p.log.find("C 10,5.52285 5.52285,10 0,10"), std::string::npos) << p.log;
	}
	// Radii too small for the ends are scaled up: a half ellipse through both points.
	{
		struct Ends : NilPainter {
			Vector<Pointf> ends;
			void DoCubic(const Pointf&, const Pointf&, const Pointf& p, bool) override { ends.Add(p); }
		} e;
		// The ends are 20 apart, so the radius grows from 1 to 10. Increasing angle leads from (0,
		// 0) over (10, -10), where the two quarter cubics meet.
		SvgArcPath(e, Pointf(1, 1), 0, false, true, Pointf(20, 0), Pointf(0, 0));
		ASSERT_EQ(e.ends.GetCount(), 2);
		ExpectNear(e.ends[0], Pointf(10, -10), 1e-9);
		ExpectNear(e.ends[1], Pointf(20, 0), 1e-9);
	}
	// A zero radius is a straight line, equal ends give nothing.
	{
		RecordingPainter p;
		SvgArcPath(p, Pointf(0, 5), 0, false, true, Pointf(7, 7), Pointf(0, 0));
		EXPECT_EQ(p.log, "L 7,7\n");
		p.log.clear();
		SvgArcPath(p, Pointf(5, 5), 0, false, true, Pointf(3, 3), Pointf(3, 3));
		EXPECT_EQ(p.log, "");
	}
}
