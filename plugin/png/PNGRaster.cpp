// The PNG decoder: libpng reads the header and hands out rows, stripped to 8 bits and in
// blue-green-red order; grey and palette images become 8-bit or smaller indices into a
// palette of their own. libpng reports errors by a long jump, so every call into it sits in
// a small function of plain locals that sets the trap.
#include "PNG.h"

#include "PNGInternal.h"

namespace Qel {

namespace {

// Exactly the bytes asked for, or the libpng error.
void PNGReadCallback(png_structp png, png_bytep data, size_t length)
{
	Stream *s = (Stream *)png_get_io_ptr(png);
	if(s->Get(data, (int64)length) != (int64)length)
		png_error(png, "Error reading input file!");
}

bool CreateReader(png_structp& png, png_infop& info, Stream *s)
{
	png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PNGErrorExit, PNGWarning);
	if(!png)
		return false;
	if(setjmp(png_jmpbuf(png)))
		return false;
	info = png_create_info_struct(png);
	if(!info)
		return false;
	png_set_read_fn(png, s, PNGReadCallback);
	png_read_info(png, info);
	return true;
}

struct Header {
	png_uint_32 width, height;
	int         depth, type, interlace;
	bool        key;       // a tRNS colour key of a grey or RGB image
	png_uint_32 xres, yres;
	int         unit;
	bool        phys;
	png_bytep   trans;     // tRNS alphas of a palette image
	int         transCount;
	png_colorp  plte;
	int         plteCount;
	size_t      rowbytes;
};

bool ReadHeader(png_structp png, png_infop info, Header& h)
{
	if(setjmp(png_jmpbuf(png)))
		return false;
	memset(&h, 0, sizeof(h));
	png_get_IHDR(png, info, &h.width, &h.height, &h.depth, &h.type, &h.interlace, nullptr, nullptr);
	h.phys = png_get_valid(png, info, PNG_INFO_pHYs) && png_get_pHYs(png, info, &h.xres, &h.yres, &h.unit);
	png_color_16p colour = nullptr;
	bool trns = png_get_tRNS(png, info, &h.trans, &h.transCount, &colour) & PNG_INFO_tRNS;
	if(h.type == PNG_COLOR_TYPE_PALETTE) {
		if(!trns)
			h.trans = nullptr;
		if(!png_get_PLTE(png, info, &h.plte, &h.plteCount))
			h.plteCount = 0;
	}
	else {
		h.key = trns && (h.type == PNG_COLOR_TYPE_GRAY || h.type == PNG_COLOR_TYPE_RGB);
		h.trans = nullptr;
	}
	h.rowbytes = png_get_rowbytes(png, info);
	return true;
}

// The transformations, the same on every (re)start; then the row bytes they give.
bool Transform(png_structp png, png_infop info, const Header& h, size_t& rowbytes)
{
	if(setjmp(png_jmpbuf(png)))
		return false;
	if(h.depth > 8)
		png_set_strip_16(png);
	if(h.type & PNG_COLOR_MASK_COLOR && h.type != PNG_COLOR_TYPE_PALETTE)
		png_set_bgr(png);
	if(h.key)
		png_set_tRNS_to_alpha(png);
	if(h.interlace != PNG_INTERLACE_NONE)
		png_set_interlace_handling(png);
	png_read_update_info(png, info);
	rowbytes = png_get_rowbytes(png, info);
	return true;
}

bool ReadRows(png_structp png, png_bytep row, int count)
{
	if(setjmp(png_jmpbuf(png)))
		return false;
	for(int i = 0; i < count; i++)
		png_read_row(png, row, nullptr);
	return true;
}

bool ReadImage(png_structp png, png_bytepp rows)
{
	if(setjmp(png_jmpbuf(png)))
		return false;
	png_read_image(png, rows);
	return true;
}

// The bytes of compressed pixel data that the file's IDAT chunks hold, counted until there
// are `enough`. The chunks are walked from the signature at `start` by their lengths; the
// stream is left where it was.
int64 IdatBytes(Stream& s, int64 start, int64 enough)
{
	int64 pos = s.GetPos(), size = s.GetSize(), total = 0;
	bool seen = false;
	for(int64 at = start + 8; total < enough && at + 8 <= size;) {
		byte head[8];
		s.Seek(at);
		if(s.Get(head, 8) != 8)
			break;
		int64 length = (dword)head[0] << 24 | head[1] << 16 | head[2] << 8 | head[3];
		bool idat = memcmp(head + 4, "IDAT", 4) == 0;
		if(!idat && (seen || memcmp(head + 4, "IEND", 4) == 0))
			break; // the IDAT chunks follow each other
		if(idat)
			total += std::min(length, size - at - 8);
		seen |= idat;
		at += length + 12;
	}
	s.Seek(pos);
	return total;
}

LazyMutex registrationLock;
bool      registered;

} // namespace

struct PNGRaster::Data {
	png_structp    png = nullptr;
	png_infop      info = nullptr;
	Raster::Info   rinfo;
	Size           size;
	RasterFormat   format;
	RGBA           palette[256] = {};
	int            depth = 0;
	size_t         rowbytes = 0;
	RawBuffer<byte> image;     // every row of an interlaced image
	Vector<byte *> rows;
	bool           interlaced = false;
	bool           imageRead = false;
	Header         header;
	int            line = 0;   // the next row libpng delivers
	int64          start = 0;

	void Destroy() {
		if(png)
			png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
		png = nullptr;
		info = nullptr;
	}
	~Data() { Destroy(); }
};

PNGRaster::PNGRaster() {}
PNGRaster::~PNGRaster() {}

bool PNGRaster::StartDecoder()
{
	Data& d = *data;
	d.Destroy();
	return CreateReader(d.png, d.info, &GetStream());
}

bool PNGRaster::Open()
{
	data.Create();
	Data& d = *data;
	d.start = GetStream().GetPos();
	Header& h = d.header;
	if(!StartDecoder() || !ReadHeader(d.png, d.info, h) || h.width == 0 || h.height == 0 ||
	   !Transform(d.png, d.info, h, d.rowbytes)) {
		data.Clear();
		return false;
	}
	d.rowbytes = std::max(d.rowbytes, h.rowbytes);
	d.interlaced = h.interlace != PNG_INTERLACE_NONE;
	// Beyond 31 bits the pixels could not become an image, nor the rows one buffer.
	if((uint64)h.width * h.height * 4 > INT_MAX || (uint64)d.rowbytes * h.height > INT_MAX) {
		data.Clear();
		return false;
	}
	// Deflate makes at most 1032 bytes of each byte it reads: pixels that need more than that
	// of the compressed data present are not in the file, and no image is made for them.
	static const int channels[7] = {1, 0, 3, 1, 2, 0, 4};
	uint64 pixelBytes = ((uint64)h.width * h.height * channels[h.type & 7] * h.depth + 7) / 8;
	if(IdatBytes(GetStream(), d.start, (int64)((pixelBytes + 1031) / 1032)) * 1032 < (int64)pixelBytes) {
		data.Clear();
		return false;
	}
	d.size = Size(h.width, h.height);
	Info& f = d.rinfo;
	f.bpp = h.depth;
	f.colors = h.depth < 8 ? 1 << h.depth : 0;
	f.kind = IMAGE_OPAQUE;
	if(h.phys && h.unit == PNG_RESOLUTION_METER && h.xres && h.yres)
		f.dots = Size(RoundToInt(23622.04724409449 / h.xres * h.width), RoundToInt(23622.04724409449 / h.yres * h.height));
	int depth = std::min(h.depth, 8);
	if(h.type == PNG_COLOR_TYPE_RGB || h.type == PNG_COLOR_TYPE_RGB_ALPHA)
		depth = h.type == PNG_COLOR_TYPE_RGB_ALPHA || h.key ? 32 : 24;
	if(h.type == PNG_COLOR_TYPE_GRAY && h.key)
		depth = 16; // grey and alpha after the key became alpha
	if(h.type == PNG_COLOR_TYPE_GRAY_ALPHA)
		depth = 16;
	if(h.type & PNG_COLOR_MASK_ALPHA || h.key)
		f.kind = IMAGE_ALPHA;
	d.depth = depth;
	if(h.type == PNG_COLOR_TYPE_PALETTE) {
		int n = std::min(1 << std::min(h.depth, 8), h.plteCount);
		for(int i = 0; i < n; i++)
			d.palette[i] = RGBA{h.plte[i].blue, h.plte[i].green, h.plte[i].red,
			                    h.trans && i < h.transCount ? h.trans[i] : (png_byte)255};
		PremultiplyPixels(d.palette, d.palette, n);
		if(h.trans)
			f.kind = IMAGE_ALPHA;
	}
	else if(!(h.type & PNG_COLOR_MASK_COLOR)) {
		int n = depth == 16 || h.depth >= 8 ? 256 : 1 << h.depth;
		for(int i = 0; i < n; i++) {
			byte g = (byte)(i * 255 / (n - 1));
			d.palette[i] = RGBA{g, g, g, 255};
		}
	}
	switch(depth) {
	case 1:  d.format.Set(PixelIndexed1 | PixelMsbFirst); break;
	case 2:  d.format.Set(PixelIndexed2 | PixelMsbFirst); break;
	case 4:  d.format.Set(PixelIndexed4 | PixelMsbFirst); break;
	case 8:  d.format.Set(PixelIndexed8); break;
	case 16: d.format.Set(PixelIndexed8Alpha); break;
	case 24: d.format.Set24(0xFF0000, 0xFF00, 0xFF); break;
	default: d.format.SetNativeStraight(); break;
	}
	d.line = 0;
	d.imageRead = false;
	return true;
}

Size PNGRaster::GetSize()
{
	return data.IsEmpty() ? Size() : data->size;
}

Raster::Info PNGRaster::GetInfo()
{
	return data.IsEmpty() ? Info() : data->rinfo;
}

const RGBA *PNGRaster::GetPalette()
{
	return data.IsEmpty() ? nullptr : data->palette;
}

const RasterFormat *PNGRaster::GetFormat()
{
	return data.IsEmpty() ? nullptr : &data->format;
}

void PNGRaster::Restart()
{
	Data& d = *data;
	GetStream().Seek(d.start);
	size_t rowbytes;
	if(!StartDecoder() || !Transform(d.png, d.info, d.header, rowbytes))
		SetError();
	d.line = 0;
}

Raster::Line PNGRaster::GetLine(int i)
{
	if(data.IsEmpty() || i < 0 || i >= data->size.cy)
		return Line();
	Data& d = *data;
	// A row that libpng could not deliver reads as zeros, and the raster is in error, so
	// that the loaders give the empty image rather than rows of undefined content.
	if(d.interlaced) {
		if(!d.imageRead) {
			d.imageRead = true;
			// Rows the heap cannot hold are an error as damaged ones are (a file of a few MB
			// may claim more than 2 GB of them).
			uint64 bytes = (uint64)d.rowbytes * d.size.cy;
			int n = (int)bytes;
			if(bytes <= INT_MAX && d.image.TryAlloc(n)) {
				memset(d.image, 0, n);
				d.rows.SetCount(d.size.cy);
				for(int y = 0; y < d.size.cy; y++)
					d.rows[y] = d.image + y * d.rowbytes;
				if(IsError() || !ReadImage(d.png, d.rows.begin())) {
					memset(d.image, 0, n);
					SetError();
				}
			}
			else
				SetError();
		}
		if(!d.image)
			return Line(new byte[d.rowbytes](), this, true);
		return Line(d.rows[i], this, false);
	}
	byte *row = new byte[d.rowbytes];
	if(i < d.line)
		Restart();
	if(IsError() || !ReadRows(d.png, row, i - d.line + 1)) {
		memset(row, 0, d.rowbytes);
		SetError();
	}
	d.line = i + 1;
	return Line(row, this, true);
}

void RegisterPNGRaster()
{
	Mutex::Lock __(registrationLock);
	if(!registered) {
		StreamRaster::AddFormat<PNGRaster>();
		registered = true;
	}
}

} // namespace Qel
