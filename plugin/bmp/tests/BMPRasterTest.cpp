// The BMP decoder on bmpsuite (good, questionable and bad files, in Pillow's source) and on
// small files of its own that pin the row layout, the bit fields and the run-length codes.
#include "DrawFixtures.h"
#include "Fixtures.h"
#include <plugin/bmp/BMP.h>

#include <map>

using namespace Qel;
using namespace QelTest;

namespace {

std::string Suite(const char *part) { return std::string(QEL_PILLOW_SOURCE "/Tests/images/bmp/") + part; }

std::vector<std::string> SuiteFiles(const char *part) {
	PeerFolder tmp("bmp-list");
	String out;
	EXPECT_EQ(tmp.Shell(String("cd ") + Suite(part).c_str() + " && ls", &out), 0);
	std::vector<std::string> r;
	for(const String& l : Lines(out))
		r.push_back(l.Begin());
	return r;
}

// The references, premultiplied, by the name of their PNG.
std::map<std::string, String> References() {
	PeerFolder tmp("bmp-ref");
	String cmd = String("/usr/bin/python3 " QEL_BMP_PEERS "/bmpref.py . ") + Suite("html").c_str() + "/*.png";
	EXPECT_EQ(tmp.Shell(cmd), 0);
	std::map<std::string, String> r;
	for(const std::string& name : SuiteFiles("html"))
		if(name.size() > 4 && name.substr(name.size() - 4) == ".png")
			r[name] = LoadFile(tmp((name + ".ref").c_str()));
	return r;
}

// The reference picture of a suite file: same name, or the picture it shares.
std::string ReferenceOf(const std::string& bmp) {
	static const std::map<std::string, std::string> shared = {
	    {"pal1wb.bmp", "pal1.png"}, {"pal4rle.bmp", "pal4.png"}, {"pal8-0.bmp", "pal8.png"},
	    {"pal8rle.bmp", "pal8.png"}, {"pal8topdown.bmp", "pal8.png"}, {"pal8v4.bmp", "pal8.png"},
	    {"pal8v5.bmp", "pal8.png"}, {"pal8os2.bmp", "pal8.png"}, {"pal8nonsquare.bmp", "pal8nonsquare-e.png"},
	    {"rgb16-565pal.bmp", "rgb16-565.png"}, {"rgb24pal.bmp", "rgb24.png"}, {"rgb32.bmp", "rgb24.png"},
	    {"rgb32bf.bmp", "rgb24.png"}, {"pal8offs.bmp", "pal8.png"}, {"pal8os2sp.bmp", "pal8.png"},
	    {"pal8os2v2.bmp", "pal8.png"}, {"pal8os2v2-16.bmp", "pal8.png"}, {"pal8oversizepal.bmp", "pal8.png"},
	    {"rgb24largepal.bmp", "rgb24.png"}, {"rgb24lprof.bmp", "rgb24.png"}, {"rgb24prof.bmp", "rgb24.png"},
	    {"rgb24jpeg.bmp", "rgb24.png"}, {"rgb24png.bmp", "rgb24.png"}, {"rgb32-111110.bmp", "rgb24.png"},
	    {"rgb32bf-xbgr.bmp", "rgb24.png"}, {"rgb32fakealpha.bmp", "rgb24.png"}, {"rgba32abf.bmp", "rgba32.png"},
	};
	auto s = shared.find(bmp);
	return s != shared.end() ? s->second : bmp.substr(0, bmp.size() - 4) + ".png";
}

// What each suite file gives: "reference" equal to its reference rendering (within 1 per
// channel: the renderings' own rounding), "fields" equal in the bits the file holds (16-bit
// fields are not widened by repeating their bits), "pillow" the image Pillow decodes,
// "decoded" an image of the right size, "rejected" no decoder (also for rows the file does
// not hold), "empty" a decoder that fails while reading rows.
const std::map<std::string, std::string> outcomes = {
    {"g/pal1.bmp", "reference"}, {"g/pal1bg.bmp", "reference"}, {"g/pal1wb.bmp", "reference"},
    {"g/pal4.bmp", "reference"}, {"g/pal4rle.bmp", "reference"}, {"g/pal8-0.bmp", "reference"},
    {"g/pal8.bmp", "reference"}, {"g/pal8nonsquare.bmp", "reference"}, {"g/pal8os2.bmp", "rejected"},
    {"g/pal8rle.bmp", "reference"}, {"g/pal8topdown.bmp", "reference"}, {"g/pal8v4.bmp", "reference"},
    {"g/pal8v5.bmp", "reference"}, {"g/pal8w124.bmp", "reference"}, {"g/pal8w125.bmp", "reference"},
    {"g/pal8w126.bmp", "reference"}, {"g/rgb16-565.bmp", "fields"}, {"g/rgb16-565pal.bmp", "fields"},
    {"g/rgb16.bmp", "fields"}, {"g/rgb24.bmp", "reference"}, {"g/rgb24pal.bmp", "reference"},
    {"g/rgb32.bmp", "reference"}, {"g/rgb32bf.bmp", "reference"},
    {"q/pal1p1.bmp", "reference"}, {"q/pal2.bmp", "rejected"}, {"q/pal4rletrns.bmp", "reference"},
    {"q/pal8offs.bmp", "decoded"}, {"q/pal8os2sp.bmp", "rejected"}, {"q/pal8os2v2-16.bmp", "rejected"},
    {"q/pal8os2v2.bmp", "reference"}, {"q/pal8oversizepal.bmp", "rejected"}, {"q/pal8rletrns.bmp", "reference"},
    {"q/rgb16-231.bmp", "fields"}, {"q/rgb24jpeg.bmp", "rejected"}, {"q/rgb24largepal.bmp", "reference"},
    {"q/rgb24lprof.bmp", "reference"}, {"q/rgb24png.bmp", "rejected"}, {"q/rgb24prof.bmp", "reference"},
    {"q/rgb32-111110.bmp", "reference"}, {"q/rgb32bf-xbgr.bmp", "rejected"}, {"q/rgb32fakealpha.bmp", "reference"},
    {"q/rgba16-4444.bmp", "rejected"}, {"q/rgba32.bmp", "rejected"}, {"q/rgba32abf.bmp", "rejected"},
    {"b/badbitcount.bmp", "rejected"}, {"b/badbitssize.bmp", "pillow"}, {"b/baddens1.bmp", "pillow"},
    {"b/baddens2.bmp", "pillow"}, {"b/badfilesize.bmp", "pillow"}, {"b/badheadersize.bmp", "decoded"},
    {"b/badpalettesize.bmp", "rejected"}, {"b/badplanes.bmp", "pillow"}, {"b/badrle.bmp", "rejected"},
    {"b/badwidth.bmp", "rejected"}, {"b/pal8badindex.bmp", "decoded"}, {"b/reallybig.bmp", "rejected"},
    {"b/rletopdown.bmp", "pillow"}, {"b/shortfile.bmp", "rejected"},
};

// Equal within 1, or in the top bits of 16-bit fields given by the masks.
bool Matches(const Image& img, const String& ref, const RasterFormat *fields) {
	if(ref.GetLength() != img.GetLength() * 4)
		return false;
	int keep[4] = {8, 8, 8, 8}; // b, g, r, a
	if(fields) {
		keep[0] = __builtin_popcount(fields->bmask);
		keep[1] = __builtin_popcount(fields->gmask);
		keep[2] = __builtin_popcount(fields->rmask);
	}
	const byte *a = (const byte *)img.Begin(), *b = (const byte *)ref.Begin();
	for(int i = 0; i < ref.GetLength(); i++) {
		int k = keep[i & 3];
		bool same = k < 8 ? (a[i] >> (8 - k)) == (b[i] >> (8 - k)) : abs(a[i] - b[i]) <= 1;
		if(!same)
			return false;
	}
	return true;
}

} // namespace

TEST(BMPRaster, Bmpsuite) {
	std::map<std::string, String> refs = References();
	PeerFolder pil("bmp-pil");
	for(const char *part : {"g", "q", "b"})
		ASSERT_EQ(pil.Shell(String("/usr/bin/python3 " QEL_BMP_PEERS "/bmpref.py . ") + Suite(part).c_str() + "/*.bmp"), 0);
	int seen = 0;
	for(const char *part : {"g", "q", "b"})
		for(const std::string& name : SuiteFiles(part)) {
			std::string file = std::string(part) + "/" + name;
			SCOPED_TRACE(file);
			auto expected = outcomes.find(file);
			ASSERT_NE(expected, outcomes.end()) << "a file the table does not know";
			const std::string& want = expected->second;
			seen++;
			String data = LoadFile(WinePath(Suite(part) + "/" + name));
			StringStream s(data);
			BMPRaster r;
			bool opened = r.OpenStream(s);
			EXPECT_EQ(!opened, want == "rejected");
			if(!opened)
				continue;
			Image img = ReadRasterImage(r);
			EXPECT_EQ(img.IsEmpty(), want == "empty");
			EXPECT_EQ(r.IsError(), want == "empty");
			EXPECT_TRUE(LoadImageString(data).IsSame(img));
			if(want == "reference" || want == "fields") {
				auto ref = refs.find(ReferenceOf(name));
				ASSERT_NE(ref, refs.end());
				EXPECT_TRUE(Matches(img, ref->second, want == "fields" ? r.GetFormat() : nullptr));
			}
			if(want == "pillow") {
				EXPECT_TRUE(Matches(img, LoadFile(pil((name + ".ref").c_str())), nullptr));
			}
			if(want == "decoded") {
				EXPECT_EQ(img.GetSize(), Size(127, 64));
			}
		}
	EXPECT_EQ(seen, (int)outcomes.size());
}

namespace {

String Repeat(int n, int c) {
	StringBuffer b(n);
	memset(b.Begin(), c, n);
	return String(b);
}

// A BMP file: the file header, a 40-byte info header, then extra bytes (colour table,
// masks) and the pixel data.
String Bmp(int width, int height, int bits, int compression, const String& extra, const String& data,
           dword clrUsed = 0, dword sizeImage = 0, bool magic = true) {
	String h;
	h.Cat(magic ? "BM" : "MB");
	h.Cat(Repeat(12, 0));
	auto put32 = [&](dword v) { h.Cat((const char *)&v, 4); };
	auto put16 = [&](word v) { h.Cat((const char *)&v, 2); };
	put32(40);
	put32(width);
	put32(height);
	put16(1);
	put16(bits);
	put32(compression);
	put32(sizeImage ? sizeImage : compression ? data.GetLength() : 0);
	put32(2835);
	put32(2835);
	put32(clrUsed);
	put32(0);
	return h + extra + data;
}

// The same file with another info-header size.
String WithHeaderSize(const String& file, dword size) {
	StringBuffer b(file.GetLength());
	memcpy(b.Begin(), file.Begin(), file.GetLength());
	memcpy(b.Begin() + 14, &size, 4);
	return String(b);
}

// The same file with other pixels-per-metre fields.
String WithDensity(const String& file, int x, int y) {
	StringBuffer b(file.GetLength());
	memcpy(b.Begin(), file.Begin(), file.GetLength());
	memcpy(b.Begin() + 14 + 24, &x, 4);
	memcpy(b.Begin() + 14 + 28, &y, 4);
	return String(b);
}

String Palette(int n) {
	String s;
	for(int i = 0; i < n; i++) {
		s.Cat(i);          // blue
		s.Cat(255 - i);    // green
		s.Cat(i * 3 & 255); // red
		s.Cat(0);
	}
	return s;
}

Image Load(const String& file, bool& opened) {
	StringStream s(file);
	BMPRaster r;
	opened = r.OpenStream(s);
	return opened ? ReadRasterImage(r) : Image();
}

} // namespace

TEST(BMPRaster, RowsAndFormats) {
	// 3 x 2, 24 bits, bottom-up: rows of 9 bytes and 3 of padding; the last row in the file
	// is the top row of the image.
	String rows = Bytes("010203 040506 070809 000000  0A0B0C 0D0E0F 101112 000000");
	bool opened;
	Image img = Load(Bmp(3, 2, 24, 0, String(), rows), opened);
	ASSERT_EQ(img.GetSize(), Size(3, 2));
	EXPECT_EQ(img[0][0], (RGBA{10, 11, 12, 255}));
	EXPECT_EQ(img[1][2], (RGBA{7, 8, 9, 255}));
	EXPECT_EQ(img.GetDots(), Size(25, 17)); // 2835 pixels a metre is 72 dpi
	StringStream dense(WithDensity(Bmp(3, 2, 24, 0, String(), rows), -2835, 2835));
	BMPRaster negative; // a density below zero gives no physical size
	ASSERT_TRUE(negative.OpenStream(dense));
	EXPECT_EQ(negative.GetInfo().dots, Size(0, 0));
	String topDown = Bytes("0A0B0C 0D0E0F 101112 000000  010203 040506 070809 000000");
	EXPECT_TRUE(Load(Bmp(3, -2, 24, 0, String(), topDown), opened).IsSame(img));

	// 16 bits without fields: 5-5-5, each channel times 8.
	img = Load(Bmp(2, 1, 16, 0, String(), Bytes("FF7F 1F00")), opened);
	EXPECT_EQ(img[0][0], (RGBA{248, 248, 248, 255}));
	EXPECT_EQ(img[0][1], (RGBA{248, 0, 0, 255}));
	// With fields: 5-6-5.
	String masks = Bytes("00F80000 E0070000 1F000000");
	img = Load(Bmp(2, 1, 16, 3, masks, Bytes("E007 00F8"), 0, 4), opened);
	EXPECT_EQ(img[0][0], (RGBA{0, 252, 0, 255}));
	EXPECT_EQ(img[0][1], (RGBA{0, 0, 248, 255}));
	// 32 bits: the fourth byte is ignored, every pixel opaque.
	img = Load(Bmp(2, 1, 32, 0, String(), Bytes("01020300 04050680")), opened);
	EXPECT_EQ(img[0][0], (RGBA{1, 2, 3, 255}));
	EXPECT_EQ(img[0][1], (RGBA{4, 5, 6, 255}));
	// 32-bit fields of 10 bits each: the top 8 bits of every field.
	img = Load(Bmp(1, 1, 32, 3, Bytes("0000F03F 00FC0F00 FF030000"), Bytes("FF0300C0"), 0, 4), opened);
	EXPECT_EQ(img[0][0], (RGBA{255, 0, 0, 255}));
	// 1 and 4 bits: highest bits first, palette entries opaque.
	img = Load(Bmp(10, 1, 1, 0, Palette(2), Bytes("A0 40 0000")), opened);
	EXPECT_EQ(img[0][0], (RGBA{1, 254, 3, 255}));
	EXPECT_EQ(img[0][1], (RGBA{0, 255, 0, 255}));
	EXPECT_EQ(img[0][9], (RGBA{1, 254, 3, 255}));
	img = Load(Bmp(3, 1, 4, 0, Palette(16), Bytes("F1 20 0000")), opened);
	EXPECT_EQ(img[0][0].b, 15);
	EXPECT_EQ(img[0][1].b, 1);
	EXPECT_EQ(img[0][2].b, 2);
	// A short colour table: the rest is opaque black.
	img = Load(Bmp(2, 1, 8, 0, Palette(1), Bytes("00 07 0000"), 1), opened);
	EXPECT_EQ(img[0][1], (RGBA{0, 0, 0, 255}));
	EXPECT_TRUE(opened);
}

TEST(BMPRaster, RunLengthCodes) {
	bool opened;
	// 4 bits: an absolute run of 4 pixels takes 2 bytes and nothing more; of 5, 3 bytes and
	// one skipped byte. Then end of line and end of bitmap.
	String data = Bytes("0004 1234  0005 56789A 00  0000  0001");
	Image img = Load(Bmp(9, 2, 4, 2, Palette(16), data), opened);
	ASSERT_TRUE(opened);
	const RGBA *row = img[1]; // the first decoded row is the bottom one
	int want[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
	for(int x = 0; x < 9; x++)
		EXPECT_EQ(row[x].b, want[x]) << x;
	EXPECT_EQ(img[0][0], (RGBA{0, 0, 0, 0})); // never written: clear
	StringStream s(Bmp(9, 2, 4, 2, Palette(16), data));
	BMPRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	EXPECT_EQ(r.GetInfo().kind, IMAGE_ALPHA);
	EXPECT_EQ(r.GetFormat(), nullptr); // the lines are finished pixels
	EXPECT_EQ(r.GetPaletteCount(), 0);
	MemoryRaster copy(r);
	EXPECT_TRUE(ReadRasterImage(copy).IsSame(img));

	// 8 bits: a run of 80 from column 30 in a row of 100 writes 70 pixels.
	img = Load(Bmp(100, 1, 8, 1, Palette(256), Bytes("001E") + Repeat(30, 0) + Bytes("5007 0001")), opened);
	ASSERT_TRUE(opened);
	EXPECT_EQ(img[0][99].b, 7);
	EXPECT_EQ(img[0][29].b, 0);
	StringStream full(Bmp(100, 1, 8, 1, Palette(256), Bytes("6407 0001")));
	BMPRaster opaque;
	ASSERT_TRUE(opaque.OpenStream(full));
	EXPECT_EQ(opaque.GetInfo().kind, IMAGE_OPAQUE);
	// A delta moves without writing.
	img = Load(Bmp(4, 3, 8, 1, Palette(256), Bytes("0002 0201 0109 0001")), opened);
	ASSERT_TRUE(opened);
	EXPECT_EQ(img[1][2].b, 9); // two right, one up from the bottom row
	EXPECT_EQ(img[2][0], (RGBA{0, 0, 0, 0}));

	struct Bad { const char *name; int bits; const char *data; };
	for(Bad b : std::initializer_list<Bad>{
	        {"ends after a count", 8, "05"},
	        {"ends in a run", 8, "0003 0102"},
	        {"delta out of the image", 8, "0002 0500"},
	        {"delta past the last row", 8, "0002 0003"},
	        {"absolute run past the row", 8, "0005 0102030405 00"},
	        {"absolute 4-bit run past the row", 4, "0006 123456"},
	        {"ends in a 4-bit run", 4, "0004 12"},
	    }) {
		SCOPED_TRACE(b.name);
		String file = Bmp(4, 3, b.bits, b.bits == 8 ? 1 : 2, Palette(b.bits == 8 ? 256 : 16), Bytes(b.data));
		EXPECT_TRUE(Load(file, opened).IsEmpty());
		EXPECT_FALSE(opened);
	}
	// Data that simply stops: what was written stands, the rest is clear.
	img = Load(Bmp(4, 3, 8, 1, Palette(256), Bytes("0207")), opened);
	EXPECT_TRUE(opened);
	EXPECT_EQ(img[2][1].b, 7);
}

TEST(BMPRaster, HeadersThatAreRefused) {
	bool opened;
	String rows = Repeat(8, 0);
	struct Case { const char *name; String file; };
	std::vector<Case> cases = {
	    {"no BM", Bmp(1, 1, 24, 0, String(), rows, 0, 0, false)},
	    {"bit count 2", Bmp(1, 1, 2, 0, Palette(4), rows)},
	    {"colours used beyond the table", Bmp(1, 1, 8, 0, Palette(257), rows, 257)},
	    {"huge colours used", Bmp(1, 1, 8, 0, Palette(4), rows, 0x40000001)},
	    {"width 0", Bmp(0, 1, 24, 0, String(), rows)},
	    {"negative width", Bmp(-5, 1, 24, 0, String(), rows)},
	    {"height 0", Bmp(1, 0, 24, 0, String(), rows)},
	    {"height INT_MIN", Bmp(1, INT_MIN, 24, 0, String(), rows)},
	    {"pixels beyond 31 bits", Bmp(40000, 20000, 8, 0, Palette(256), rows)},
	    {"image size beyond 32 bits", Bmp(0x7FFFFFFF, 1, 32, 0, String(), rows)},
	    {"compressed without a size", Bmp(1, 1, 8, 1, Palette(256), String(), 0, 0)},
	    {"RLE8 at 4 bits", Bmp(1, 1, 4, 1, Palette(16), rows, 0, 8)},
	    {"JPEG inside", Bmp(1, 1, 24, 4, String(), rows, 0, 8)},
	    {"16 bits RLE", Bmp(1, 1, 16, 1, String(), rows, 0, 8)},
	    {"short header", String("BM") + Repeat(12, 0) + Bytes("28000000 01000000")},
	    {"short colour table", Bmp(1, 1, 8, 0, Palette(3), String())},
	    // Sizes that lie past the end of the data: nothing is skipped or allocated for them.
	    {"huge colours used at 24 bits", Bmp(1, 1, 24, 0, String(), rows, 0x40000001)},
	    {"colours used past the end at 24 bits", Bmp(1, 1, 24, 0, String(), rows, 3)},
	    {"huge info header", WithHeaderSize(Bmp(1, 1, 24, 0, String(), rows), 0x7FFFFFF0)},
	    {"huge info header at 8 bits", WithHeaderSize(Bmp(1, 1, 8, 0, Palette(256), rows), 0xFFFFFFFF)},
	};
	for(const Case& k : cases) {
		SCOPED_TRACE(k.name);
		EXPECT_TRUE(Load(k.file, opened).IsEmpty());
		EXPECT_FALSE(opened);
		EXPECT_TRUE(LoadImageString(k.file).IsEmpty());
	}
	// Rows that the file does not hold, a few or 2 GB of them: refused before an image of
	// their size is made, and the stream is not grown to reach them.
	for(const String& file : {Bmp(3, 4, 24, 0, String(), Repeat(20, 1)), Bmp(23170, 23170, 24, 0, String(), rows)}) {
		StringStream s(file);
		BMPRaster r;
		EXPECT_FALSE(r.OpenStream(s));
		EXPECT_EQ(s.GetSize(), file.GetLength());
		EXPECT_TRUE(LoadImageString(file).IsEmpty());
	}
	// A stream that throws: the loaders give the empty image.
	struct Throwing : StringStream {
		using StringStream::StringStream;
		int64 GetSize() const override { throw LoadingError(); }
	} throwing(Bmp(1, 1, 24, 0, String(), rows));
	EXPECT_TRUE(LoadImageStream(throwing).IsEmpty());
}

// A run-length file of a thousand bytes once made the decoder claim up to 2 GB for the image
// its header named. Past 2^20 pixels each needs its share of the data, 256 pixels a byte; a
// file of runs for every pixel loads at any size.
TEST(BMPRaster, SmallRunLengthFilesClaimLittleMemory) {
	bool opened;
	int used = MemoryUsedKb(), peak = MemoryUsedKbMax();
	for(const String& file : {Bmp(4000, 4000, 8, 1, Palette(256), Bytes("0001")),
	                          Bmp(23170, 23170, 8, 1, Palette(256), Bytes("0001")),
	                          Bmp(23170, 23170, 4, 2, Palette(16), Bytes("0001")),
	                          Bmp(40000, 13000, 8, 1, Palette(256), Bytes("0000") + Repeat(1000, 0)),
	                          Bmp(1025, 1024, 8, 1, Palette(256), Bytes("0001"))}) {
		EXPECT_TRUE(Load(file, opened).IsEmpty());
		EXPECT_FALSE(opened);
		EXPECT_TRUE(LoadImageString(file).IsEmpty());
	}
	EXPECT_LE(MemoryUsedKbMax(), std::max(peak, used + 4096));
	// 2^20 pixels skipped whole are an image, clear.
	Image img = Load(Bmp(1024, 1024, 8, 1, Palette(256), Bytes("0001")), opened);
	ASSERT_TRUE(opened);
	EXPECT_EQ(img.GetSize(), Size(1024, 1024));
	EXPECT_EQ(img[0][0], (RGBA{0, 0, 0, 0}));
	// 4 M pixels in runs of 255 (two bytes each) and an end of line a row.
	String runs;
	for(int y = 0; y < 2000; y++) {
		for(int x = 0; x < 2040; x += 255)
			runs += Bytes("FF05");
		runs += Bytes("0000");
	}
	img = Load(Bmp(2040, 2000, 8, 1, Palette(256), runs + Bytes("0001")), opened);
	ASSERT_TRUE(opened);
	EXPECT_EQ(img.GetSize(), Size(2040, 2000));
	EXPECT_EQ(img[0][2039].b, 5);
	EXPECT_EQ(img[1999][0].b, 5);
}

// Files of 16000 x 16000 pixels (1 GB as RGBA), their rows present or run-length coded: beyond
// what a 32-bit process can be expected to hold. The loaders refuse them as damaged files, and
// the process goes on. A large file that fits loads, but not while its pixels cannot be had.
TEST(BMPRaster, ImagesBeyondWhatTheProcessHoldsAreRefused) {
	PeerFolder tmp("bmp-beyond");
	String out;
	ASSERT_EQ(tmp.Shell("P=/usr/bin/python3 S=" QEL_BMP_PEERS "/largebmp.py;"
	                    " $P $S rows.bmp 16000 16000 rows && $P $S runs.bmp 16000 16000 rle8 &&"
	                    " $P $S bands.bmp 4000 4000 rle8", &out), 0);
	EXPECT_EQ(out, "16000 16000 1\n16000 16000 P\n4000 4000 P\n"); // as Pillow reads the headers
	int used = MemoryUsedKb(), peak = MemoryUsedKbMax();
	for(const char *name : {"rows.bmp", "runs.bmp"}) {
		SCOPED_TRACE(name);
		BMPRaster bmp;
		EXPECT_TRUE(bmp.LoadFile(tmp(name)).IsEmpty());
		EXPECT_TRUE(LoadImageFile(tmp(name)).IsEmpty());
	}
	EXPECT_LE(MemoryUsedKbMax(), std::max(peak, used + 4096));
	{
		MemoryLimitScope limit(16 << 10); // less than the 64 MB of pixels
		EXPECT_TRUE(LoadImageFile(tmp("bands.bmp")).IsEmpty());
	}
	Image img = LoadImageFile(tmp("bands.bmp"));
	ASSERT_EQ(img.GetSize(), Size(4000, 4000));
	const RGBA black = {0, 0, 0, 255}, white = {255, 255, 255, 255};
	EXPECT_EQ(img[0][0], black);
	EXPECT_EQ(img[99][3999], black);
	EXPECT_EQ(img[100][0], white);
	EXPECT_EQ(img[3999][3999], white);
}
