// Frames, borders, tiles, dashed frames, outlined images and button faces: the fills they
// send, and on a pixel canvas what they cover.
#include "DrawFixtures.h"
#include "SpyDraw.h"

#include <map>

using namespace Qel;
using namespace QelTest;

namespace {

// Paints fills, clipped to the innermost pushed clip, into a map of pixels.
class CanvasDraw : public SpyDraw {
public:
	std::map<std::pair<int, int>, Color> px;
	// Counts the fills that reached a pixel, so a test can tell a clean ring from one whose sides
	// overlap. px alone shows just the last colour.
	std::map<std::pair<int, int>, int>   hits;
	// Used as a stack whose last entry alone applies. Nested clips are not intersected here.
	std::vector<Rect>                    clips;

	bool DoPushClip(const Rect& r) override { clips.push_back(r); return SpyDraw::DoPushClip(r); }
	// A state may be popped with no clip pushed, hence the check. The base call keeps the log
	// complete.
	void DoPopState() override              { if(!clips.empty()) clips.pop_back(); SpyDraw::DoPopState(); }
	void DoFillRect(int x, int y, int cx, int cy, Color c) override {
		// Logged with its unclipped size, even when nothing gets painted, so the log shows what
		// was sent and px what it covered.
		SpyDraw::DoFillRect(x, y, cx, cy, c);
		for(int j = y; j < y + cy; j++)
			for(int i = x; i < x + cx; i++)
				if(clips.empty() || (i >= clips.back().left && i < clips.back().right &&
				                     j >= clips.back().top && j < clips.back().bottom)) {
					px[{i, j}] = c;
					hits[{i, j}]++;
				}
	}
	Color At(int x, int y) const {
		auto q = px.find({x, y});
		return q == px.end() ? Color() : q->second;
	}
	bool Painted(int x, int y) const { return px.count({x, y}); }
	Rect Bounds() const {
		// Starts inside out so that the first pixel sets all four edges. Right and bottom are one
		// past the last pixel, and an untouched canvas returns the inverted rectangle.
		Rect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
		for(auto& p : px) {
			r.left = std::min(r.left, p.first.first);
			r.top = std::min(r.top, p.first.second);
			r.right = std::max(r.right, p.first.first + 1);
			r.bottom = std::max(r.bottom, p.first.second + 1);
		}
		return r;
	}
};

// Takes edges instead of sizes and builds the text that SpyDraw logs for such a fill, so expected
// lists can be compared as strings.
std::string Fill(int l, int t, int r, int b, Color c)
{
	return "FillRect " + SpyDraw::R(Rect(l, t, r, b)) + " " + SpyDraw::C(c);
}

const Color red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255), grey(128, 128, 128);

} // namespace

TEST(Frame, OnePixelFramesOwnTheirCornersOnTheRightAndBottom) {
	SpyDraw w;
	// The top side stops one short of the right edge and the left side one short of the bottom. At
	// size 1 they are sent with no width and no height, and the other two fills cover the pixel.
	DrawRectOutline(w, 0, 0, 1, 1, red);
	EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(0, 0, 0, 1, red), Fill(0, 0, 1, 0, red),
	                                              Fill(0, 0, 1, 1, red), Fill(0, 0, 1, 1, red)}));
	SpyDraw s;
	// Top covers x 2 to 4 and left y 3 to 6, leaving the corners to the right and bottom sides.
	// Those two share pixel (5, 7), and the bottom, drawn last, wins it.
	DrawFrameSides(s, Rect(2, 3, 6, 8), red, green, blue, grey);
	EXPECT_EQ(s.Fills(), (std::vector<std::string>{Fill(2, 3, 5, 4, green), Fill(2, 3, 3, 7, red),
	                                              Fill(5, 3, 6, 8, blue), Fill(2, 7, 6, 8, grey)}));
	CanvasDraw c;
	DrawBevelOutline(c, 0, 0, 4, 3, red, blue);
	EXPECT_EQ(c.At(0, 0), red);
	EXPECT_EQ(c.At(2, 0), red);
	EXPECT_EQ(c.At(3, 0), blue); // top-right
	EXPECT_EQ(c.At(0, 2), blue); // bottom-left
	EXPECT_EQ(c.At(0, 1), red);
	EXPECT_FALSE(c.Painted(1, 1));
}

TEST(Frame, FatFramesInsideAndOutside) {
	CanvasDraw in, out;
	DrawFatFrame(in, 10, 10, 20, 20, red, 3);
	// A negative width grows outward: -2 around 10 to 30 paints from 8 to 32 and leaves the
	// rectangle itself free.
	DrawFatFrame(out, Rect(10, 10, 30, 30), red, -2);
	for(int y = 0; y < 40; y++)
		for(int x = 0; x < 40; x++) {
			bool inFrame = x >= 10 && x < 30 && y >= 10 && y < 30 && !(x >= 13 && x < 27 && y >= 13 && y < 27);
			bool outFrame = x >= 8 && x < 32 && y >= 8 && y < 32 && !(x >= 10 && x < 30 && y >= 10 && y < 30);
			EXPECT_EQ(in.Painted(x, y), inFrame) << x << "," << y;
			EXPECT_EQ(out.Painted(x, y), outFrame) << x << "," << y;
		}
	for(auto& h : in.hits)
		EXPECT_EQ(h.second, 1); // the four sides do not overlap
}

TEST(Frame, LayeredBorders) {
	SpyDraw w;
	// The first level rings 0 to 4 and the second 1 to 3. The third would start at 2 and end at 2,
	// so nothing is sent for it.
	DrawLayeredBorder(w, 0, 0, 4, 4, ButtonBorderTable);
	Color k(0, 0, 0), light = StyleLight();
	EXPECT_EQ(w.Fills(), (std::vector<std::string>{
		Fill(0, 0, 3, 1, k), Fill(0, 0, 1, 3, k), Fill(3, 0, 4, 4, k), Fill(0, 3, 4, 4, k),
		Fill(1, 1, 2, 2, light), Fill(1, 1, 2, 2, light), Fill(2, 1, 3, 3, k), Fill(1, 2, 3, 3, k),
	})); // the third level has no width left
	SpyDraw none;
	// The casts pick between the overloads for a table and for a function that returns one. Both
	// accept null and draw nothing.
	DrawLayeredBorder(none, Rect(0, 0, 10, 10), (const BorderTable *)nullptr);
	DrawLayeredBorder(none, Rect(0, 0, 10, 10), (BorderTableFn)nullptr);
	DrawLayeredBorder(none, Rect(0, 0, 0, 10), SunkenBorderTable);
	EXPECT_TRUE(none.calls.empty());

	// Levels run from the outside in, and each lists its left, top, right and bottom colour.
	// nullptr stands for black.
	struct { BorderTableFn table; std::vector<std::vector<ColorFn>> levels; } tables[] = {
		{TextBorderTable, {{StyleText, StyleText, StyleText, StyleText}}},
		{PaperBorderTable, {{StylePaper, StylePaper, StylePaper, StylePaper}}},
		{RaisedEdgeBorderTable, {{StyleLightFace, StyleLightFace, nullptr, nullptr}, {StyleLight, StyleLight, StyleShadow, StyleShadow}}},
		{PressedBorderTable, {{nullptr, nullptr, nullptr, nullptr}, {StyleShadow, StyleShadow, nullptr, nullptr}}},
		{SunkenBorderTable, {{StyleShadow, StyleShadow, StyleLight, StyleLight}, {nullptr, nullptr, StyleFace, StyleFace}}},
		{FaceRaisedBorderTable, {{StyleFace, StyleFace, nullptr, nullptr}, {StyleLight, StyleLight, StyleShadow, StyleShadow}}},
		{RaisedBorderTable, {{StyleLight, StyleLight, nullptr, nullptr}, {StyleLightFace, StyleLightFace, StyleShadow, StyleShadow}}},
		{ThinRaisedBorderTable, {{StyleLight, StyleLight, StyleShadow, StyleShadow}}},
		{ThinSunkenBorderTable, {{StyleShadow, StyleShadow, StyleLight, StyleLight}}},
	};
	for(auto& t : tables) {
		// An ASSERT, because the loops below index the expected levels by the same count.
		ASSERT_EQ(t.table()->count, (int)t.levels.size());
		CanvasDraw c;
		DrawLayeredBorder(c, Rect(0, 0, 10, 8), t.table);
		for(int i = 0; i < (int)t.levels.size(); i++) {
			auto colour = [&](int side) { return t.levels[i][side] ? t.levels[i][side]() : k; };
			// left, top, right, bottom sides, away from the corners
			EXPECT_EQ(c.At(i, 4), colour(0)) << i;
			EXPECT_EQ(c.At(5, i), colour(1)) << i;
			EXPECT_EQ(c.At(9 - i, 4), colour(2)) << i;
			EXPECT_EQ(c.At(5, 7 - i), colour(3)) << i;
		}
		EXPECT_FALSE(c.Painted((int)t.levels.size(), 4));
	}
}

TEST(Frame, FillRectDifference) {
	SpyDraw w;
	// Top and bottom bands take the full width, left and right only the rows of the inner
	// rectangle, so no pixel is filled twice: 30 + 4 + 6 + 30 is 80 minus the inner 10.
	FillRectDifference(w, Rect(0, 0, 10, 8), Rect(2, 3, 7, 5), red);
	EXPECT_EQ(w.Fills(), (std::vector<std::string>{Fill(0, 0, 10, 3, red), Fill(0, 3, 2, 5, red),
	                                              Fill(7, 3, 10, 5, red), Fill(0, 5, 10, 8, red)}));
}

TEST(Frame, Tiles) {
	Image img = MakeImage(10, 5, RandomPixels(50, 4));
	// Without corner the tiles sit on multiples of the image size: x 25 starts at 20, and -5 is
	// rounded down to -10, not toward zero. With corner, and in TileImage, they start at the
	// rectangle's own corner.
	struct { int x, y, cx, cy; bool corner; bool tile; std::vector<std::pair<int, int>> at; } cases[] = {
		{25, 3, 10, 2, false, false, {{20, 0}, {30, 0}}},
		{-5, -5, 6, 6, false, false, {{-10, -5}, {-10, 0}, {0, -5}, {0, 0}}}, // column by column
		{25, 3, 12, 6, true, false, {{25, 3}, {25, 8}, {35, 3}, {35, 8}}},
		{25, 3, 12, 0, true, false, {}},
		{1, 2, 11, 4, false, true, {{1, 2}, {11, 2}}},
		{1, 2, 0, 4, false, true, {}},
	};
	for(auto& c : cases) {
		SpyDraw w;
		if(c.tile)
			TileImage(w, c.x, c.y, c.cx, c.cy, img);
		else
			DrawImageTiles(w, Rect(c.x, c.y, c.x + c.cx, c.y + c.cy), img, c.corner);
		// The clip is pushed and popped even when no tile fits between them. It is also what cuts
		// off the tiles that stick out.
		ASSERT_GE(w.calls.size(), 2u);
		EXPECT_EQ(w.calls.front(), "PushClip " + SpyDraw::R(Rect(c.x, c.y, c.x + c.cx, c.y + c.cy)));
		EXPECT_EQ(w.calls.back(), "PopState");
		std::vector<std::pair<int, int>> at;
		for(const ImageCall& i : w.Images("image"))
			at.push_back({i.x, i.y});
		EXPECT_EQ(at, c.at) << c.x << " " << c.cx;
	}
	// An empty image has no step: nothing, and no endless loop.
	SpyDraw e;
	DrawImageTiles(e, 0, 0, 50, 50, Image(), false);
	TileImage(e, 0, 0, 50, 50, Image());
	EXPECT_TRUE(e.Images("image").empty());
	// Two pairs of PushClip and PopState, one for each call.
	EXPECT_EQ(e.calls.size(), 4u);
}

TEST(Frame, DashedLinesAndFrames) {
	// First dash, second dash, and the gap that follows either: 5 on, 2 off, 1 on, 2 off, a period
	// of 10.
	const int pattern[3] = {5, 1, 2};
	SpyDraw w;
	Color ink(255, 255, 0), gap(0, 0, 0);
	// Offset 3 moves the start from 10 to 7. Dash and gap are sent in pairs until the end at 22 is
	// reached, so the last gap runs to 24 and the clip cuts it.
	DrawDashedLine(w, true, 10, 0, 12, 2, pattern, ink, 3);
	EXPECT_EQ(w.calls, (std::vector<std::string>{
		"PushClip " + SpyDraw::R(Rect(10, 0, 22, 2)),
		Fill(7, 0, 12, 2, ink), Fill(12, 0, 14, 2, gap),   // the first dash starts 3 before
		Fill(14, 0, 15, 2, ink), Fill(15, 0, 17, 2, gap),
		Fill(17, 0, 22, 2, ink), Fill(22, 0, 24, 2, gap),
		"PopState"}));
	SpyDraw v;
	// The length here is 2, yet the whole dash of 5 and its gap are sent, again leaving the cut to
	// the clip.
	DrawDashedLine(v, false, 0, 0, 2, 1, pattern, Color(10, 10, 10), 0);
	EXPECT_EQ(v.Fills(), (std::vector<std::string>{Fill(0, 0, 1, 5, Color(10, 10, 10)),
	                                              Fill(0, 5, 1, 7, Color(255, 255, 255))})); // dark: white gaps
	SpyDraw none;
	DrawDashedLine(none, true, 0, 0, 0, 1, pattern, red, 0);
	// Zero length returns before the clip is pushed, unlike the pattern of zeros below, which
	// still leaves a push and a pop.
	EXPECT_TRUE(none.calls.empty());
	// A pattern that never advances ends instead of looping.
	const int still[3] = {0, 0, 0};
	SpyDraw s;
	DrawDashedLine(s, true, 0, 0, 10, 1, still, red, 0);
	EXPECT_EQ(s.calls.size(), 2u);

	// Index 7 is the long-and-short pattern, -1 the solid one, whose gaps have no width.
	for(int index : {7, 2, -1, 0, 1}) {
		CanvasDraw f, g;
		DrawPatternFrame(f, Rect(0, 0, 20, 12), 2, index, red, 1);
		const int patterns[3][3] = {{32, 32, 0}, {1, 1, 1}, {5, 1, 2}};
		// An index outside the table is clamped to its ends, so 7 must draw like 2 and -1 like 0.
		DrawDashedFrame(g, Rect(0, 0, 20, 12), 2, patterns[std::clamp(index, 0, 2)], red, 1);
		EXPECT_EQ(f.calls, g.calls) << index;
		if(index <= 0) {
			for(auto& p : f.px)
				EXPECT_EQ(p.second, red);
		}
		// The frame: two pixels wide all round, nothing inside.
		for(int y = 0; y < 12; y++)
			for(int x = 0; x < 20; x++)
				EXPECT_EQ(f.Painted(x, y), x < 2 || x >= 18 || y < 2 || y >= 10) << x << "," << y;
	}
	// A frame as narrow as its width has no right bar, as low as its width no bottom bar.
	SpyDraw n;
	DrawPatternFrame(n, Rect(5, 5, 7, 7), 2, 0, red, 0);
	int clips = 0;
	// rfind with position 0 tests for a prefix. A bar that is drawn pushes one clip, so counting
	// clips counts bars.
	for(const std::string& c : n.calls)
		clips += c.rfind("PushClip", 0) == 0;
	EXPECT_EQ(clips, 1); // the left bar has no length either
}

TEST(Frame, ImageWithOutline) {
	ImageBuffer b(3, 3);
	for(RGBA *p = b.Begin(); p < b.End(); p++)
		*p = RGBA{0, 0, 0, 0};
	// One opaque pixel in the middle leaves a transparent border, so an outline one pixel wide has
	// room inside the image.
	b[1][1] = RGBA{0, 0, 200, 255};
	Image img(b);
	SpyDraw w;
	DrawImageWithOutline(w, 10, 20, img, true, true, blue);
	std::vector<ImageCall> images = w.Images("image");
	ASSERT_EQ(images.size(), 5u);
	// Four copies shifted by one pixel, tinted blue, then the image itself in place and without a
	// colour. It has to come last so that it covers the middle of the copies.
	std::pair<int, int> at[] = {{11, 20}, {9, 20}, {10, 21}, {10, 19}, {10, 20}};
	for(int i = 0; i < 5; i++) {
		EXPECT_EQ(std::make_pair(images[i].x, images[i].y), at[i]) << i;
		EXPECT_EQ(images[i].color, i < 4 ? blue : Color()) << i;
	}
	EXPECT_TRUE(images[4].img.IsSame(img));
	SpyDraw d;
	DrawImageWithOutline(d, 0, 0, img, false, false, blue);
	ASSERT_EQ(d.Images("image").size(), 1u);
	EXPECT_TRUE(d.Images("image")[0].img.IsSame(EtchImage(img)));
}

TEST(Frame, InterpolateColor) {
	// The step is a + (b - a) * i / n with integer division: 10 - 10 / 3 gives 7, where rounding
	// down would give 6. i = 0 and i = n return the end colours exactly.
	struct { Color a, b; int i, n; Color expect; } cases[] = {
		{Color(0, 0, 0), Color(255, 255, 255), 1, 3, Color(85, 85, 85)},
		{Color(255, 255, 255), Color(0, 0, 0), 1, 3, Color(170, 170, 170)},
		{Color(10, 0, 0), Color(0, 10, 20), 1, 3, Color(7, 3, 6)}, // toward zero, not down
		{Color(), Color(30, 60, 90), 1, 2, Color(15, 30, 45)},     // Null counts as black
		{Color(1, 2, 3), Color(200, 100, 50), 0, 5, Color(1, 2, 3)},
		{Color(1, 2, 3), Color(200, 100, 50), 5, 5, Color(200, 100, 50)},
	};
	for(auto& c : cases)
		EXPECT_EQ(InterpolateColor(c.a, c.b, c.i, c.n), c.expect) << c.expect.ToString().Begin();
}

TEST(Frame, RoundedRingSmoothsItsCorners) {
	CanvasDraw w;
	Rect r(0, 0, 8, 6);
	Color tl = red, tr = green, bl = blue, br = grey;
	Color left(10, 0, 0), top(0, 10, 0), right(0, 0, 10), bottom(10, 10, 10);
	// The rectangle and the corner colours are passed by reference: r shrinks by one on each side,
	// and tl and br come back as the corners for the next ring in.
	DrawRoundedFrameRing(w, r, left, top, right, bottom, tl, tr, bl, br);
	EXPECT_EQ(r, Rect(1, 1, 7, 5));
	EXPECT_EQ(w.At(0, 0), red);
	EXPECT_EQ(w.At(7, 0), green);
	EXPECT_EQ(w.At(0, 5), blue);
	EXPECT_EQ(w.At(7, 5), grey);
	// Calculated from red and not from tl, which the call has already overwritten. Along a side
	// the colours go from the corner to p, then to p blended with the side, then to the plain
	// side.
	Color p = BlendColors(red, top, 160), q = BlendColors(red, left, 160);
	EXPECT_EQ(w.At(1, 0), p);
	EXPECT_EQ(w.At(0, 1), q);
	EXPECT_EQ(w.At(2, 0), BlendColors(p, top, 128));
	EXPECT_EQ(w.At(0, 2), BlendColors(q, left, 128));
	EXPECT_EQ(tl, BlendColors(p, q, 128));
	Color bp = BlendColors(grey, bottom, 160), bq = BlendColors(grey, right, 160);
	EXPECT_EQ(w.At(6, 5), bp);
	EXPECT_EQ(w.At(7, 4), bq);
	EXPECT_EQ(br, BlendColors(bp, bq, 128));
	EXPECT_EQ(w.At(3, 0), top);
	EXPECT_EQ(w.At(4, 5), bottom);
	// The left side is six pixels high, so three steps from the top and three from the bottom fill
	// it and its plain colour does not appear.
	EXPECT_EQ(w.At(0, 3), BlendColors(BlendColors(blue, left, 160), left, 128)); // (l, b - 3)
	// Every pixel of the ring once, nothing inside.
	for(int y = 0; y < 6; y++)
		for(int x = 0; x < 8; x++) {
			bool ring = x == 0 || x == 7 || y == 0 || y == 5;
			auto h = w.hits.find({x, y});
			EXPECT_EQ(h == w.hits.end() ? 0 : h->second, ring ? 1 : 0) << x << "," << y;
		}
}

TEST(Frame, ButtonEdges) {
	Color light = StyleLight(), shadow = StyleShadow(), face = StyleFace(), highlight = StyleHighlight();
	// inside is the rectangle left for the gradient, and k the line where the gradient's second
	// part starts, 4 * n / 5: 4 rows give 3 and 14 columns give 11.
	struct { dword flags; Rect inside; int k; } cases[] = {
		{0, Rect(3, 3, 17, 7), 3},                      // three rings, 4 rows of gradient
		{1, Rect(4, 4, 16, 6), 1},                      // style 1: the extra frame
		{2, Rect(4, 4, 16, 6), 1},
		{0x802, Rect(3, 3, 17, 7), 3},                  // style 2 highlighted: no tint
		{0x400, Rect(2, 2, 18, 8), 4},                  // disabled: no outer ring
		{0x200, Rect(1, 1, 19, 9), 6},                  // frame mode
		{0x100, Rect(3, 3, 17, 7), 11},                 // across the width: 14 columns
		{0x203, Rect(1, 1, 19, 9), 6},
		{0x805, Rect(3, 3, 17, 7), 3},
		{0x9, Rect(3, 3, 17, 7), 3},                    // no such style
	};
	for(auto& c : cases) {
		CanvasDraw w;
		Rect r(0, 0, 20, 10);
		PaintButtonEdge(w, r, c.flags);
		EXPECT_EQ(r, c.inside) << std::hex << c.flags;
		// With 0x400 the outermost pixels are exempt from the check below, but the bounds still
		// require some paint on each edge of the rectangle.
		EXPECT_EQ(w.Bounds(), Rect(0, 0, 20, 10)) << std::hex << c.flags;
		for(int y = 0; y < 10; y++)
			for(int x = 0; x < 20; x++)
				if(!(c.flags & 0x400) || (x > 0 && x < 19 && y > 0 && y < 9)) {
					EXPECT_TRUE(w.Painted(x, y)) << std::hex << c.flags << " " << std::dec << x << "," << y;
				}
		bool across = c.flags & 0x100;
		int n = across ? r.right - r.left : r.bottom - r.top;
		EXPECT_EQ(4 * n / 5, c.k);
		// The gradient's first line is its top colour, its last the end colour.
		Color first = across ? w.At(r.left, r.top + 1) : w.At(r.left + 1, r.top);
		Color last = across ? w.At(r.right - 1, r.top + 1) : w.At(r.left + 1, r.bottom - 1);
		if(c.flags == 0) {
			EXPECT_EQ(first, light);
			Color m = BlendColors(light, shadow, 80), e = BlendColors(shadow, face, 128);
			// The second part starts at m and moves toward e. With n = 4 and k = 3 the last line
			// is also its first, so the weight is 255 * 0 / 1, which is 0.
			EXPECT_EQ(last, BlendColors(m, e, 255 * (n - 1 - c.k) / (n - c.k)));
			EXPECT_EQ(w.At(0, 0), face);   // the first ring's corners are the face
			EXPECT_EQ(w.At(5, 0), BlendColors(shadow, face, 128));
			EXPECT_EQ(w.At(5, 9), light);
			EXPECT_EQ(w.At(5, 1), BlendColors(highlight, StyleText(), 128));
		}
		if(c.flags == 0x200) {
			Color x = BlendColors(highlight, light, 128);
			EXPECT_EQ(w.At(5, 0), x);
			// The corner is the ring's colour blended once more with the light colour, which is
			// also the gradient's first line in this mode.
			EXPECT_EQ(w.At(0, 0), BlendColors(x, light, 128));
			EXPECT_EQ(first, BlendColors(x, light, 128));
		}
	}
	// Nothing left for the gradient: no fill inside, no division by zero.
	for(dword flags : {0u, 1u, 0x200u, 0x300u}) {
		CanvasDraw w;
		// Three rings use up all 6 rows, so n is 0 and k is 0, and n - k as a divisor would be 0.
		// Style 1 takes even more, so r can come back inverted; frame mode leaves the 4 allowed
		// below.
		Rect r(0, 0, 6, 6);
		PaintButtonEdge(w, r, flags);
		EXPECT_LE(r.bottom - r.top, 4);
	}
}

TEST(Frame, GlyphImagesComeFromTheHook) {
	// Static, because the hook is a lambda without captures.
	static std::vector<int> got;
	SetGlyphImageHook([](int cx, int x, Font font, int chr, int y, int cy) {
		got = {cx, x, font.GetHeight(), chr, y, cy};
		return MakeImage(1, 1, {RGBA{1, 2, 3, 255}});
	});
	// Width comes first and height last, with the two offsets between them. The numbers differ
	// from one another, so a swapped pair of arguments shows.
	Image img = MakeGlyphImage(12, 3, StdFont().Height(9), 'A', 4, 15);
	EXPECT_EQ(got, (std::vector<int>{12, 3, 9, 'A', 4, 15}));
	EXPECT_EQ(img.GetSize(), Size(1, 1));
	SetGlyphImageHook(nullptr);
	// With the hook and the drawing factory both gone nothing can make the picture, and the answer
	// is an empty image.
	SetImageAnyDrawFactory(nullptr, nullptr);
	EXPECT_TRUE(MakeGlyphImage(12, 3, StdFont(), 'A', 4, 15).IsEmpty());
}
