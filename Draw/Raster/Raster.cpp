// Raster lines, the base raster, reading regions into images, and the image and memory
// rasters.
#include <Draw/Draw.h>

namespace Qel {

// Takes over the blocks along with the duty to free them. The source keeps its pointers but gives
// up both flags, so a block is deleted once.
Raster::Line::Line(Line&& l) noexcept
    : data(l.data), fmtdata(l.fmtdata), raster(l.raster), free(l.free), fmtfree(l.fmtfree)
{
	l.free = l.fmtfree = false;
}

Raster::Line& Raster::Line::operator=(Line&& l) noexcept
{
	// Moving a line onto itself must do nothing, as Free would delete the blocks whose pointers
	// are then kept.
	if(this != &l) {
		Free();
		data = l.data;
		fmtdata = l.fmtdata;
		raster = l.raster;
		free = l.free;
		fmtfree = l.fmtfree;
		l.free = l.fmtfree = false;
	}
	return *this;
}

// Clears the flags but not the pointers, so a second call is harmless, while data and fmtdata must
// be replaced or dropped afterwards.
void Raster::Line::Free()
{
	if(free)
		delete[] data;
	if(fmtfree)
		delete[] fmtdata;
	free = fmtfree = false;
}

// Runs from GetRGBA while data is null and keeps its result there, so a line is converted once. It
// asks the raster for width, format and palette at that moment, so the raster must outlive an
// unconverted line.
void Raster::Line::ConvertToRGBA() const
{
	const RasterFormat *f = raster ? raster->GetFormat() : nullptr;
	if(!f) {
		// The same block seen as pixels. The flag free stays false, since fmtfree already tells
		// whether the block is owned, and setting both would delete it twice.
		data = (const RGBA *)fmtdata;
		return;
	}
	int cx = raster->GetWidth();
	RGBA *t = new RGBA[cx];
	if(fmtdata)
		f->Read(t, fmtdata, cx, raster->GetPalette());
	else
		FillPixels(t, RGBA{0, 0, 0, 0}, cx);
	data = t;
	free = true;
}

// The defaults describe a raster of one page, without a palette, whose lines are native RGBA; a
// derived class overrides what differs.
void Raster::SeekPage(int page) {}
int  Raster::GetCurrentPage() { return 0; }
int  Raster::GetPageCount() { return 1; }
int  Raster::PageQueryA(int page) { return 0; }
int  Raster::PageQueryB(int page) { return 0; }
Rect Raster::GetPageRect(int page) { Size sz = GetSize(); return Rect(0, 0, sz.cx, sz.cy); }
int  Raster::PageQueryC(int page) { return 0; }
bool Raster::Open() { return true; }
bool Raster::IsError() { return false; }
int  Raster::GetPaletteCount() { return 0; }
const RGBA *Raster::GetPalette() { return nullptr; }
const RasterFormat *Raster::GetFormat() { return nullptr; }
Raster::~Raster() {}

Raster::Info Raster::GetInfo()
{
	Info f;
	f.bpp = 32;
	// Native lines may hold any alpha, so the opaque default of Info would not do.
	f.kind = IMAGE_ALPHA;
	return f;
}

Image ReadRasterRegion(Raster& raster, int x, int y, int cx, int cy, ProgressCallback progress)
{
	Size sz = raster.GetSize();
	x = std::clamp(x, 0, sz.cx);
	y = std::clamp(y, 0, sz.cy);
	// Summed in 64 bits, as x + cx may pass the range of int. With a raster 100 wide, x = 90 and
	// cx = 20 give min(100, 110) - 90 = 10.
	int w = std::min((int64)sz.cx, (int64)x + std::max(cx, 0)) - x;
	int h = std::min((int64)sz.cy, (int64)y + std::max(cy, 0)) - y;
	// Pixels that a decoder's data claim, beyond what an image may hold or what can be had,
	// are refused as damaged data are.
	ImageBuffer b;
	if((int64)w * h > MAX_IMAGE_PIXELS || !b.TryCreate(w, h))
		return Image();
	const RasterFormat *f = raster.GetFormat();
	int bpp = f ? f->GetBpp() : 0;
	for(int i = 0; i < h; i++) {
		if(progress && progress(i, h))
			return Image();
		Raster::Line line = raster.GetLine(y + i);
		const byte *raw = line.GetRawData();
		// Converting from the middle of a line needs the first pixel to start on a byte. At 24
		// bits x = 10 starts at byte 30, but at 4 bits x = 3 lies inside a byte, so the whole line
		// is converted and the part copied. A line that already has its pixels is copied too.
		if(f && raw && !line.HasRGBA() && (x == 0 || bpp % 8 == 0)) // straight into the row
			f->Read(b[i], raw + x * bpp / 8, w, raster.GetPalette());
		else if(const RGBA *s = line.GetRGBA())
			CopyPixels(b[i], s + x, w);
		else
			FillPixels(b[i], RGBA{0, 0, 0, 0}, w);
	}
	Raster::Info info = raster.GetInfo();
	b.SetHotSpot(Point(info.hotspot.x - x, info.hotspot.y - y));
	// The physical size shrinks with the cut: half the width of a raster 600 dots wide has 300.
	// The test keeps an empty raster from dividing by zero.
	if(sz.cx && sz.cy)
		b.SetDots(Size(IntMulDiv(info.dots.cx, w, sz.cx), IntMulDiv(info.dots.cy, h, sz.cy)));
	b.SetKind(info.kind);
	// Asked after the lines, since a decoder may meet the damage while it delivers them.
	if(raster.IsError())
		return Image();
	// Turned last, so x, y, cx and cy count in the raster's stored orientation.
	return OrientImage(Image(b), info.orientation);
}

Image ReadRasterImage(Raster& raster, ProgressCallback progress)
{
	Size sz = raster.GetSize();
	return ReadRasterRegion(raster, 0, 0, sz.cx, sz.cy, progress);
}

Size ImageRaster::GetSize()
{
	return img.Begin() ? img.GetSize() : Size(); // dropped pixels read as no image
}

Raster::Info ImageRaster::GetInfo()
{
	Info f;
	f.bpp = 32;
	f.dots = img.GetDots();
	f.hotspot = img.GetHotSpot();
	f.kind = img.GetKindScan();
	return f;
}

// The line borrows the pixels of img and must not be used after them.
Raster::Line ImageRaster::GetLine(int line)
{
	if(img.Begin() && line >= 0 && line < img.GetHeight())
		return Line(img[line], false);
	// Pixels dropped since the size was read (or a line outside): a transparent line.
	RGBA *t = new RGBA[std::max(img.GetWidth(), 1)]();
	return Line(t, true);
}

// Takes a full copy of lines, palette and info, so the source is not needed afterwards. Lines
// without data become zeros.
void MemoryRaster::Load(Raster& source)
{
	info = source.GetInfo();
	size = source.GetSize();
	const RasterFormat *f = source.GetFormat();
	if(f)
		format = *f;
	else
		format.SetNative();
	// A format of indices needs every entry its indices can reach, whatever the source
	// counts (the PNG raster counts none).
	int n = source.GetPaletteCount();
	// Indices are not checked when lines are converted, so a 4-bit format gets 16 entries even if
	// the source counts 10.
	if(f && !format.IsNative())
		n = std::max(n, format.GetKind() == PixelIndexed8Alpha ? 256 : format.GetPaletteCount());
	const RGBA *pal = source.GetPalette();
	palette.Clear();
	if(n > 0) {
		palette.SetCount(n);
		if(pal)
			memcpy(palette.begin(), pal, n * sizeof(RGBA));
		else
			FillPixels(palette.begin(), RGBA{0, 0, 0, 0}, n);
	}
	bool native = format.IsNative();
	int bytes = native ? size.cx * 4 : format.GetByteCount(size.cx);
	lines.Clear();
	lines.SetCount(size.cy);
	for(int i = 0; i < size.cy; i++) {
		RawBuffer<byte>& b = lines[i];
		b.Alloc(bytes);
		Line l = source.GetLine(i);
		const void *s = native ? (const void *)l.GetRGBA() : (const void *)l.GetRawData();
		if(s)
			memcpy(b, s, bytes);
		else
			memset(b, 0, bytes);
	}
}

// At 24 bits a row of 10 pixels is 240 bits, rounded up to 8 units of 32 bits, or 32 bytes. Native
// rows are multiples of 4 bytes already.
int MemoryRaster::GetLength()
{
	return size.cy * (format.IsNative() ? size.cx * 4 : ((size.cx * info.bpp + 31) >> 5) * 4);
}

// Both forms borrow the stored row, so the line must not outlive this raster or a new Load. The
// index is not checked and must lie within the height.
Raster::Line MemoryRaster::GetLine(int line)
{
	if(format.IsNative())
		return Line((const RGBA *)lines[line].Get(), false);
	return Line(lines[line].Get(), this, false);
}

} // namespace Qel
