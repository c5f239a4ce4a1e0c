// Raster encoders and palettes: line conversion, default and raster palettes, the median
// cut, and the lookup table against a brute-force nearest-colour search.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Records the lines it receives, in an 8-bit indexed format when it has a palette.
class RecordingEncoder : public StreamRasterEncoder {
public:
	RecordingEncoder(int paletteCount) : count(paletteCount) {}

	int  GetPaletteCount() override { return count; }
	void Start(Size sz) override {
		if(count)
			format.Set(PixelIndexed8);
		starts++;
	}
	void WriteLineRaw(const byte *line) override {
		lines.push_back(std::vector<byte>(line, line + GetFormat().GetByteCount(GetWidth())));
		GetStream().Put(line, GetFormat().GetByteCount(GetWidth()));
	}

	int count;
	int starts = 0;
	std::vector<std::vector<byte>> lines;
};

// A raster of 8-bit indices with a palette of n entries that it counts.
class PaletteRaster : public Raster {
public:
	PaletteRaster(int n, Size sz) : n(n), size(sz) {
		for(int i = 0; i < 256; i++)
			palette[i] = RGBA{(byte)(i * 16), (byte)(255 - i * 16), 7, 255};
		format.Set(PixelIndexed8);
	}
	Size GetSize() override { return size; }
	Line GetLine(int y) override {
		byte *row = new byte[size.cx];
		for(int x = 0; x < size.cx; x++)
			row[x] = (byte)((x + y) % n);
		return Line(row, this, true);
	}
	int GetPaletteCount() override { return n; }
	const RGBA *GetPalette() override { return palette; }
	const RasterFormat *GetFormat() override { return &format; }

	RGBA palette[256];

private:
	int          n;
	Size         size;
	RasterFormat format;
};

int Nearest(const RGBA *palette, int n, int cell) {
	int r = (cell >> 10) * 255 / 31, b = (cell >> 6 & 15) * 17, g = (cell & 63) * 255 / 63;
	int best = 0, bestd = INT_MAX;
	for(int i = 0; i < n; i++) {
		int d = (palette[i].r - r) * (palette[i].r - r) + (palette[i].g - g) * (palette[i].g - g) +
		        (palette[i].b - b) * (palette[i].b - b);
		if(d < bestd) {
			best = i;
			bestd = d;
		}
	}
	return best;
}

} // namespace

TEST(Encoder, NothingForAnEmptyImage) {
	RecordingEncoder e(0);
	EXPECT_EQ(e.SaveImageString(Image()), "");
	EXPECT_EQ(e.starts, 0);
	ImageRaster r{Image()};
	EXPECT_EQ(e.SaveString(r), "");
}

TEST(Encoder, DefaultPaletteRamp) {
	RecordingEncoder e(4);
	RGBA *p = e.GetPalette();
	EXPECT_EQ(p[0], (RGBA{0, 0, 0, 0}));
	EXPECT_EQ(p[1], (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(p[2], (RGBA{254, 254, 254, 254}));
	EXPECT_EQ(p[3], (RGBA{253, 253, 253, 253}));
}

TEST(Encoder, PaletteFromTheRaster) {
	PaletteRaster two(2, Size(4, 2));
	RecordingEncoder e(2);
	e.SaveString(two);
	EXPECT_EQ(e.GetPalette()[0], two.palette[0]); // taken unchanged
	EXPECT_EQ(e.GetPalette()[1], two.palette[1]);
	ASSERT_EQ(e.lines.size(), 2u);
	EXPECT_EQ(e.lines[1], (std::vector<byte>{1, 0, 1, 0}));

	PaletteRaster sixteen(16, Size(16, 16));
	RecordingEncoder f(2);
	f.SaveString(sixteen);
	RGBA *p = f.GetPalette();
	EXPECT_NE(p[0], sixteen.palette[0]); // a two-colour median cut instead
	EXPECT_NE(p[0], p[1]);
	EXPECT_EQ(p[0].a, 255);
	// Each pixel went to the nearer of the two colours.
	for(int y = 0; y < 16; y++)
		for(int x = 0; x < 16; x++) {
			RGBA c = sixteen.palette[(x + y) % 16];
			int cell = PaletteLookup::CellOf(c);
			EXPECT_EQ(f.lines[y][x], Nearest(p, 2, cell)) << x << " " << y;
		}
}

TEST(Encoder, EntriesTheCutDoesNotReachKeepTheRamp) {
	// One colour makes one box: the other entries of the palette written must be the
	// defined ramp, not whatever the palette's memory held.
	ImageRaster one(MakeImage(4, 4, std::vector<RGBA>(16, RGBA{10, 20, 30, 255})));
	RecordingEncoder e(4);
	e.SaveString(one);
	RGBA *p = e.GetPalette();
	EXPECT_EQ(p[0].a, 255);
	EXPECT_EQ(p[1], (RGBA{255, 255, 255, 255}));
	EXPECT_EQ(p[3], (RGBA{253, 253, 253, 253}));
}

TEST(Encoder, ImageEncoderWritesRows) {
	ImageEncoder e;
	e.Create(2, 3);
	std::vector<RGBA> px = RandomPixels(6, 3);
	for(int y = 0; y < 3; y++) {
		if(y == 1) { // a line of the caller's
			e.WriteLine(&px[2]);
			continue;
		}
		CopyPixels(e.GetLine(), &px[2 * y], 2);
		e.WriteLine();
	}
	e.WriteLine(&px[0]); // one too many: ignored
	Image img = e;
	EXPECT_EQ(Pixels(img), px);
}

TEST(Encoder, MedianCutOfOneColour) {
	ImageRaster r(MakeImage(5, 5, std::vector<RGBA>(25, RGBA{50, 100, 200, 255})));
	RGBA pal[4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
	CreatePalette(r, pal, 4);
	// Cell levels 25 (red), 25 (green), 3 (blue), scaled back with the half-weight rounding.
	EXPECT_EQ(pal[0], (RGBA{(byte)((3 * 25 + 12) * 255 / (25 * 15)), (byte)((25 * 25 + 12) * 255 / (25 * 63)),
	                        (byte)((25 * 25 + 12) * 255 / (25 * 31)), 255}));
	EXPECT_EQ(pal[1], (RGBA{1, 1, 1, 1}));
	ImageRaster none{Image()};
	CreatePalette(none, pal, 4);
	EXPECT_EQ(pal[1], (RGBA{1, 1, 1, 1}));
}

TEST(Encoder, MedianCutSeparatesClusters) {
	// Four clusters of colours: a four-entry palette puts one entry near each.
	std::vector<RGBA> px;
	RGBA centres[4] = {{20, 20, 230, 255}, {230, 20, 20, 255}, {20, 230, 20, 255}, {200, 200, 200, 255}};
	std::mt19937 rnd(1);
	for(int i = 0; i < 4000; i++) {
		RGBA c = centres[i % 4];
		px.push_back(RGBA{(byte)(c.b + rnd() % 9), (byte)(c.g + rnd() % 9), (byte)(c.r + rnd() % 9), 255});
	}
	ImageRaster r(MakeImage(40, 100, px));
	RGBA pal[4];
	PaletteLookup lookup;
	CreatePaletteAndLookup(r, pal, 4, lookup);
	for(RGBA c : centres) {
		int i = lookup.Get(c);
		EXPECT_LT(abs(pal[i].r - c.r) + abs(pal[i].g - c.g) + abs(pal[i].b - c.b), 40) << c.ToString().Begin();
	}
}

TEST(Encoder, LookupIsTheNearestEntry) {
	std::mt19937 rnd(2);
	for(int n : {1, 2, 7, 16, 100, 256}) {
		SCOPED_TRACE(n);
		std::vector<RGBA> pal(n);
		for(RGBA& p : pal)
			p = RGBA{(byte)rnd(), (byte)rnd(), (byte)rnd(), 255};
		if(n > 2)
			pal[n - 1] = pal[1]; // equal entries: the first wins
		PaletteLookup lookup;
		CreatePaletteLookup(pal.data(), n, lookup);
		for(int cell = 0; cell < 32768; cell++)
			ASSERT_EQ(lookup.cell[cell], Nearest(pal.data(), n, cell)) << cell;
	}
}

TEST(Encoder, LookupOfTheColoursThatOccur) {
	for(int kind = 0; kind < 2; kind++) {
		SCOPED_TRACE(kind);
		// Few colours (cells computed one by one), and noise over 15,000 or more cells (the
		// whole table).
		std::vector<RGBA> px = kind ? RandomPixels(200 * 200, 4) : std::vector<RGBA>(400, RGBA{10, 200, 30, 255});
		if(!kind)
			for(int i = 0; i < 400; i += 3)
				px[i] = RGBA{(byte)(i / 2), 40, 250, 255};
		for(RGBA& p : px)
			p.a = 255;
		int side = kind ? 200 : 20;
		ImageRaster r(MakeImage(side, side, px));
		RGBA pal[64] = {}; // entries the cut does not reach stay as they are, and take part
		PaletteLookup lookup;
		memset(lookup.cell, 0xEE, sizeof(lookup.cell));
		CreatePaletteAndLookup(r, pal, 64, lookup);
		for(const RGBA& p : px)
			ASSERT_EQ(lookup.Get(p), Nearest(pal, 64, PaletteLookup::CellOf(p)));
	}
}
