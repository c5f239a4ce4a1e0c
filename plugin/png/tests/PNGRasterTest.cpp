// The PNG decoder against Pillow and netpbm on libpng's own test images; damaged, cut and
// hostile files; line order, formats and palettes.
#include "DrawFixtures.h"
#include "Fixtures.h"
#include <plugin/png/PNG.h>

#include <map>

using namespace Qel;
using namespace QelTest;

namespace {

std::string Source(const char *folder) { return std::string(QEL_LIBPNG_SOURCE "/contrib/") + folder; }

// The file names of a folder of libpng's source (host paths), in order.
std::vector<std::string> PngFiles(const char *folder) {
	PeerFolder tmp("png-list");
	String out;
	EXPECT_EQ(tmp.Shell(String("ls ") + Source(folder).c_str() + "/*.png", &out), 0);
	std::vector<std::string> r;
	for(const String& l : Lines(out))
		r.push_back(l.Begin());
	return r;
}

std::string Base(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The first pixel that differs, as text.
std::string Difference(const Image& img, const String& want) {
	if(want.GetLength() != img.GetLength() * 4)
		return "size " + std::to_string(img.GetWidth()) + " x " + std::to_string(img.GetHeight()) +
		       " for " + std::to_string(want.GetLength() / 4) + " pixels";
	for(int i = 0; i < img.GetLength(); i++)
		if(memcmp(img.Begin() + i, want.Begin() + 4 * i, 4)) {
			RGBA w;
			memcpy(&w, want.Begin() + 4 * i, 4);
			return "pixel " + std::to_string(i) + ": " + img.Begin()[i].ToString().Begin() + " for " + w.ToString().Begin();
		}
	return "";
}

} // namespace

TEST(PNGRaster, DecodesLikePillowOrNetpbm) {
	std::vector<std::string> files = PngFiles("pngsuite");
	for(const std::string& f : PngFiles("pngsuite/interlaced"))
		files.push_back(f);
	for(const std::string& f : PngFiles("testpngs"))
		files.push_back(f);
	ASSERT_GT(files.size(), 150u);
	PeerFolder tmp("png-ref");
	String cmd = "/usr/bin/python3 " QEL_PNG_PEERS "/pngref.py .";
	for(const std::string& f : files)
		cmd += " " + String(f.c_str());
	ASSERT_EQ(tmp.Shell(cmd), 0);
	int both = 0;
	for(const std::string& f : files) {
		SCOPED_TRACE(f);
		Image img = LoadImageFile(WinePath(f));
		ASSERT_FALSE(img.IsEmpty());
		String pil = LoadFile(tmp((Base(f) + ".pil").c_str())), pam = LoadFile(tmp((Base(f) + ".pam").c_str()));
		ASSERT_FALSE(pil.IsEmpty() && pam.IsEmpty()) << "no reference";
		std::string dpil = Difference(img, pil), dpam = Difference(img, pam);
		EXPECT_TRUE(dpil.empty() || dpam.empty()) << "Pillow: " << dpil << "; pngtopam: " << dpam;
		both += dpil.empty() && dpam.empty();
	}
	EXPECT_GT(both, (int)files.size() / 2); // the two peers agree on most files
}

namespace {

String SuiteFile(const char *name) { return LoadFile(WinePath(Source("pngsuite") + "/" + name)); }

// Offsets of the IDAT data bytes (after the 8-byte chunk heads), and where the last IDAT
// chunk, CRC included, ends.
std::vector<int> IdatBytes(const String& png, int& end) {
	std::vector<int> r;
	const byte *p = (const byte *)png.Begin();
	for(int at = 8; at + 12 <= png.GetLength();) {
		int len = p[at] << 24 | p[at + 1] << 16 | p[at + 2] << 8 | p[at + 3];
		if(memcmp(p + at + 4, "IDAT", 4) == 0) {
			for(int i = 0; i < len; i++)
				r.push_back(at + 8 + i);
			end = at + 12 + len;
		}
		at += 12 + len;
	}
	return r;
}

// The decoder's verdict on data: the image it gives, and whether it reported an error.
Image Decode(const String& data, bool& error) {
	StringStream s(data);
	PNGRaster r;
	if(!r.OpenStream(s)) {
		error = true;
		return Image();
	}
	Image img = ReadRasterImage(r);
	error = r.IsError();
	return img;
}

} // namespace

TEST(PNGRaster, CrashersGiveTheEmptyImage) {
	PeerFolder tmp("png-crashers");
	String out;
	ASSERT_EQ(tmp.Shell(String("ls ") + Source("testpngs/crashers").c_str() + "/*.png", &out), 0);
	std::vector<String> files = Lines(out);
	ASSERT_GT(files.size(), 20u);
	for(const String& f : files) {
		SCOPED_TRACE(f.Begin());
		String data = LoadFile(WinePath(f.Begin()));
		ASSERT_FALSE(data.IsEmpty());
		bool error = false;
		if(f.EndsWith("/empty_ancillary_chunks.png")) {
			// Crashed old libpng; for 1.6 (and netpbm over it) it is a valid 1 x 1 image whose
			// empty ancillary chunks are dropped with warnings. Pillow refuses the file.
			Image img = Decode(data, error);
			EXPECT_EQ(img.GetSize(), Size(1, 1));
			EXPECT_FALSE(error);
			continue;
		}
		EXPECT_TRUE(Decode(data, error).IsEmpty());
		EXPECT_TRUE(error);
		EXPECT_TRUE(LoadImageString(data).IsEmpty());
	}
}

TEST(PNGRaster, CutOrDamagedFilesGiveTheEmptyImage) {
	for(const char *name : {"basn2c08.png", "basn3p02.png", "ibasn6a16.png", "basn0g16.png", "ftbrn2c08.png"}) {
		SCOPED_TRACE(name);
		String png = SuiteFile(name);
		bool error = false;
		ASSERT_FALSE(Decode(png, error).IsEmpty());
		ASSERT_FALSE(error);
		int end = 0;
		std::vector<int> idat = IdatBytes(png, end);
		ASSERT_FALSE(idat.empty());
		// Cut anywhere before the image data is complete: in the header, in the data.
		for(int n = 0; n < end; n += n < 60 ? 1 : 7) {
			error = false;
			Image img = Decode(png.Mid(0, n), error);
			ASSERT_TRUE(img.IsEmpty()) << "cut at " << n;
			ASSERT_TRUE(error) << "cut at " << n;
		}
		// One bit flipped in a header byte or in the image data: the CRC tells.
		std::mt19937 rnd(1);
		for(int i = 0; i < 200; i++) {
			int at = i < 33 ? i : idat[rnd() % idat.size()];
			String bad = png;
			bad.SetAt(at, bad[at] ^ (1 << (rnd() % 8)));
			error = false;
			Image img = Decode(bad, error);
			ASSERT_TRUE(img.IsEmpty()) << "bit flipped at " << at;
			ASSERT_TRUE(error) << "bit flipped at " << at;
		}
	}
}

TEST(PNGRaster, ARowErrorIsAnError) {
	// The header reads, the rows do not: the raster must report it and the rows be zeros.
	String png = SuiteFile("basn2c08.png");
	int end = 0;
	std::vector<int> idat = IdatBytes(png, end);
	StringStream s(png.Mid(0, idat[idat.size() / 2]));
	PNGRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	EXPECT_FALSE(r.IsError());
	Raster::Line last = r.GetLine(31);
	EXPECT_TRUE(r.IsError());
	for(int i = 0; i < 32 * 3; i++)
		ASSERT_EQ(last.GetRawData()[i], 0);
	EXPECT_TRUE(LoadImageString(png.Mid(0, idat[idat.size() / 2])).IsEmpty());
}

TEST(PNGRaster, FormatsAndPalettes) {
	struct Case { const char *name; int kind, bits, colors, info; };
	for(Case k : std::initializer_list<Case>{
	        {"basn6a16.png", PixelStraight32, 16, 0, IMAGE_ALPHA},
	        {"basn2c08.png", PixelBytes24, 8, 0, IMAGE_OPAQUE},
	        {"basn0g02.png", PixelIndexed2, 2, 4, IMAGE_OPAQUE},
	        {"basn4a08.png", PixelIndexed8Alpha, 8, 0, IMAGE_ALPHA},
	        {"basn3p08.png", PixelIndexed8, 8, 0, IMAGE_OPAQUE},
	        {"ftbbn3p08.png", PixelIndexed8, 8, 0, IMAGE_ALPHA},
	        {"ftbbn0g04.png", PixelIndexed8Alpha, 4, 16, IMAGE_ALPHA},  // the grey key becomes alpha
	        {"ftbrn2c08.png", PixelStraight32, 8, 0, IMAGE_ALPHA},      // so does the colour key
	    }) {
		SCOPED_TRACE(k.name);
		StringStream s(SuiteFile(k.name));
		PNGRaster r;
		ASSERT_TRUE(r.OpenStream(s));
		EXPECT_EQ(r.GetFormat()->GetKind(), k.kind);
		EXPECT_EQ(r.GetInfo().bpp, k.bits);
		EXPECT_EQ(r.GetInfo().colors, k.colors);
		EXPECT_EQ(r.GetInfo().kind, k.info);
		EXPECT_EQ(r.GetPaletteCount(), 0);
	}
	StringStream s(SuiteFile("basn0g02.png"));
	PNGRaster grey;
	ASSERT_TRUE(grey.OpenStream(s));
	const RGBA *p = grey.GetPalette();
	EXPECT_EQ(p[0], (RGBA{0, 0, 0, 255}));
	EXPECT_EQ(p[1], (RGBA{85, 85, 85, 255}));
	EXPECT_EQ(p[2], (RGBA{170, 170, 170, 255}));
	EXPECT_EQ(p[3], (RGBA{255, 255, 255, 255}));
	// A palette file with a tRNS chunk: its alphas, premultiplied.
	String t = SuiteFile("ftp1n3p08.png");
	StringStream ts(t);
	PNGRaster trns;
	ASSERT_TRUE(trns.OpenStream(ts));
	int clear = 0;
	for(int i = 0; i < 256; i++)
		clear += trns.GetPalette()[i].a < 255;
	EXPECT_GT(clear, 0);
	PNGRaster none;
	StringStream junk("GIF89a and more bytes than a header");
	EXPECT_FALSE(none.OpenStream(junk));
	EXPECT_EQ(none.GetSize(), Size(0, 0));
	EXPECT_EQ(none.GetFormat(), nullptr);
}

TEST(PNGRaster, LinesInAnyOrder) {
	for(const char *name : {"basn6a08.png", "ibasn6a08.png", "basn3p04.png", "ibasn0g16.png"}) {
		SCOPED_TRACE(name);
		String png = SuiteFile(name);
		Image whole = LoadImageString(png);
		ASSERT_FALSE(whole.IsEmpty());
		StringStream s(png);
		PNGRaster r;
		ASSERT_TRUE(r.OpenStream(s));
		for(int y : {5, 2, 31, 0, 17, 16, 3}) {
			Raster::Line l = r.GetLine(y);
			ASSERT_EQ(memcmp(l.GetRGBA(), whole[y], 32 * 4), 0) << y;
		}
		EXPECT_FALSE(r.IsError());
	}
}

TEST(PNGRaster, MemoryRasterOfAPaletteFile) {
	// The decoder counts no palette entries, yet its lines need them.
	String png = SuiteFile("basn3p08.png");
	StringStream s(png);
	PNGRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	MemoryRaster m(r);
	EXPECT_EQ(m.GetFormat()->GetKind(), PixelIndexed8);
	EXPECT_TRUE(ReadRasterImage(m).IsSame(LoadImageString(png)) ||
	            Pixels(ReadRasterImage(m)) == Pixels(LoadImageString(png)));
}

TEST(PNGRaster, PhysicalSize) {
	PNGEncoder e(24, IMAGE_OPAQUE);
	ImageBuffer b(MakeImage(32, 16, std::vector<RGBA>(512, RGBA{1, 2, 3, 255})));
	b.SetDPI(Size(72, 144));
	String png = e.SaveImageString(Image(b));
	StringStream s(png);
	PNGRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	EXPECT_EQ(r.GetInfo().dots, Size(266, 66)); // 32 x 600 / 72, 16 x 600 / 144, through the chunk
	EXPECT_EQ(LoadImageString(png).GetDPI(), Size(72, 145));
}

TEST(PNGRaster, HeadersBeyondAnImage) {
	// A valid header of 50000 x 50000 pixels (10 GB as RGBA) followed by little data: the
	// decoder refuses it at once instead of allocating.
	String ihdr = Bytes("49484452") + Bytes("0000C350 0000C350 08 06 00 00 00");
	dword crc = Crc32Of(ihdr);
	String png = Bytes("89504E470D0A1A0A 0000000D") + ihdr;
	for(int i = 3; i >= 0; i--)
		png.Cat((byte)(crc >> (8 * i)));
	png += Bytes("00000000 49444154 35AF061E 00000000 49454E44 AE426082");
	bool error = false;
	EXPECT_TRUE(Decode(png, error).IsEmpty());
	EXPECT_TRUE(error);
}

namespace {

String BigEndian(dword v) {
	String s;
	for(int i = 3; i >= 0; i--)
		s.Cat((byte)(v >> (8 * i)));
	return s;
}

String Chunk(const char *type, const String& data) {
	String body = String(type) + data;
	return BigEndian(data.GetLength()) + body + BigEndian(Crc32Of(body));
}

// A PNG of the given header, an IDAT chunk of the given compressed data and the end.
String Png(dword width, dword height, int depth, int type, int interlace, const String& idat) {
	String ihdr = BigEndian(width) + BigEndian(height);
	for(int b : {depth, type, 0, 0, interlace})
		ihdr.Cat(b);
	return Bytes("89504E470D0A1A0A") + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", String());
}

} // namespace

// A file of a few hundred bytes once made the loader claim up to 2 GB for the pixels its
// header named. Deflate makes at most 1032 bytes of each byte, so pixels that need more than
// that of the data present are refused before any image of their size is made.
TEST(PNGRaster, SmallFilesClaimLittleMemory) {
	const String idat = ZCompressBytes(String(std::string(20000, '\0').data(), 20000));
	ASSERT_LT(idat.GetLength(), 100);
	const dword past = idat.GetLength() * 1032 / 400 + 1; // 100 rows of RGBA need more
	struct Case {
		const char *what;
		dword       width, height;
		int         depth, type, interlace;
	} cases[] = {
	    {"64 MB of RGBA", 4000, 4000, 8, 6, 0},
	    {"2 GB of RGBA", 23170, 23170, 8, 6, 0},
	    {"2 GB of interlaced RGBA", 23170, 23170, 8, 6, 1},
	    {"16-bit RGBA", 16383, 16383, 16, 6, 0},
	    {"1-bit grey", 23170, 23170, 1, 0, 0},
	    {"one row of a million pixels", 1000000, 1, 16, 6, 0},
	    {"just past what the data can give", past, 100, 8, 6, 0},
	};
	int used = MemoryUsedKb(), peak = MemoryUsedKbMax();
	for(const Case& c : cases) {
		SCOPED_TRACE(c.what);
		String png = Png(c.width, c.height, c.depth, c.type, c.interlace, idat);
		bool error = false;
		EXPECT_TRUE(Decode(png, error).IsEmpty());
		EXPECT_TRUE(error);
		EXPECT_TRUE(LoadImageString(png).IsEmpty());
	}
	EXPECT_LE(MemoryUsedKbMax(), std::max(peak, used + 4096));
	// Rows that the data does hold load at any size, however well they compressed.
	for(int interlace : {0, 1}) {
		SCOPED_TRACE(interlace);
		PNGEncoder e(32, IMAGE_ALPHA, interlace);
		ImageBuffer blank(2000, 2000);
		FillPixels(blank.Begin(), RGBA{0, 0, 0, 0}, blank.GetLength());
		String png = e.SaveImageString(Image(blank));
		ASSERT_LT(png.GetLength(), 2000 * 2000 * 4 / 500);
		Image img = LoadImageString(png);
		ASSERT_EQ(img.GetSize(), Size(2000, 2000));
		EXPECT_EQ(img[1999][1999], (RGBA{0, 0, 0, 0}));
	}
	// One pixel fewer than the data could give is no claim beyond it: the decoder opens it (and
	// then finds only 20,000 bytes in the data).
	StringStream s(Png(past - 1, 100, 8, 6, 0, idat));
	PNGRaster r;
	EXPECT_TRUE(r.OpenStream(s));
}

// A valid 31 KB file of 16000 x 16000 pixels, 1 GB as RGBA (a decompression bomb): more than a
// 32-bit process can be expected to hold. Both loaders refuse it as they refuse a damaged
// file, and the process goes on; reduced while it is read, it still shows.
TEST(PNGRaster, ImagesBeyondWhatTheProcessHoldsAreRefused) {
	PeerFolder tmp("png-beyond");
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_PNG_PEERS "/blackpng.py huge.png 16000 16000 &&"
	                    " pngcheck -q huge.png"), 0);
	String huge = LoadFile(tmp("huge.png"));
	ASSERT_LT(huge.GetLength(), 32 * 1024);
	int used = MemoryUsedKb(), peak = MemoryUsedKbMax();
	PNGRaster png;
	EXPECT_TRUE(png.LoadFile(tmp("huge.png")).IsEmpty());
	EXPECT_TRUE(LoadImageFile(tmp("huge.png")).IsEmpty());
	EXPECT_TRUE(LoadImageString(huge).IsEmpty());
	StringStream s(huge);
	PNGRaster r;
	ASSERT_TRUE(r.OpenStream(s));
	EXPECT_EQ(r.GetSize(), Size(16000, 16000));
	EXPECT_TRUE(ReadRasterImage(r).IsEmpty());
	ImageEncoder e;
	ASSERT_TRUE(RescaleRaster(e, Size(160, 160), r, Rect(0, 0, 16000, 16000)));
	EXPECT_FALSE(r.IsError());
	Image shown = e;
	ASSERT_EQ(shown.GetSize(), Size(160, 160));
	for(Point p : {Point(0, 0), Point(159, 0), Point(80, 80), Point(0, 159), Point(159, 159)})
		EXPECT_EQ(shown[p.y][p.x], (RGBA{0, 0, 0, 255}));
	EXPECT_LE(MemoryUsedKbMax(), std::max(peak, used + 4096));
}

// A large file that fits loads, as ImageMagick reads it; with less memory to spare than its
// pixels need, or than the rows of the interlaced form need beside them, it is refused.
TEST(PNGRaster, LargeFilesLoadWhenTheirPixelsCanBeHad) {
	PeerFolder tmp("png-large");
	ASSERT_EQ(tmp.Shell("C=/usr/bin/convert; $C -size 4000x4000 xc: -sparse-color Bilinear"
	                    " '0,0 red 3999,0 lime 0,3999 blue 3999,3999 white' -depth 8 PNG24:large.png &&"
	                    " $C large.png -interlace PNG PNG24:interlaced.png &&"
	                    " pngcheck -q large.png interlaced.png &&"
	                    " $C large.png -crop 4000x1+0+1234 +repage -depth 8 rgba:row.raw"), 0);
	String row = LoadFile(tmp("row.raw"));
	ASSERT_EQ(row.GetLength(), 4000 * 4);
	struct Case {
		const char *name;
		bool        interlaced;
	} cases[] = {{"large.png", false}, {"interlaced.png", true}};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		{
			MemoryLimitScope limit(16 << 10); // less than the 64 MB of pixels
			PNGRaster png;
			EXPECT_TRUE(png.LoadFile(tmp(c.name)).IsEmpty());
			EXPECT_TRUE(LoadImageFile(tmp(c.name)).IsEmpty());
		}
		{
			// Room for the pixels, but not for 48 MB of interlaced rows beside them.
			MemoryLimitScope limit(80 << 10);
			EXPECT_EQ(LoadImageFile(tmp(c.name)).IsEmpty(), c.interlaced);
		}
		Image img = LoadImageFile(tmp(c.name));
		ASSERT_EQ(img.GetSize(), Size(4000, 4000));
		for(int x = 0; x < 4000; x++) {
			const byte *m = (const byte *)row.Begin() + 4 * x;
			ASSERT_EQ(img[1234][x], (RGBA{m[2], m[1], m[0], 255})) << x;
		}
	}
}
