// The bounds painter: boxes of lines, curves and arcs, and stroke bounds.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

namespace {

void ExpectBox(const Rectf& r, double l, double t, double rt, double b)
{
	EXPECT_NEAR(r.left, l, 1e-9);
	EXPECT_NEAR(r.top, t, 1e-9);
	EXPECT_NEAR(r.right, rt, 1e-9);
	EXPECT_NEAR(r.bottom, b, 1e-9);
}

} // namespace

TEST(BoundsPainter, LinesAndCurves) {
	NilPainter nil;
	{
		BoundsPainter b(nil);
		b.Move(0, 0);
		EXPECT_TRUE(b.Get().IsNullInstance());
		b.Line(10, 5);
		ExpectBox(b.Get(), 0, 0, 10, 5);
	}
	{
		BoundsPainter b(nil);
		b.Move(0, 0).Quadratic(5, 10, 10, 0);
		ExpectBox(b.Get(), 0, 0, 10, 5);
	}
	{
		// A control point inside the box measured so far adds only the end points.
		BoundsPainter b(nil);
		b.Move(0, 0).Line(10, 10).Quadratic(5, 5, 12, 0);
		ExpectBox(b.Get(), 0, 0, 12, 10);
	}
	{
		BoundsPainter b(nil);
		b.Move(0, 0).Cubic(0, 10, 10, 10, 10, 0);
		ExpectBox(b.Get(), 0, 0, 10, 7.5);
	}
	{
		// An S curve has two extremes on one axis.
		BoundsPainter b(nil);
		b.Move(0, 0).Cubic(10, 30, 20, -30, 30, 0);
		EXPECT_NEAR(b.Get().bottom, 8.660254, 1e-6);
		EXPECT_NEAR(b.Get().top, -8.660254, 1e-6);
	}
	{
		// Smooth forms reflect the previous control point.
		BoundsPainter b(nil);
		b.Move(0, 0).Quadratic(5, 10, 10, 0).SmoothQuadratic(20, 0);
		ExpectBox(b.Get(), 0, -5, 20, 5);
	}
	{
		BoundsPainter b(nil);
		b.Move(0, 0).Arc(50, 50, 10, 20, 0, 2 * M_PI);
		ExpectBox(b.Get(), 0, 0, 60, 70);
		EXPECT_NEAR(b.Get().left, 0, 1e-9);
	}
}

TEST(BoundsPainter, PassesPathsOnAndFollowsState) {
	RecordingPainter rec;
	BoundsPainter b(rec);
	b.Move(0, 0).Line(10, 0);
	b.SvgArc(5, 5, 0, false, true, 0, 0);
	// The arc starts at the line's end: its half circle reaches y = 5.
	EXPECT_NEAR(b.Get().bottom, 5, 1e-9);
	EXPECT_EQ(rec.log.substr(0, 16), "M 0,0\nL 10,0\nC 1");
	b.PushState();
	EXPECT_TRUE(b.Get().IsNullInstance());
	b.Translate(100, 0);
	EXPECT_EQ(b.GetTransform().t, Pointf(100, 0));
	b.PopState();
	EXPECT_EQ(b.GetTransform().t, Pointf(0, 0));
	EXPECT_NE(rec.log.find("push\nT 1 0 0 1 100,0\npop\n"), std::string::npos);
}

TEST(BoundsPainter, StrokeBounds) {
	NilPainter nil;
	BoundsPainter b(nil);
	b.Move(0, 0).Line(10, 10);
	b.AddStrokeBounds(4);
	EXPECT_TRUE(b.GetSvgBoundingBox().IsNullInstance());
	b.ComputeSvgBoundingBox(true);
	b.AddStrokeBounds(4);
	ExpectBox(b.GetSvgBoundingBox(), -2, -2, 12, 12);
	// Under a transform only two corners are mapped.
	BoundsPainter r(nil);
	r.ComputeSvgBoundingBox(true);
	r.Scale(2, 3);
	r.Move(0, 0).Line(10, 10);
	r.AddStrokeBounds(2);
	ExpectBox(r.GetSvgBoundingBox(), -2, -3, 22, 33);
}
