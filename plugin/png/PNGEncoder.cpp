// The PNG encoder: 24 or 32-bit colour, or palettes of 1 to 8 bits, optionally interlaced,
// with a pHYs chunk always. Errors of libpng end the encoding and set the stream's error.
#include "PNG.h"

#include "PNGInternal.h"

namespace Qel {

namespace {

// Encodes an image as PNG while its lines arrive, passing libpng's output straight to the
// encoder's stream. Start builds the libpng structures, settles the line format and row size, and
// writes the header chunks; it has to run before WriteLineRaw, which then expects the lines from
// top to bottom. Each line goes to libpng directly, or first through a palette lookup and bit
// packing when clear pixels need an index of their own. Interlaced images are also kept whole,
// because the later passes go over the rows again. Data carries the state between calls, and once
// its failed flag is set, further lines are ignored.
void PNGWriteCallback(png_structp png, png_bytep data, size_t length)
{
	Stream *s = (Stream *)png_get_io_ptr(png);
	s->Put(data, (int)length);
}

void PNGFlushCallback(png_structp png)
{
	((Stream *)png_get_io_ptr(png))->Flush();
}

// Plain values gathered before any libpng trap is set. A zero plteCount or transCount leaves that
// chunk out.
struct Chunks {
	int        width, height, depth, type;
	bool       interlace;
	png_color  plte[256];
	int        plteCount;
	png_byte   trans[256];
	int        transCount;
	png_uint_32 xres, yres;
};

bool WriteHeader(png_structp png, png_infop info, Stream *s, const Chunks& c, int& passes)
{
	// The trap must be set in the function that calls libpng: a jump into a frame that has already
	// returned is undefined, so WriteRows sets its own.
	if(setjmp(png_jmpbuf(png)))
		return false;
	png_set_write_fn(png, s, PNGWriteCallback, PNGFlushCallback);
	png_set_IHDR(png, info, c.width, c.height, c.depth, c.type,
	             c.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
	             PNG_FILTER_TYPE_DEFAULT);
	if(c.plteCount)
		png_set_PLTE(png, info, c.plte, c.plteCount);
	if(c.transCount)
		png_set_tRNS(png, info, c.trans, c.transCount, nullptr);
	png_set_pHYs(png, info, c.xres, c.yres, PNG_RESOLUTION_METER);
	png_write_info(png, info);
	png_set_bgr(png);
	// Gives 7 for Adam7 and 1 otherwise; WriteLineRaw takes a value above 1 to mean interlaced.
	passes = png_set_interlace_handling(png);
	return true;
}

// Set end only with the last row of the last pass, since it closes the file with the IEND chunk.
bool WriteRows(png_structp png, png_bytepp rows, int count, bool end)
{
	if(setjmp(png_jmpbuf(png)))
		return false;
	for(int i = 0; i < count; i++)
		png_write_row(png, rows[i]);
	if(end)
		png_write_end(png, nullptr);
	return true;
}

// 8-bit indices packed highest bits first.
void PackIndices(byte *t, const byte *index, int cx, int bits)
{
	// With 2 bits, four indices share a byte at shifts 6, 4, 2 and 0: a row of 1, 2, 3 becomes
	// 0x6C, its unused low bits zero.
	int per = 8 / bits;
	for(int i = 0; i < cx; i += per) {
		int v = 0;
		for(int j = 0; j < per && i + j < cx; j++)
			v |= index[i + j] << (8 - bits - j * bits);
		*t++ = (byte)v;
	}
}

} // namespace

struct PNGEncoder::Data {
	png_structp     png = nullptr;
	png_infop       info = nullptr;
	bool            failed = false;
	int             transparentIndex = -1; // palettes with alpha: the index of clear pixels
	RasterFormat    indices;               // then the lines arrive as RGBA
	Vector<byte>    image;                 // every row, when interlaced
	Vector<byte>    row;
	Vector<byte>    index;
	Size            size;
	int             rowbytes = 0;
	int             line = 0;
	int             passes = 1;
	int             copy = 0;              // bytes of a line in the format

	~Data() {
		if(png)
			png_destroy_write_struct(&png, info ? &info : nullptr);
	}
};

PNGEncoder::PNGEncoder(int bits, int kind, bool interlace) : bits(bits), kind(kind), interlace(interlace) {}

PNGEncoder::~PNGEncoder() {}

int PNGEncoder::GetPaletteCount()
{
	if(bits > 8)
		return 0;
	// A mask at 8 bits leaves 255 colours, as the last index is kept for clear pixels; 1-bit
	// palettes keep both entries.
	return (1 << bits) - (kind != IMAGE_OPAQUE && bits != 1);
}

void PNGEncoder::Start(Size sz)
{
	data.Create();
	Data& d = *data;
	d.size = sz;
	d.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGErrorExit, PNGWarning);
	d.info = d.png ? png_create_info_struct(d.png) : nullptr;
	if(!d.info) {
		GetStream().SetError(-1);
		d.failed = true;
		return;
	}
	Chunks c = {};
	c.width = sz.cx;
	c.height = sz.cy;
	c.interlace = interlace;
	if(bits > 8) {
		if(kind == IMAGE_OPAQUE) {
			format.Set24(0xFF0000, 0xFF00, 0xFF);
			d.rowbytes = (sz.cx * 3 + 3) & ~3;
			c.type = PNG_COLOR_TYPE_RGB;
		}
		else {
			format.SetStraight32(0xFF0000, 0xFF00, 0xFF, 0xFF000000);
			d.rowbytes = sz.cx * 4;
			c.type = PNG_COLOR_TYPE_RGB_ALPHA;
		}
		c.depth = 8;
	}
	else {
		int b = bits == 1 || bits == 2 || bits == 4 ? bits : 8;
		format.Set(b == 1 ? PixelIndexed1 | PixelMsbFirst : b == 2 ? PixelIndexed2 | PixelMsbFirst
		           : b == 4 ? PixelIndexed4 | PixelMsbFirst : PixelIndexed8);
		const RGBA *pal = GetPalette();
		c.plteCount = 1 << b;
		for(int i = 0; i < c.plteCount; i++)
			c.plte[i] = png_color{pal[i].r, pal[i].g, pal[i].b};
		if(GetPaletteCount() < c.plteCount) { // the reserved last index shows clear pixels
			d.transparentIndex = c.plteCount - 1;
			c.plte[d.transparentIndex] = png_color{0, 0, 0};
			// tRNS lists alphas from index 0 upwards, so reaching the last index takes a full
			// table, opaque up to there.
			c.transCount = c.plteCount;
			memset(c.trans, 255, c.transCount);
			c.trans[d.transparentIndex] = 0;
			// Must be saved before format is replaced: WriteLineRaw packs by this one, while
			// callers deliver lines in the other.
			d.indices = format;
			format.SetNative(); // the lines come as pixels, whose alphas pick the clear index
		}
		// Rounded up to whole 32-bit words: 37 pixels of 4 bits need 19 bytes and get 20.
		d.rowbytes = ((b * sz.cx + 31) >> 5) * 4;
		c.type = PNG_COLOR_TYPE_PALETTE;
		c.depth = b;
	}
	Size dots = GetDots();
	// Without a physical size both resolutions stay 0, and pHYs is written with zeros.
	if(sz.cx && sz.cy && dots.cx && dots.cy) {
		// Dots are 600 to the inch, or about 23622 to the metre: 32 pixels over 266 dots give 2842
		// pixels per metre.
		c.xres = RoundToInt(23622.04724409449 / dots.cx * sz.cx);
		c.yres = RoundToInt(23622.04724409449 / dots.cy * sz.cy);
	}
	if(!WriteHeader(d.png, d.info, &GetStream(), c, d.passes)) {
		GetStream().SetError(-1);
		d.failed = true;
		return;
	}
	d.row.SetCount(d.rowbytes);
	if(d.passes > 1)
		d.image.SetCount(d.rowbytes * sz.cy);
	d.line = 0;
	d.copy = (d.transparentIndex >= 0 ? d.indices : format).GetByteCount(sz.cx);
}

void PNGEncoder::WriteLineRaw(const byte *line)
{
	if(data.IsEmpty() || data->failed || data->line >= data->size.cy)
		return;
	Data& d = *data;
	byte *target = d.passes > 1 ? d.image.begin() + d.line * d.rowbytes : d.row.begin();
	png_bytep row = target;
	if(d.passes == 1 && d.transparentIndex < 0)
		row = (png_bytep)line; // libpng copies the row before it filters it
	else if(d.transparentIndex >= 0) {
		const RGBA *px = (const RGBA *)line;
		int cx = d.size.cx;
		d.index.SetCount(cx);
		const PaletteLookup *lookup = GetPaletteLookup();
		// Alpha below 128 counts as clear; without a lookup, the other pixels take index 0.
		for(int i = 0; i < cx; i++)
			d.index[i] = px[i].a < 128 ? (byte)d.transparentIndex : lookup ? lookup->Get(px[i]) : 0;
		if(d.indices.GetBpp() == 8)
			memcpy(target, d.index.begin(), cx);
		else
			PackIndices(target, d.index.begin(), cx, d.indices.GetBpp());
	}
	else
		memcpy(target, line, d.copy);
	bool last = ++d.line == d.size.cy;
	// For an interlaced image this is the first pass, written as the lines come in.
	bool ok = WriteRows(d.png, &row, 1, last && d.passes == 1);
	if(ok && last && d.passes > 1) {
		Vector<png_bytep> rows;
		rows.SetCount(d.size.cy);
		for(int y = 0; y < d.size.cy; y++)
			rows[y] = d.image.begin() + y * d.rowbytes;
		// Starts at 1 because pass 0 is already written; libpng picks the pixels of each pass from
		// the full rows.
		for(int pass = 1; pass < d.passes && ok; pass++)
			ok = WriteRows(d.png, rows.begin(), d.size.cy, pass == d.passes - 1);
	}
	if(!ok) {
		GetStream().SetError(-1);
		d.failed = true;
	}
}

} // namespace Qel
