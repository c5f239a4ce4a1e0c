// The PNG codec on a 4000 x 3000 photo-like RGBA picture and a palette picture of the same
// size: decoding and encoding against direct libpng calls in this program and against Pillow
// beside Wine (zlib level 6 everywhere), as speed ratios.
#include <plugin/png/PNG.h>
#include "DrawPeer.h"
#include "Timing.h"

#include <png.h>
#include <stdio.h>
#include <random>
#include <sstream>
#include <string>

using namespace Qel;
using QelBench::Measure;
using QelBench::Peer;
using QelBench::Save;
using QelBench::MeasurePair;

namespace {

// The peer calls in main repeat these sizes as the strings "4000" and "3000", and the printed
// texts name them too, so a change here must be made there as well.
const int W = 4000, H = 3000;

// Smooth gradients with a little noise; alpha varying over the right half.
Image Photo() {
	ImageBuffer b(W, H);
	// The fixed seed gives the same noise, and so the same file to compress, on every run.
	std::mt19937 rnd(1);
	for(int y = 0; y < H; y++) {
		RGBA *t = b[y];
		for(int x = 0; x < W; x++) {
			int n = rnd() & 7;
			// The left half, including x = 2000, is opaque; beyond it alpha runs from 128 to 255.
			// For x = 2001, y = 0 it is 128 + (2001 & 127) = 209.
			int a = x > W / 2 ? 128 + ((x + y) & 127) : 255;
			t[x] = RGBA{(byte)((x * 200 / W + n) & 255), (byte)((y * 220 / H + n) & 255),
			            (byte)(((x + y) * 90 / (W + H) + 2 * n) & 255), (byte)a};
		}
	}
	// The loop wrote straight colours, so they are multiplied by alpha here; main undoes this per
	// pixel for the libpng side.
	b.Premultiply();
	return Image(b);
}

// 8-bit indices: flat areas of 200 colours with dithered edges, as in charts and screens.
class PaletteRaster : public Raster {
public:
	PaletteRaster() : index(W * H) {
		std::mt19937 rnd(2);
		// The products wrap to a byte. All 256 entries are filled, though the indices below stay
		// under 200.
		for(int i = 0; i < 256; i++)
			palette[i] = RGBA{(byte)(i * 37), (byte)(i * 91), (byte)(i * 13), 255};
		// Each 64 x 48 tile has one index, raised by one for about a pixel in sixteen. At x = 640,
		// y = 48 that is 10 + 7 = 17, or 18 where raised; the outer % 200 turns 199 + 1 into 0.
		for(int y = 0; y < H; y++)
			for(int x = 0; x < W; x++)
				index[y * W + x] = (byte)(((x / 64 + y / 48 * 7) % 200 + (rnd() % 16 == 0)) % 200);
		format.Set(PixelIndexed8);
	}
	Size GetSize() override { return Size(W, H); }
	Line GetLine(int y) override { return Line(&index[y * W], this, false); }
	int  GetPaletteCount() override { return 256; }
	const RGBA *GetPalette() override { return palette; }
	const RasterFormat *GetFormat() override { return &format; }

	// Public because main hands the same indices and palette to libpng and to the Pillow peer.
	std::vector<byte> index;
	RGBA              palette[256];

private:
	RasterFormat format;
};

// A read position in the encoded file, moved on by ReadMemory; it doesn't own the bytes.
struct Memory {
	const byte *p;
	size_t      left;
};

void ReadMemory(png_structp png, png_bytep data, size_t n) {
	Memory *m = (Memory *)png_get_io_ptr(png);
	// libpng expects exactly n bytes or no return at all: png_error jumps to the setjmp in
	// DirectDecode.
	if(n > m->left)
		png_error(png, "short");
	memcpy(data, m->p, n);
	m->p += n;
	m->left -= n;
}

void WriteString(png_structp png, png_bytep data, size_t n) {
	((std::string *)png_get_io_ptr(png))->append((const char *)data, n);
}

// Passing null instead would make libpng use its default flush, which takes the io pointer for a
// FILE*, while here it is a std::string.
void Flush(png_structp) {}

// The whole image with libpng alone, as pixels blue, green, red, alpha (straight) in a new
// block: what the codec gives, short of premultiplying.
size_t DirectDecode(const String& file) {
	png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	Memory m{(const byte *)file.Begin(), (size_t)file.GetLength()};
	// With no error handler given, libpng reports failure by jumping here, so this must come
	// before the first read.
	if(setjmp(png_jmpbuf(png)))
		Panic("libpng could not read its file");
	png_set_read_fn(png, &m, ReadMemory);
	png_read_info(png, info);
	// Palette files are widened to four bytes a pixel, so both pictures decode to the same layout.
	if(png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE) {
		png_set_palette_to_rgb(png);
		png_set_add_alpha(png, 255, PNG_FILLER_AFTER);
	}
	png_set_bgr(png);
	// Must follow the transformations above: only then does png_get_rowbytes give the size of the
	// converted row, 4 * 4000 = 16000 bytes.
	png_read_update_info(png, info);
	size_t rowbytes = png_get_rowbytes(png, info);
	byte *pixels = (byte *)MemAllocate(rowbytes * H);
	std::vector<png_bytep> rows(H);
	for(int y = 0; y < H; y++)
		rows[y] = pixels + y * rowbytes;
	png_read_image(png, rows.data());
	png_destroy_read_struct(&png, &info, nullptr);
	size_t n = rowbytes * H;
	// Reading a decoded byte ties the result to the pixels; it has to happen before the block is
	// released.
	n += pixels[n / 2];
	MemRelease(pixels);
	return n;
}

// Rows of straight RGBA (or indices with their palette) written with libpng alone.
size_t DirectEncode(const std::vector<byte>& pixels, bool indexed, const RGBA *palette, std::string& out) {
	// WriteString only appends, so without this repeated runs would pile up in one string.
	out.clear();
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	if(setjmp(png_jmpbuf(png)))
		Panic("libpng could not write");
	png_set_write_fn(png, &out, WriteString, Flush);
	png_set_IHDR(png, info, W, H, 8, indexed ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
	             PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	if(indexed) {
		png_color plte[256];
		for(int i = 0; i < 256; i++)
			plte[i] = png_color{palette[i].r, palette[i].g, palette[i].b};
		png_set_PLTE(png, info, plte, 256);
	}
	png_write_info(png, info);
	size_t rowbytes = indexed ? W : 4 * W;
	for(int y = 0; y < H; y++)
		png_write_row(png, (png_bytep)pixels.data() + y * rowbytes);
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return out.size();
}

// Volatile stores keep the measured results in use, so the compiler can't drop them.
volatile size_t sink;

void Report(const char *what, double ours, double direct, double pillow) {
	// Peer time over ours: 450 ms against our 300 ms prints 1.5x, so above 1 means ours is faster.
	printf("PNG %s: %.3gx direct libpng, %.3gx Pillow (%.0f ms)\n", what, direct / ours, pillow / ours, 1000 * ours);
}

} // namespace

int main() {
	Image photo = Photo();
	PNGEncoder rgba;
	String photoPng = rgba.SaveImageString(photo);
	std::vector<byte> straight(4 * W * H);
	{ // the rows libpng writes: straight bytes red, green, blue, alpha
		for(int y = 0; y < H; y++) {
			RGBA *s = (RGBA *)photo[y];
			byte *t = straight.data() + 4 * W * y;
			for(int x = 0; x < W; x++) {
				RGBA p;
				UnmultiplyPixels(&p, s + x, 1);
				t[4 * x] = p.r;
				t[4 * x + 1] = p.g;
				t[4 * x + 2] = p.b;
				t[4 * x + 3] = p.a;
			}
		}
	}
	std::string direct;
	DirectEncode(straight, false, nullptr, direct);
	// Panics if libpng's file is under nine tenths of ours, for example below 18 MB against 20 MB,
	// or if our file doesn't load at full size.
	if(direct.size() * 10 < (size_t)photoPng.GetLength() * 9 || LoadImageString(photoPng).GetSize() != Size(W, H))
		Panic("the encoders disagree on the photo");
	printf("4000 x 3000 photo-like RGBA: %.1f MB as PNG\n", photoPng.GetLength() / 1048576.0);
	// The peer opens these files by name, so they must be written before its runs.
	Save("photo.png", photoPng.Begin(), photoPng.GetLength());
	Save("photo.bin", photo.Begin(), 4 * W * H);
	double pDecode = Peer({"png-decode", "3", "photo.png"})[0];
	double pEncode = Peer({"png-encode", "2", "photo.bin", "4000", "3000", "RGBA"})[0];
	double ours, dir;
	MeasurePair([&] { sink = LoadImageString(photoPng).GetLength(); }, [&] { sink = DirectDecode(photoPng); }, ours, dir, 5);
	Report("decode, RGBA photo", ours, dir, pDecode);
	MeasurePair([&] { sink = rgba.SaveImageString(photo).GetLength(); },
	            [&] { sink = DirectEncode(straight, false, nullptr, direct); }, ours, dir, 2);
	Report("encode, RGBA photo", ours, dir, pEncode);

	PaletteRaster pal;
	PNGEncoder indexed(8, IMAGE_OPAQUE);
	String palPng = indexed.SaveString(pal);
	printf("4000 x 3000 palette picture: %.1f MB as PNG\n", palPng.GetLength() / 1048576.0);
	Save("palette.png", palPng.Begin(), palPng.GetLength());
	// The peer's raw input is 12,000,000 index bytes followed by 256 red, green, blue triples,
	// 12,000,768 bytes in all.
	std::string raw((const char *)pal.index.data(), W * H);
	for(int i = 0; i < 256; i++)
		raw += std::string{(char)pal.palette[i].r, (char)pal.palette[i].g, (char)pal.palette[i].b};
	Save("palette.bin", raw.data(), (int)raw.size());
	pDecode = Peer({"png-decode", "3", "palette.png"})[0];
	pEncode = Peer({"png-encode", "3", "palette.bin", "4000", "3000", "P"})[0];
	MeasurePair([&] { sink = LoadImageString(palPng).GetLength(); }, [&] { sink = DirectDecode(palPng); }, ours, dir, 7);
	Report("decode, palette picture", ours, dir, pDecode);
	MeasurePair([&] { sink = indexed.SaveString(pal).GetLength(); },
	            [&] { sink = DirectEncode(pal.index, true, pal.palette, direct); }, ours, dir, 5);
	Report("encode, palette picture", ours, dir, pEncode);
	return 0;
}
