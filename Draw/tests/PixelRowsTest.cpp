// The pixel-row routines against a numpy reference of their formulas, bit for bit, on random
// rows cut into pieces of every length (so that the vector paths and the row ends both run);
// the vector forms against the per-pixel ones; the run-length packing.
#include "DrawFixtures.h"
#include "Fixtures.h"
#include "../Raster/PixelRowsInternal.h"

#include <functional>
#include <map>

using namespace Qel;
using namespace QelTest;

namespace {

const int N = 20000;

// Runs the routine over the row in pieces of 1, 2, ... 19 pixels, starting at odd offsets.
void InPieces(std::vector<RGBA>& t, const std::vector<RGBA>& s, std::function<void (RGBA *, const RGBA *, int)> f) {
	int at = 0;
	for(int len = 1; at < (int)t.size(); len = len % 19 + 1) {
		int n = std::min(len, (int)t.size() - at);
		f(t.data() + at, s.data() + at, n);
		at += n;
	}
}

std::string FirstDifference(const std::vector<RGBA>& a, const String& want, const std::vector<RGBA>& t,
                            const std::vector<RGBA>& s) {
	if((int)a.size() * 4 != want.GetLength())
		return "length differs";
	for(size_t i = 0; i < a.size(); i++)
		if(memcmp(&a[i], want.Begin() + 4 * i, 4) != 0) {
			RGBA w;
			memcpy(&w, want.Begin() + 4 * i, 4);
			return "pixel " + std::to_string(i) + ": " + a[i].ToString().Begin() + " instead of " +
			       w.ToString().Begin() + " (target " + t[i].ToString().Begin() + ", source " +
			       s[i].ToString().Begin() + ")";
		}
	return "";
}

} // namespace

TEST(PixelRows, EqualANumpyReference) {
	// Any bytes, not only premultiplied ones: the formulas are defined on all of them.
	std::vector<RGBA> t = RandomPixels(N, 1, false), s = RandomPixels(N, 2, false);
	for(int i = 0; i < N; i += 97) // runs of opaque and of all-zero sources
		for(int j = i; j < std::min(N, i + 9); j++)
			s[j] = i % 2 ? RGBA{s[j].b, s[j].g, s[j].r, 255} : RGBA{0, 0, 0, 0};
	PeerFolder tmp("pixel-rows");
	String rows((const char *)t.data(), 4 * N);
	rows.Cat((const char *)s.data(), 4 * N);
	ASSERT_TRUE(SaveFile(tmp("rows.bin"), rows));
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/pixelrows.py"), 0);

	Color colour(200, 30, 90);
	RGBA overColour{10, 220, 130, 170};
	typedef std::function<void (RGBA *, const RGBA *, int)> Row;
	std::map<std::string, Row> routines = {
	    {"premultiply", [](RGBA *t, const RGBA *s, int n) { PremultiplyPixels(t, s, n); }},
	    {"unmultiply", [](RGBA *t, const RGBA *s, int n) { UnmultiplyPixels(t, s, n); }},
	    {"over", OverPixels},
	    {"alphablendopaque", AlphaBlendOpaque},
	    {"blendcolorover", [&](RGBA *t, const RGBA *s, int n) { BlendColorOverPixels(t, s, n, colour); }},
	    {"alphablendcolor", [&](RGBA *t, const RGBA *s, int n) { AlphaBlendColor(t, s, n, colour); }},
	    {"blendstraightopaque", BlendStraightOpaque},
	    {"blendstraightopacity", [](RGBA *t, const RGBA *s, int n) { BlendStraightOpacity(t, s, n, 100); }},
	    {"blendstraight", BlendStraight},
	    {"blendcolorstraight", [&](RGBA *t, const RGBA *s, int n) { BlendColorStraight(t, s, n, colour); }},
	    {"blendstraightovercolor", [&](RGBA *t, const RGBA *, int n) { BlendStraightOverColor(t, overColour, n); }},
	    {"multiplychannels", [](RGBA *t, const RGBA *s, int n) { MultiplyChannels(t, s, n, 3, 2); }},
	};
	for(auto& [name, f] : routines) {
		SCOPED_TRACE(name);
		std::vector<RGBA> out = t;
		InPieces(out, s, f);
		EXPECT_EQ(FirstDifference(out, LoadFile(tmp((name + ".bin").c_str())), t, s), "");
	}
}

TEST(PixelRows, VectorFormsEqualPerPixelForms) {
	std::vector<RGBA> t = RandomPixels(N, 3, false), s = RandomPixels(N, 4, false);
	typedef void (*Row)(RGBA *, const RGBA *, int);
	struct Pair { const char *name; Row vector, scalar; };
	for(Pair p : std::initializer_list<Pair>{{"over", OverPixels, OverPixelsScalar},
	                                         {"opaque", AlphaBlendOpaque, AlphaBlendOpaqueScalar}}) {
		SCOPED_TRACE(p.name);
		std::vector<RGBA> a = t, b = t;
		p.vector(a.data(), s.data(), N);
		p.scalar(b.data(), s.data(), N);
		EXPECT_TRUE(a == b);
	}
	typedef int (*KindRow)(RGBA *, const RGBA *, int);
	struct KindPair { const char *name; KindRow vector, scalar; };
	for(KindPair p : std::initializer_list<KindPair>{{"premultiply", PremultiplyPixels, PremultiplyPixelsScalar},
	                                                 {"unmultiply", UnmultiplyPixels, UnmultiplyPixelsScalar}}) {
		SCOPED_TRACE(p.name);
		std::vector<RGBA> a(N), b(N);
		EXPECT_EQ(p.vector(a.data(), s.data(), N), p.scalar(b.data(), s.data(), N));
		EXPECT_TRUE(a == b);
		// The kind of every short row: each alpha alone, opaque runs, masks.
		for(int at = 0; at < 4000; at += 13) {
			int n = at % 23;
			EXPECT_EQ(p.vector(a.data(), s.data() + at, n), p.scalar(b.data(), s.data() + at, n)) << at;
		}
	}
}

TEST(PixelRows, PremultiplyReportsTheKind) {
	std::vector<RGBA> p = {{9, 9, 9, 255}, {9, 9, 9, 0}, {9, 9, 9, 255}};
	std::vector<RGBA> out(3);
	EXPECT_EQ(PremultiplyPixels(out.data(), p.data(), 3), IMAGE_MASK);
	EXPECT_EQ(out[1], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(out[0], p[0]);
	p[1] = RGBA{255, 255, 255, 128};
	EXPECT_EQ(PremultiplyPixels(out.data(), p.data(), 3), IMAGE_ALPHA);
	EXPECT_EQ(out[1], (RGBA{128, 128, 128, 128}));
	std::vector<RGBA> opaque(21, RGBA{1, 2, 3, 255});
	EXPECT_EQ(PremultiplyPixels(opaque.data(), opaque.data(), 21), IMAGE_OPAQUE);
	EXPECT_EQ(UnmultiplyPixels(opaque.data(), opaque.data(), 21), IMAGE_OPAQUE);
	EXPECT_EQ(PremultiplyPixels(out.data(), p.data(), 0), IMAGE_OPAQUE);
}

TEST(PixelRows, UnmultiplyCapsAtFullIntensity) {
	// White at half, quarter and 1/255 alpha: 65536 / a is exact for powers of two, and the
	// channel reaches 256, which must read as 255, not wrap to 0.
	for(int a : {128, 64, 2, 1, 255, 3}) {
		std::vector<RGBA> p(9, RGBA{(byte)a, (byte)a, (byte)a, (byte)a}), out(9);
		UnmultiplyPixels(out.data(), p.data(), 9);
		for(const RGBA& q : out)
			EXPECT_EQ(q, (RGBA{255, 255, 255, (byte)a})) << a;
	}
}

TEST(PixelRows, FillCopyAndExpand) {
	std::vector<RGBA> t(37, RGBA{1, 1, 1, 1});
	FillPixels(t.data() + 1, RGBA{5, 6, 7, 8}, 35);
	EXPECT_EQ(t[0], (RGBA{1, 1, 1, 1}));
	EXPECT_EQ(t[35], (RGBA{5, 6, 7, 8}));
	EXPECT_EQ(t[36], (RGBA{1, 1, 1, 1}));
	FillPixels(t.data(), RGBA{9, 9, 9, 9}, -3);
	EXPECT_EQ(t[0], (RGBA{1, 1, 1, 1}));
	for(int i = 0; i < 37; i++)
		t[i] = RGBA{(byte)i, 0, 0, 0};
	CopyPixels(t.data() + 1, t.data(), 30); // overlapping
	EXPECT_EQ(t[30].b, 29);
	RGBA palette[16];
	for(int i = 0; i < 16; i++)
		palette[i] = RGBA{(byte)i, 0, 0, 255};
	RGBA out[8];
	ExpandByteLsbFirst(out, 0xB4, 4, 3, 2, palette); // 10 11 01 00 from the low end
	EXPECT_EQ(out[0].b, 0);
	EXPECT_EQ(out[1].b, 1);
	EXPECT_EQ(out[2].b, 3);
	EXPECT_EQ(out[3].b, 2);
	ExpandByteMsbFirst(out, 0xB4, 2, 4, 15, 4, palette);
	EXPECT_EQ(out[0].b, 11);
	EXPECT_EQ(out[1].b, 4);
}

TEST(PixelRows, StraightBlendTableValues) {
	const StraightBlendEntry *e = StraightBlendTable();
	EXPECT_EQ(e[0].alpha, 0);
	EXPECT_EQ(e[0].weight, 0);
	EXPECT_EQ(e[255].alpha, 255); // opaque source over nothing
	EXPECT_EQ(e[255].weight, 256);
	EXPECT_EQ(e[128 + 256 * 128].alpha, 192);
	EXPECT_EQ(e[0 + 256 * 200].weight, 0);
	EXPECT_EQ(ReciprocalTable()[0], 0);
	EXPECT_EQ(ReciprocalTable()[3], 21845);
}

TEST(PixelRows, RunLengthPacking) {
	std::vector<RGBA> same(70, RGBA{1, 2, 3, 255});
	EXPECT_EQ(Hex(PackPixelRuns(same.data(), 70)), "BF 01 02 03 87 01 02 03");
	std::vector<RGBA> clear(3, RGBA{0, 0, 0, 0});
	EXPECT_EQ(Hex(PackPixelRuns(clear.data(), 3)), "C3");
	std::vector<RGBA> mixed = {{1, 1, 1, 255}, {2, 2, 2, 255}, {0, 0, 0, 0}, {3, 3, 3, 255}, {3, 3, 3, 255}, {4, 4, 4, 200}};
	EXPECT_EQ(Hex(PackPixelRuns(mixed.data(), 6)), "02 01 01 01 02 02 02 C1 82 03 03 03 01 04 04 04");
	std::vector<RGBA> out(7);
	UnpackPixelRuns(out.data(), PackPixelRuns(mixed.data(), 6), 7);
	EXPECT_EQ(out[5], (RGBA{4, 4, 4, 255})); // alpha is not stored
	EXPECT_EQ(out[2], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(out[6], (RGBA{0, 0, 0, 0})); // after the end of the data
	// A long literal run and a random row round trip (opaque and clear pixels only).
	std::vector<RGBA> row = RandomPixels(5000, 9);
	for(RGBA& p : row)
		p = p.a == 0 ? RGBA{0, 0, 0, 0} : RGBA{p.b, p.g, p.r, 255};
	std::vector<RGBA> back(5000);
	UnpackPixelRuns(back.data(), PackPixelRuns(row.data(), 5000), 5000);
	EXPECT_TRUE(back == row);
	std::fill(out.begin(), out.end(), RGBA{9, 9, 9, 9});
	UnpackPixelRuns(out.data(), String("\0\x83\1\2\3", 5), 7);
	for(const RGBA& p : out)
		EXPECT_EQ(p, (RGBA{0, 0, 0, 0}));
	UnpackPixelRuns(out.data(), String("\x85\1\2", 3), 7); // cut short: the rest is clear
	EXPECT_EQ(out[0], (RGBA{0, 0, 0, 0}));
	UnpackPixelRuns(out.data(), String("\x02\1\2\3\4", 5), 3);
	EXPECT_EQ(out[0], (RGBA{1, 2, 3, 255}));
	EXPECT_EQ(out[1], (RGBA{0, 0, 0, 0}));
}
