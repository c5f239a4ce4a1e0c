// Raster formats: setters and queries, and lines of every kind read and written against
// the per-pixel rules.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

std::vector<RGBA> Read(const RasterFormat& f, const std::vector<byte>& line, int cx, const RGBA *palette = nullptr) {
	std::vector<RGBA> out(cx + 1, RGBA{7, 7, 7, 7}); // one more, to see nothing is written past cx
	f.Read(out.data(), line.data(), cx, palette);
	EXPECT_EQ(out[cx], (RGBA{7, 7, 7, 7}));
	out.pop_back();
	return out;
}

std::vector<byte> Write(const RasterFormat& f, const std::vector<RGBA>& s, const PaletteLookup *lookup = nullptr) {
	std::vector<byte> out(f.GetByteCount((int)s.size()) + 1, 0xEE);
	f.Write(out.data(), s.data(), (int)s.size(), lookup);
	EXPECT_EQ(out.back(), 0xEE);
	out.pop_back();
	return out;
}

RGBA Grey(int i) { return RGBA{(byte)i, (byte)i, (byte)i, 255}; }

} // namespace

TEST(RasterFormat, QueriesAndSetters) {
	RasterFormat f;
	f.SetMasks16(0x7C00, 0x03E0, 0x001F);
	EXPECT_EQ(f.GetKind(), PixelMasked16);
	EXPECT_EQ(f.rpos, 1);
	EXPECT_EQ(f.gpos, 6);
	EXPECT_EQ(f.bpos, 11);
	EXPECT_EQ(f.GetColorCount(), 65536);
	f.SetMasks16(0, 0x1FFFF, 0x8000); // a zero mask and one beyond 16 bits take shift 0
	EXPECT_EQ(f.rpos, 0);
	EXPECT_EQ(f.gpos, 0);
	EXPECT_EQ(f.bpos, 0);

	struct Case { int kind, bytes3, bpp, palette; };
	for(Case k : std::initializer_list<Case>{{PixelIndexed1, 1, 1, 2}, {PixelIndexed2, 1, 2, 4}, {PixelIndexed4, 2, 4, 16},
	                                         {PixelIndexed8, 3, 8, 256}, {PixelIndexed8Alpha, 6, 16, 0},
	                                         {PixelBytes24, 9, 24, 0}, {PixelPremultiplied32, 12, 32, 0}, {12, 0, 0, 0}}) {
		f.Set(k.kind | PixelMsbFirst);
		EXPECT_EQ(f.GetByteCount(3), k.bytes3) << k.kind;
		EXPECT_EQ(f.GetBpp(), k.bpp) << k.kind;
		EXPECT_EQ(f.GetPaletteCount(), k.palette) << k.kind;
	}
	f.SetNative();
	EXPECT_TRUE(f.IsNative());
	f.SetNativeStraight();
	EXPECT_FALSE(f.IsNative());
	EXPECT_TRUE(f.IsStraight());
	f.Set32Be(0xFF0000, 0xFF00, 0xFF, 0xFF000000);
	EXPECT_EQ(f.GetKind(), PixelPremultiplied32);
	EXPECT_EQ(f.rpos + 10 * f.gpos + 100 * f.bpos + 1000 * f.apos, 1 + 20 + 300 + 0);
	f.Set32(0xFF, 0xFF00, 0xFF0000, 0);
	EXPECT_EQ(f.GetKind(), PixelBytes32);
	f.Set24Be(0xFF0000, 0xFF00, 0xFF); // mirrored positions: red, green, blue in order
	EXPECT_EQ(Read(f, {1, 2, 3}, 1)[0], (RGBA{3, 2, 1, 255}));
}

TEST(RasterFormat, IndexedBitOrders) {
	RGBA pal[256];
	for(int i = 0; i < 256; i++)
		pal[i] = Grey(i);
	auto greys = [](const std::vector<RGBA>& v) {
		std::vector<int> r;
		for(const RGBA& p : v)
			r.push_back(p.b);
		return r;
	};
	RasterFormat f;
	f.Set(PixelIndexed1);
	EXPECT_EQ(greys(Read(f, {0x05, 0x01}, 10, pal)), (std::vector<int>{1, 0, 1, 0, 0, 0, 0, 0, 1, 0}));
	f.Set(PixelIndexed1 | PixelMsbFirst);
	EXPECT_EQ(greys(Read(f, {0x05, 0x80}, 10, pal)), (std::vector<int>{0, 0, 0, 0, 0, 1, 0, 1, 1, 0}));
	f.Set(PixelIndexed2);
	EXPECT_EQ(greys(Read(f, {0xE4, 0x03}, 5, pal)), (std::vector<int>{0, 1, 2, 3, 3}));
	f.Set(PixelIndexed2 | PixelMsbFirst);
	EXPECT_EQ(greys(Read(f, {0xE4, 0xC0}, 5, pal)), (std::vector<int>{3, 2, 1, 0, 3}));
	f.Set(PixelIndexed4);
	EXPECT_EQ(greys(Read(f, {0x21, 0x0F}, 3, pal)), (std::vector<int>{1, 2, 15}));
	f.Set(PixelIndexed4 | PixelMsbFirst);
	EXPECT_EQ(greys(Read(f, {0x21, 0xF0}, 3, pal)), (std::vector<int>{2, 1, 15}));
	f.Set(PixelIndexed8);
	EXPECT_EQ(greys(Read(f, {9, 200, 0, 1, 2, 3, 4}, 7, pal)), (std::vector<int>{9, 200, 0, 1, 2, 3, 4}));

	// Writing packs with the same orders; bits past the last pixel are 0. Without a lookup
	// the index is a grey level of the kind's depth.
	std::vector<RGBA> px = {Grey(255), Grey(0), Grey(255), Grey(0), Grey(0), Grey(0), Grey(0), Grey(0), Grey(255), Grey(0)};
	f.Set(PixelIndexed1);
	EXPECT_EQ(Write(f, px), (std::vector<byte>{0x05, 0x01}));
	f.Set(PixelIndexed1 | PixelMsbFirst);
	EXPECT_EQ(Write(f, px), (std::vector<byte>{0xA0, 0x80}));
	f.Set(PixelIndexed2);
	EXPECT_EQ(Write(f, {Grey(0), Grey(64), Grey(128), Grey(192), Grey(255)}), (std::vector<byte>{0xE4, 0x03}));
	f.Set(PixelIndexed4 | PixelMsbFirst);
	EXPECT_EQ(Write(f, {Grey(255), Grey(16), Grey(0)}), (std::vector<byte>{0xF1, 0x00}));
	f.Set(PixelIndexed8);
	EXPECT_EQ(Write(f, {Grey(255), RGBA{0, 0, 255, 255}}), (std::vector<byte>{255, 76}));
	PaletteLookup lookup;
	memset(lookup.cell, 0, sizeof(lookup.cell));
	lookup.cell[PaletteLookup::CellOf(RGBA{0, 0, 255, 255})] = 1;
	f.Set(PixelIndexed1);
	EXPECT_EQ(Write(f, {RGBA{0, 0, 255, 255}, Grey(255), RGBA{0, 0, 255, 255}}, &lookup), (std::vector<byte>{0x05}));

	// A long random line of each kind reads back the indices it was written with: grey
	// level i << (8 - bits) is index i in the grey fallback of every depth.
	std::mt19937 rnd(5);
	for(int kind : {PixelIndexed1, PixelIndexed2, PixelIndexed4, PixelIndexed8})
		for(int flag : {0, (int)PixelMsbFirst}) {
			f.Set(kind | flag);
			int bits = f.GetBpp(), cx = 1001;
			std::vector<RGBA> row(cx);
			std::vector<int> idx(cx);
			for(int i = 0; i < cx; i++) {
				idx[i] = rnd() % f.GetPaletteCount();
				row[i] = Grey(idx[i] << (8 - bits));
			}
			std::vector<RGBA> back = Read(f, Write(f, row), cx, pal);
			for(int i = 0; i < cx; i++)
				ASSERT_EQ(back[i].b, idx[i]) << kind << " " << flag << " " << i;
		}
}

TEST(RasterFormat, MaskedSixteenBits) {
	RasterFormat f;
	f.SetMasks16(0x7C00, 0x03E0, 0x001F);
	EXPECT_EQ(Read(f, {0xFF, 0x7F}, 1)[0], (RGBA{248, 248, 248, 255}));
	// Every word, in both byte orders and two mask sets, against the rule of one pixel:
	// channel = ((v & mask) << shift) >> 8, kept to 8 bits.
	std::vector<byte> line;
	for(int v = 0; v < 65536; v++) {
		line.push_back((byte)v);
		line.push_back((byte)(v >> 8));
	}
	for(int set = 0; set < 4; set++) {
		bool be = set & 1;
		dword r = set & 2 ? 0xF800 : 0x7C00, g = set & 2 ? 0x07E0 : 0x03E0, b = 0x1F;
		if(be)
			f.SetMasks16Be(r, g, b);
		else
			f.SetMasks16(r, g, b);
		std::vector<RGBA> out = Read(f, line, 65535); // odd: the last three take the tail path
		for(int i = 0; i < 65535; i++) {
			dword v = be ? line[2 * i] << 8 | line[2 * i + 1] : i;
			RGBA want{(byte)(((v & b) << f.bpos) >> 8), (byte)(((v & g) << f.gpos) >> 8), (byte)(((v & r) << f.rpos) >> 8), 255};
			ASSERT_EQ(out[i], want) << set << " " << i;
		}
		// Writing drops the low bits and the alpha; reading gives back the kept bits.
		std::vector<RGBA> px = {RGBA{0x1F << 3, 0x3E << 2, 0xF8, 9}, RGBA{8, 8, 8, 255}};
		std::vector<RGBA> back = Read(f, Write(f, px), 2);
		EXPECT_EQ(back[1].b, 8);
		EXPECT_EQ(back[0].r, 0xF8);
	}
	f.SetMasks16(0xF800, 0x07E0, 0x001F);
	EXPECT_EQ(Write(f, {RGBA{255, 255, 255, 255}}), (std::vector<byte>{0xFF, 0xFF}));
	f.SetMasks16Be(0xF800, 0x07E0, 0x001F);
	EXPECT_EQ(Write(f, {RGBA{0, 0, 255, 255}}), (std::vector<byte>{0xF8, 0x00}));
}

TEST(RasterFormat, ByteKinds) {
	RasterFormat f;
	f.Set24(0xFF0000, 0xFF00, 0xFF);
	EXPECT_EQ(Read(f, {1, 2, 3, 4, 5, 6}, 2)[1], (RGBA{4, 5, 6, 255}));
	EXPECT_EQ(Write(f, {RGBA{1, 2, 3, 9}}), (std::vector<byte>{1, 2, 3}));

	f.Set32(0xFF0000, 0xFF00, 0xFF, 0); // the fourth byte is ignored: opaque
	std::vector<byte> line;
	for(int i = 0; i < 9 * 4; i++)
		line.push_back((byte)i);
	std::vector<RGBA> out = Read(f, line, 9);
	EXPECT_EQ(out[0], (RGBA{0, 1, 2, 255}));
	EXPECT_EQ(out[8], (RGBA{32, 33, 34, 255}));
	std::vector<byte> w(4, 0xAA);
	f.Write(w.data(), out.data(), 1, nullptr);
	EXPECT_EQ(w, (std::vector<byte>{0, 1, 2, 0xAA})); // the fourth byte is not written
	f.Set32(0xFF, 0xFF00, 0xFF0000, 0);
	EXPECT_EQ(Read(f, {1, 2, 3, 4}, 1)[0], (RGBA{3, 2, 1, 255}));

	f.SetNativeStraight();
	std::vector<RGBA> straight = RandomPixels(37, 11, false);
	std::vector<RGBA> want(37);
	PremultiplyPixels(want.data(), straight.data(), 37);
	std::vector<byte> bytes((byte *)straight.data(), (byte *)straight.data() + 37 * 4);
	EXPECT_TRUE(Read(f, bytes, 37) == want);
	f.SetStraight32Be(0xFF0000, 0xFF00, 0xFF, 0xFF000000); // bytes alpha, red, green, blue
	EXPECT_EQ(Read(f, {128, 255, 0, 64}, 1)[0], (RGBA{32, 0, 128, 128}));
	EXPECT_EQ(Write(f, {RGBA{32, 0, 128, 128}}), (std::vector<byte>{128, 255, 0, 64}));
	EXPECT_EQ(Write(f, {RGBA{5, 5, 5, 0}}), (std::vector<byte>{0, 0, 0, 0}));
	f.SetNativeStraight();
	std::vector<byte> half = Write(f, {RGBA{128, 128, 128, 128}});
	EXPECT_EQ(half, (std::vector<byte>{255, 255, 255, 128})); // white stays white

	f.Set32Be(0xFF0000, 0xFF00, 0xFF, 0xFF000000); // premultiplied, alpha first
	EXPECT_EQ(Read(f, {4, 3, 2, 1}, 1)[0], (RGBA{1, 2, 3, 4}));
	EXPECT_EQ(Write(f, {RGBA{1, 2, 3, 4}}), (std::vector<byte>{4, 3, 2, 1}));
	f.SetNative();
	EXPECT_EQ(Read(f, bytes, 37), straight);

	RGBA pal[256];
	for(int i = 0; i < 256; i++)
		pal[i] = RGBA{255, (byte)i, 0, 255};
	f.Set(PixelIndexed8Alpha);
	out = Read(f, {7, 0, 8, 255, 9, 128}, 3, pal);
	EXPECT_EQ(out[0], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(out[1], (RGBA{255, 8, 0, 255}));
	EXPECT_EQ(out[2], (RGBA{128, 4, 0, 128}));
	EXPECT_TRUE(Write(f, out).size() == 6);

	for(int kind : {10, 11, 15, 15 | PixelMsbFirst}) {
		f.Set(kind);
		std::vector<RGBA> t(4, RGBA{1, 2, 3, 4});
		f.Read(t.data(), line.data(), 4, nullptr);
		EXPECT_EQ(t[3], (RGBA{1, 2, 3, 4}));
	}
}
