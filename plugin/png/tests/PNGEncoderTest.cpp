// The PNG encoder: what pngcheck says of its files and what Pillow reads from them, for
// colour types 2, 3 and 6, interlaced and not, with and without a physical size.
#include "DrawFixtures.h"
#include "Fixtures.h"
#include <plugin/png/PNG.h>

using namespace Qel;
using namespace QelTest;

namespace {

// A photo-like picture: smooth gradients, a little noise, some translucent and clear areas.
Image Picture(int cx, int cy, bool alpha) {
	ImageBuffer b(cx, cy);
	std::mt19937 rnd(cx * cy);
	for(int y = 0; y < cy; y++)
		for(int x = 0; x < cx; x++) {
			int a = !alpha ? 255 : x < cx / 4 ? 0 : x < cx / 2 ? 40 + y * 200 / cy : 255;
			RGBA p{(byte)(x * 255 / cx), (byte)(y * 255 / cy), (byte)((x + y + rnd() % 8) & 255), (byte)a};
			b[y][x] = p;
		}
	b.Premultiply();
	return Image(b);
}

// Pillow's premultiplied pixels of its straight RGBA bytes (red, green, blue, alpha).
std::vector<RGBA> Premultiplied(const String& rgba) {
	std::vector<RGBA> px(rgba.GetLength() / 4);
	for(size_t i = 0; i < px.size(); i++)
		px[i] = RGBA{(byte)rgba[4 * i + 2], (byte)rgba[4 * i + 1], (byte)rgba[4 * i], (byte)rgba[4 * i + 3]};
	PremultiplyPixels(px.data(), px.data(), (int)px.size());
	return px;
}

// The straight RGBA bytes (red, green, blue, alpha) of our premultiplied pixels.
String Straight(const Image& img) {
	std::vector<RGBA> px(img.GetLength());
	UnmultiplyPixels(px.data(), img.Begin(), img.GetLength());
	String s;
	for(const RGBA& p : px) {
		s.Cat(p.r);
		s.Cat(p.g);
		s.Cat(p.b);
		s.Cat(p.a);
	}
	return s;
}

struct Case {
	const char *name;
	int         bits, kind;
	bool        interlace;
	bool        alpha;   // the picture has clear and translucent parts
	Size        dpi;     // (0, 0): no physical size
	const char *type;    // as pngcheck names it
};

} // namespace

TEST(PNGEncoder, CheckedByPngcheckAndReadByPillow) {
	std::vector<Case> cases = {
	    {"rgba.png", 32, IMAGE_ALPHA, false, true, Size(0, 0), "32-bit RGB+alpha, non-interlaced"},
	    {"rgba-i.png", 32, IMAGE_ALPHA, true, true, Size(72, 96), "32-bit RGB+alpha, interlaced"},
	    {"rgb.png", 24, IMAGE_OPAQUE, false, false, Size(300, 300), "24-bit RGB, non-interlaced"},
	    {"rgb-i.png", 24, IMAGE_OPAQUE, true, false, Size(0, 0), "24-bit RGB, interlaced"},
	    {"p8.png", 8, IMAGE_OPAQUE, false, false, Size(150, 150), "8-bit palette, non-interlaced"},
	    {"p8-i.png", 8, IMAGE_OPAQUE, true, false, Size(0, 0), "8-bit palette, interlaced"},
	    {"p4.png", 4, IMAGE_OPAQUE, false, false, Size(0, 0), "4-bit palette, non-interlaced"},
	    {"p2-i.png", 2, IMAGE_OPAQUE, true, false, Size(0, 0), "2-bit palette, interlaced"},
	    {"p1.png", 1, IMAGE_OPAQUE, false, false, Size(0, 0), "1-bit palette, non-interlaced"},
	    {"p8-mask.png", 8, IMAGE_MASK, false, true, Size(0, 0), "8-bit palette, non-interlaced"},
	    {"p4-mask-i.png", 4, IMAGE_MASK, true, true, Size(0, 0), "4-bit palette, interlaced"},
	};
	PeerFolder tmp("png-encode");
	String files;
	std::vector<Image> sources;
	for(const Case& k : cases) {
		ImageBuffer b(Picture(37, 29, k.alpha)); // odd sizes: partial bytes and passes
		if(k.dpi.cx)
			b.SetDPI(k.dpi);
		Image img(b);
		sources.push_back(img);
		PNGEncoder e(k.bits, k.kind, k.interlace);
		ASSERT_TRUE(e.SaveFile(tmp(k.name), img)) << k.name;
		files += String(" ") + k.name;
	}
	ASSERT_EQ(tmp.Shell("/usr/bin/python3 " QEL_PNG_PEERS "/pilread.py" + files), 0);
	for(size_t i = 0; i < cases.size(); i++) {
		const Case& k = cases[i];
		SCOPED_TRACE(k.name);
		String check = LoadFile(tmp((String(k.name) + ".check").Begin()));
		EXPECT_TRUE(check.StartsWith("exit 0\n")) << check.Begin();
		EXPECT_GE(check.Find(k.type), 0) << check.Begin();
		EXPECT_EQ(check.Find("chunk tRNS") >= 0, k.kind == IMAGE_MASK) << check.Begin();
		// pHYs always, from the dots: 600 dots an inch over 0.0254 m.
		Size dots = sources[i].GetDots();
		int xres = dots.cx ? RoundToInt(23622.04724409449 / dots.cx * 37) : 0;
		int yres = dots.cy ? RoundToInt(23622.04724409449 / dots.cy * 29) : 0;
		EXPECT_GE(check.Find("chunk pHYs"), 0) << check.Begin();
		char res[64];
		snprintf(res, sizeof(res), "%dx%d pixels/meter", xres, yres);
		EXPECT_GE(check.Find(res), 0) << res << "\n" << check.Begin();

		String pil = LoadFile(tmp((String(k.name) + ".rgba").Begin()));
		Image ours = LoadImageFile(tmp(k.name));
		ASSERT_EQ(ours.GetSize(), Size(37, 29));
		EXPECT_TRUE(Premultiplied(pil) == Pixels(ours)); // the two decoders agree
		if(k.bits > 8)
			EXPECT_EQ(pil, Straight(sources[i])); // nothing lost but the premultiplied rounding
		else {
			// Through a palette: close to the source; clear stays clear with a mask.
			const byte *p = (const byte *)pil.Begin();
			String want = Straight(sources[i]);
			const byte *w = (const byte *)want.Begin();
			long err = 0;
			for(int j = 0; j < 37 * 29; j++) {
				if(k.kind == IMAGE_MASK && w[4 * j + 3] < 128) {
					ASSERT_EQ(p[4 * j + 3], 0) << j;
					continue;
				}
				EXPECT_EQ(p[4 * j + 3], 255);
				for(int c = 0; c < 3; c++)
					err += abs(p[4 * j + c] - w[4 * j + c]);
			}
			double mean = err / (37.0 * 29 * 3);
			EXPECT_LT(mean, k.bits == 8 ? 8 : k.bits == 4 ? 30 : 80) << mean;
		}
	}
}

TEST(PNGEncoder, PaletteFromAPaletteRaster) {
	// A raster with exactly the encoder's palette size keeps its palette: no colour moves.
	String png = LoadFile("Z:" QEL_LIBPNG_SOURCE "/contrib/pngsuite/basn3p04.png");
	ASSERT_FALSE(png.IsEmpty());
	Image img = LoadImageString(png);
	MemoryRaster m;
	{
		StringStream s(png);
		PNGRaster r;
		ASSERT_TRUE(r.OpenStream(s));
		m.Load(r);
	}
	PNGEncoder e(4, IMAGE_OPAQUE);
	Image back = LoadImageString(e.SaveString(m));
	EXPECT_EQ(Pixels(back), Pixels(img));
}

TEST(PNGEncoder, NothingForAnEmptyImage) {
	PNGEncoder e;
	EXPECT_EQ(e.SaveImageString(Image()), "");
}
