// The BMP decoder.
#include "BMP.h"

namespace Qel {

namespace {

bool ReadExactly(Stream& s, void *data, int n)
{
	return s.Get(data, n) == n; // not GetAll: a stream that throws on load errors stays quiet
}

// Skips n bytes that the stream holds. Never past its end: a memory stream would grow to
// reach a size read from the file.
bool Skip(Stream& s, int64 n)
{
	if(n > s.GetSize() - s.GetPos())
		return false;
	s.Seek(s.GetPos() + n);
	return true;
}

bool IsByteMask(dword m)
{
	return m == 0xFF || m == 0xFF00 || m == 0xFF0000 || m == 0xFF000000;
}

LazyMutex registrationLock;
bool      registered;

} // namespace

bool ReadBMPHeader(Stream& s, BMPHeader& h, bool fileHeader)
{
	if(!s.IsOpen())
		return false;
	if(fileHeader) {
		byte file[14];
		if(!ReadExactly(s, file, 14) || file[0] != 'B' || file[1] != 'M')
			return false;
	}
	memset(&h, 0, sizeof(h));
	if(!ReadExactly(s, &h, 40) || h.size < 40)
		return false;
	int bits = h.bitCount;
	if(bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
		return false;
	// Only the compressions that the rows below decode: anything else (JPEG or PNG inside,
	// RLE of the wrong depth) would read as rows of noise.
	bool rle = (bits == 8 && h.compression == 1) || (bits == 4 && h.compression == 2);
	if(bits == 16 || bits == 32 ? h.compression != 0 && h.compression != 3 : h.compression != 0 && !rle)
		return false;
	// Sizes beyond what an image holds are refused, so that no row arithmetic wraps.
	if(h.width <= 0 || h.height == 0 || h.height == INT_MIN || (int64)h.width * abs(h.height) * 4 > INT_MAX)
		return false;
	if(h.sizeImage == 0) {
		if(h.compression != 0)
			return false;
		uint64 n = (((uint64)bits * h.width + 31) >> 5) * 4 * abs(h.height);
		if(n > 0xFFFFFFFF)
			return false;
		h.sizeImage = (dword)n;
	}
	if(!Skip(s, (int64)h.size - 40))
		return false;
	if(bits <= 8) {
		if(h.clrUsed > 256) // more than the colour-table area holds
			return false;
		int n = h.clrUsed ? h.clrUsed : 1 << bits;
		if(!ReadExactly(s, h.palette, 4 * n))
			return false;
	}
	if((bits == 16 || bits == 32) && h.compression == 3 && !ReadExactly(s, h.palette, 12))
		return false;
	if(bits >= 16 && !Skip(s, 4 * (int64)h.clrUsed))
		return false;
	return !s.IsError();
}

BMPRaster::~BMPRaster() {}

bool BMPRaster::Open()
{
	size = Size(0, 0);
	decoded.Clear();
	fields = false;
	BMPHeader h;
	if(!GetStream().IsOpen() || !ReadBMPHeader(GetStream(), h, fileHeader)) {
		SetError();
		return false;
	}
	dword masks[3];
	memcpy(masks, h.palette, 12);
	switch(h.bitCount) {
	case 1:  format.Set(PixelIndexed1 | PixelMsbFirst); break;
	case 4:  format.Set(PixelIndexed4 | PixelMsbFirst); break;
	case 8:  format.Set(PixelIndexed8); break;
	case 16:
		if(h.compression == 3)
			format.SetMasks16(masks[0], masks[1], masks[2]);
		else
			format.SetMasks16(0x7C00, 0x03E0, 0x001F);
		break;
	case 24: format.Set24(0xFF0000, 0xFF00, 0xFF); break;
	default:
		if(h.compression == 3 && !(IsByteMask(masks[0]) && IsByteMask(masks[1]) && IsByteMask(masks[2]))) {
			// Fields of other widths and places (10-10-10, 0xFF0): converted here, each
			// field's top bits to the channel's top bits as with 16-bit fields.
			fields = true;
			for(int i = 0; i < 3; i++) {
				mask[i] = masks[i];
				shift[i] = masks[i] ? 31 - __builtin_clz(masks[i]) - 7 : 0;
			}
			format.SetNative();
		}
		else if(h.compression == 3)
			format.Set32(masks[0], masks[1], masks[2], 0);
		else
			format.Set32(0xFF0000, 0xFF00, 0xFF, 0);
		break;
	}
	palette.Clear();
	if(h.bitCount <= 8) {
		int n = 1 << h.bitCount;
		palette.Alloc(n);
		for(int i = 0; i < n; i++) // entries the file did not give are zero: opaque black
			palette[i] = RGBA{h.palette[i].b, h.palette[i].g, h.palette[i].r, 255};
	}
	size = Size(h.width, abs(h.height));
	info = Info();
	info.bpp = h.bitCount;
	info.colors = format.GetColorCount();
	info.kind = IMAGE_OPAQUE;
	if(h.xPelsPerMeter > 0 && h.yPelsPerMeter > 0)
		info.dots = Size(RoundToInt(size.cx * 23622.047244094487 / h.xPelsPerMeter),
		                 RoundToInt(size.cy * 23622.047244094487 / h.yPelsPerMeter));
	topDown = h.height < 0;
	rowBytes = (format.GetByteCount(size.cx) + 3) & ~3;
	firstRow = GetStream().GetPos();
	bool rle = (h.bitCount == 4 && h.compression == 2) || (h.bitCount == 8 && h.compression == 1);
	// Rows the data cannot hold are refused before the loader makes an image of their size.
	if(!rle && (int64)rowBytes * size.cy > GetStream().GetSize() - firstRow) {
		size = Size(0, 0);
		SetError();
		return false;
	}
	// Run-length data may skip pixels, but a small file that claims a large image is not one:
	// past 2^20 pixels each needs its share of the data, at 256 pixels a byte (a run gives at
	// most 255 for two).
	if(rle && (int64)size.cx * size.cy > (1 << 20) + 256 * (GetStream().GetSize() - firstRow)) {
		size = Size(0, 0);
		SetError();
		return false;
	}
	if(rle) {
		if(!DecodeRle(h)) {
			size = Size(0, 0);
			SetError();
			return false;
		}
	}
	return true;
}

// Runs of one index and absolute runs, with end-of-line, end-of-bitmap and delta escapes.
// Pixels the data never writes stay clear.
bool BMPRaster::DecodeRle(const BMPHeader& h)
{
	Stream& s = GetStream();
	bool four = h.bitCount == 4;
	int cx = size.cx, cy = size.cy;
	// Run-length data claim pixels much as compressed data do: more than an image may hold,
	// or than can be had, is refused.
	ImageBuffer b;
	if((int64)cx * cy > MAX_IMAGE_PIXELS || !b.TryCreate(cx, cy))
		return false;
	FillPixels(b.Begin(), RGBA{0, 0, 0, 0}, b.GetLength());
	int x = 0, y = 0;
	auto row = [&] { return b[topDown ? y : cy - 1 - y]; };
	const RGBA *pal = palette;
	for(;;) {
		int c = s.Get();
		if(c < 0)
			break;
		if(s.IsEof())
			return false;
		if(c > 0) {
			int v = s.Get();
			if(v < 0)
				return false;
			int n = std::min(c, cx - x);
			RGBA *t = row() + x;
			for(int i = 0; i < n; i++)
				t[i] = four ? pal[i & 1 ? v & 15 : v >> 4] : pal[v];
			x += std::max(n, 0);
			continue;
		}
		int e = s.Get();
		if(e < 0)
			break;
		if(e == 0) {
			if(y + 1 == cy)
				break;
			y++;
			x = 0;
		}
		else if(e == 1) {
			break;
		}
		else if(e == 2) {
			int dx = s.Get(), dy = s.Get();
			if(dx < 0 || dy < 0)
				return false;
			x += dx;
			y += dy;
			if(x >= cx || y >= cy)
				return false;
		}
		else if(!four) {
			RGBA *t = row();
			for(int i = 0; i < e; i++) {
				int v = s.Get();
				if(v < 0 || x >= cx)
					return false;
				t[x++] = pal[v];
			}
			if(e & 1)
				s.Get();
		}
		else {
			if(x + e > cx)
				return false;
			RGBA *t = row();
			int bytes = (e + 1) / 2;
			for(int i = 0; i < bytes; i++) {
				int v = s.Get();
				if(v < 0)
					return false;
				t[x + 2 * i] = pal[v >> 4];
				if(2 * i + 1 < e)
					t[x + 2 * i + 1] = pal[v & 15];
			}
			if(bytes & 1)
				s.Get();
			x += e;
		}
	}
	// Pixels left clear make the image not opaque: the kind says so.
	info.kind = b.ScanKind();
	decoded.Create(Image(b));
	return true;
}

int BMPRaster::GetPaletteCount()
{
	return decoded.IsEmpty() ? format.GetPaletteCount() : 0;
}

const RGBA *BMPRaster::GetPalette()
{
	return GetPaletteCount() ? palette.Get() : nullptr;
}

Raster::Line BMPRaster::GetLine(int i)
{
	if(!decoded.IsEmpty())
		return decoded->GetLine(i);
	byte *row = new byte[rowBytes];
	Stream& s = GetStream();
	if(IsError() || i < 0 || i >= size.cy)
		memset(row, 0, rowBytes);
	else {
		s.Seek(firstRow + (int64)(topDown ? i : size.cy - 1 - i) * rowBytes);
		if(!ReadExactly(s, row, rowBytes)) {
			SetError();
			memset(row, 0, rowBytes);
		}
	}
	if(!fields)
		return Line(row, this, true);
	RGBA *px = new RGBA[size.cx];
	auto channel = [&](dword v, int i) {
		dword f = v & mask[i];
		return (byte)(shift[i] >= 0 ? f >> shift[i] : f << -shift[i]);
	};
	for(int x = 0; x < size.cx; x++) {
		dword v;
		memcpy(&v, row + 4 * x, 4);
		px[x] = RGBA{channel(v, 2), channel(v, 1), channel(v, 0), 255};
	}
	delete[] row;
	return Line(px, true);
}

void RegisterBMPRaster()
{
	Mutex::Lock __(registrationLock);
	if(!registered) {
		StreamRaster::AddFormat<BMPRaster>();
		registered = true;
	}
}

} // namespace Qel
