// Rectangle sets: the piece order of the cuts, and covered areas against a pixel bitmap.
#include "DrawFixtures.h"

#include <bitset>
#include <random>
#include <string>

using namespace Qel;

namespace {

// Members are written in stored order, so comparing texts checks the order of the pieces as well
// as their edges; an empty set gives "".
std::string Text(const Vector<Rect>& set) {
	std::string s;
	for(const Rect& r : set)
		s += "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) +
		     ", " + std::to_string(r.bottom) + ")";
	return s;
}

Vector<Rect> Set(std::initializer_list<Rect> l) {
	Vector<Rect> v;
	for(const Rect& r : l)
		v.Add(r);
	return v;
}

// The largest right or bottom edge that RandomRect can give is 43 + 19 - 2 = 60, so Cover cuts no
// pixels off a random rectangle.
const int N = 64; // every random rectangle lies inside
typedef std::bitset<N * N> Bitmap;

// The pixels of the grid that the rectangle covers.
Bitmap Cover(const Rect& r) {
	Bitmap b;
	for(int y = std::max(r.top, 0); y < std::min(r.bottom, N); y++)
		for(int x = std::max(r.left, 0); x < std::min(r.right, N); x++)
			b.set(y * N + x);
	return b;
}

Bitmap Cover(const Vector<Rect>& set) {
	Bitmap b;
	for(const Rect& r : set)
		b |= Cover(r);
	return b;
}

// True when no pixel is covered by two members and no member is empty.
bool Disjoint(const Vector<Rect>& set) {
	Bitmap seen;
	for(const Rect& r : set) {
		Bitmap c = Cover(r);
		// An empty member covers no pixel and would pass the overlap test, so its edges are
		// checked separately.
		if(r.left >= r.right || r.top >= r.bottom || (seen & c).any())
			return false;
		seen |= c;
	}
	return true;
}

// Widths and heights run from -2 to 17, so empty and inverted rectangles turn up among the
// ordinary ones.
Rect RandomRect(std::mt19937& rnd) {
	int x = rnd() % 44, y = rnd() % 44;
	return Rect(x, y, x + (int)(rnd() % 20) - 2, y + (int)(rnd() % 20) - 2);
}

} // namespace

TEST(RectSet, SubtractGivesPiecesInGridOrder) {
	Vector<Rect> out;
	// The hole splits the rectangle into a 3 x 3 grid; the pieces come row by row from the left,
	// without the middle cell.
	EXPECT_TRUE(SubtractRect(Rect(0, 0, 10, 10), Rect(3, 3, 6, 6), out));
	EXPECT_EQ(Text(out), "(0, 0, 3, 3)(3, 0, 6, 3)(6, 0, 10, 3)(0, 3, 3, 6)(6, 3, 10, 6)"
	                     "(0, 6, 3, 10)(3, 6, 6, 10)(6, 6, 10, 10)");
	out.Clear();
	// Clipped to the rectangle, the cut is (5, 0, 10, 10): no band is left above or below it, so
	// the left half stays one piece.
	EXPECT_TRUE(SubtractRect(Rect(0, 0, 10, 10), Rect(5, -5, 20, 20), out));
	EXPECT_EQ(Text(out), "(0, 0, 5, 10)");
	out.Clear();
	EXPECT_FALSE(SubtractRect(Rect(0, 0, 10, 10), Rect(10, 0, 20, 10), out)); // touching only
	// Without an overlap the result is false, yet the rectangle itself is still put into out, so
	// out holds what remains in either case.
	EXPECT_EQ(Text(out), "(0, 0, 10, 10)");
	out.Clear();
	EXPECT_TRUE(SubtractRect(Rect(0, 0, 10, 10), Rect(-1, -1, 11, 11), out));
	EXPECT_EQ(Text(out), "");
}

TEST(RectSet, EmptyArgumentsChangeNothing) {
	Vector<Rect> set = Set({Rect(0, 0, 5, 5)});
	SubtractRects(set, Rect(2, 2, 2, 9));
	EXPECT_EQ(Text(set), "(0, 0, 5, 5)");
	AddRectUncovered(set, Rect(3, 3, 1, 9));
	EXPECT_EQ(Text(set), "(0, 0, 5, 5)");
	AddRectUncovered(set, Rect(1, 1, 4, 4)); // covered already
	EXPECT_EQ(Text(set), "(0, 0, 5, 5)");
	// The order is left, right, top, bottom, so this one runs from 1 to 1 across and is dropped
	// for its zero width.
	AddRectIfNotEmpty(set, 1, 1, 0, 5);
	AddRectIfNotEmpty(set, 7, 9, 1, 3); // both horizontal edges first
	EXPECT_EQ(Text(set), "(0, 0, 5, 5)(7, 1, 9, 3)");
}

TEST(RectSet, IntersectAndMergeCases) {
	bool changed = false;
	Vector<Rect> r = IntersectRects(Set({Rect(0, 0, 5, 5), Rect(10, 10, 20, 20)}), Rect(0, 0, 15, 15), changed);
	EXPECT_EQ(Text(r), "(0, 0, 5, 5)(10, 10, 15, 15)");
	EXPECT_TRUE(changed);
	changed = false;
	IntersectRects(Set({Rect(1, 1, 5, 5)}), Rect(0, 0, 15, 15), changed);
	EXPECT_FALSE(changed);
	IntersectRects(Set({Rect(20, 1, 25, 5)}), Rect(0, 0, 15, 15), changed);
	EXPECT_TRUE(changed); // dropped

	Vector<Rect> set;
	AddRectMerging(set, Rect(3, 3, 3, 3));
	EXPECT_EQ(Text(set), "(3, 3, 3, 3)");
	set = Set({Rect(10, 0, 20, 10)});
	// The bounding box has 200 pixels, below 2 x (100 + 100), so the two become one.
	AddRectMerging(set, Rect(0, 0, 10, 10));
	EXPECT_EQ(Text(set), "(0, 0, 20, 10)");
	set = Set({Rect(100, 100, 110, 110)});
	// Here the box would have 110 x 110 = 12100 pixels against 2 x 200, so the two are kept apart.
	AddRectMerging(set, Rect(0, 0, 10, 10));
	EXPECT_EQ(Text(set), "(100, 100, 110, 110)(0, 0, 10, 10)");
	set = Set({Rect(0, 0, 10, 40)});
	AddRectMerging(set, Rect(5, 30, 40, 40)); // 1600 is not below 2 x 750: cut around the member
	EXPECT_EQ(Text(set), "(0, 0, 10, 40)(10, 30, 40, 40)");
}

TEST(RectSet, CoveredAreasMatchABitmap) {
	std::mt19937 rnd(15);
	for(int round = 0; round < 300; round++) {
		SCOPED_TRACE(round);
		Vector<Rect> set;
		Bitmap covered;
		for(int i = 0; i < 12; i++) {
			Rect r = RandomRect(rnd);
			AddRectUncovered(set, r);
			covered |= Cover(r);
			ASSERT_EQ(Cover(set), covered);
			ASSERT_TRUE(Disjoint(set)) << Text(set);
		}
		Rect cut = RandomRect(rnd);
		bool changed = false;
		Vector<Rect> cutSet = SubtractRects(set, cut, changed);
		EXPECT_EQ(Cover(cutSet), covered & ~Cover(cut));
		EXPECT_EQ(changed, (covered & Cover(cut)).any());
		EXPECT_TRUE(Disjoint(cutSet));
		Rect clip = RandomRect(rnd);
		changed = false;
		Vector<Rect> clipped = IntersectRects(set, clip, changed);
		EXPECT_EQ(Cover(clipped), covered & Cover(clip));
		EXPECT_EQ(changed, Cover(clipped) != covered);

		Vector<Rect> merged;
		Bitmap before;
		for(int i = 0; i < 12; i++) {
			Rect r = RandomRect(rnd);
			if(r.left >= r.right || r.top >= r.bottom) // an empty one stays as it is
				continue;
			AddRectMerging(merged, r);
			before |= Cover(r);
			// Merging may cover pixels that no input had, so this asks for a superset and not for
			// equality.
			ASSERT_EQ(Cover(merged) & before, before); // covers everything it was given
			ASSERT_TRUE(Disjoint(merged)) << Text(merged);
		}
	}
}
