// Raster encoders: line conversion, palettes, saving rasters and images, ImageEncoder.
#include <Draw/Draw.h>

namespace Qel {

RasterEncoder::~RasterEncoder() {}

int RasterEncoder::GetPaletteCount()
{
	return 0;
}

void RasterEncoder::Create(Size sz)
{
	size = sz;
	ownLine.Alloc(std::max(sz.cx, 0));
	line = ownLine;
	Start(sz);
	formatLine.Clear();
	lineBytes = format.GetByteCount(sz.cx);
}

void RasterEncoder::Create(Size sz, const RGBA *pal)
{
	SetPalette(pal);
	Create(sz);
}

void RasterEncoder::Create(Size sz, Raster& paletteSource)
{
	SetPalette(paletteSource);
	Create(sz);
}

void RasterEncoder::SetLine(RGBA *l)
{
	line = l;
	ownLine.Clear();
}

void RasterEncoder::WriteLine(const RGBA *pixels)
{
	if(format.IsNative()) {
		WriteLineRaw((const byte *)pixels);
		return;
	}
	if(!formatLine)
		formatLine.Alloc(lineBytes);
	format.Write(formatLine, pixels, size.cx, lookup.IsEmpty() ? nullptr : &*lookup);
	WriteLineRaw(formatLine);
}

RGBA *RasterEncoder::GetPaletteBuffer()
{
	if(!palette)
		palette.Alloc(256);
	return palette;
}

RGBA *RasterEncoder::GetPalette()
{
	if(!palette) {
		RGBA *p = GetPaletteBuffer();
		int n = std::min(GetPaletteCount(), 256);
		for(int i = 0; i < n; i++) {
			byte v = (byte)(256 - i);
			p[i] = RGBA{v, v, v, v};
		}
	}
	return palette;
}

void RasterEncoder::SetPalette(const RGBA *pal)
{
	int n = std::min(GetPaletteCount(), 256);
	if(n == 0)
		return;
	RGBA *p = GetPaletteBuffer();
	memcpy(p, pal, n * sizeof(RGBA));
	lookup.Create();
	CreatePaletteLookup(p, n, *lookup);
}

void RasterEncoder::SetPalette(Raster& raster)
{
	int n = std::min(GetPaletteCount(), 256);
	if(n == 0)
		return;
	// Entries the median cut does not reach keep the ramp rather than heap contents.
	RGBA *p = GetPalette();
	if(raster.GetPaletteCount() == n && raster.GetPalette())
		memcpy(p, raster.GetPalette(), n * sizeof(RGBA));
	else
		CreatePalette(raster, p, n);
	lookup.Create();
	CreatePaletteLookup(p, n, *lookup);
}

void StreamRasterEncoder::Save(Stream& s, Raster& raster)
{
	Size sz = raster.GetSize();
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	SetStream(s);
	Raster::Info info = raster.GetInfo();
	SetDots(info.dots);
	SetHotSpot(info.hotspot);
	Create(sz, raster);
	// Indices into the raster's own palette, in the layout the encoder writes, go as they are:
	// the round trip through pixels and the lookup would give the same colours.
	const RasterFormat *f = raster.GetFormat();
	bool same = f && f->kind == format.kind && f->GetPaletteCount() && raster.GetPaletteCount() == GetPaletteCount() &&
	            raster.GetPalette() && memcmp(raster.GetPalette(), GetPalette(), GetPaletteCount() * sizeof(RGBA)) == 0;
	for(int i = 0; i < sz.cy; i++) {
		Raster::Line l = raster.GetLine(i);
		if(same && l.GetRawData() && !l.HasRGBA())
			WriteLineRaw(l.GetRawData());
		else
			WriteLine(l.GetRGBA());
	}
}

bool StreamRasterEncoder::SaveFile(const char *path, Raster& raster)
{
	FileOut out(path);
	if(!out.IsOpen())
		return false;
	Save(out, raster);
	out.Close();
	return !out.IsError();
}

String StreamRasterEncoder::SaveString(Raster& raster)
{
	StringStream out;
	Save(out, raster);
	return out.GetResult();
}

void StreamRasterEncoder::Save(Stream& s, const Image& img)
{
	ImageRaster r(img);
	Save(s, r);
}

bool StreamRasterEncoder::SaveFile(const char *path, const Image& img)
{
	ImageRaster r(img);
	return SaveFile(path, r);
}

String StreamRasterEncoder::SaveImageString(const Image& img)
{
	ImageRaster r(img);
	return SaveString(r);
}

// A size whose pixels cannot be had gives the empty image; the lines written meanwhile go
// into the encoder's own line.
void ImageEncoder::Start(Size sz)
{
	buffer.TryCreate(sz);
	row = 0;
	if(buffer.GetHeight() > 0)
		SetLine(buffer[0]);
}

void ImageEncoder::WriteLineRaw(const byte *line)
{
	if(row >= buffer.GetHeight())
		return;
	if((const RGBA *)line != buffer[row])
		CopyPixels(buffer[row], (const RGBA *)line, buffer.GetWidth());
	if(++row < buffer.GetHeight())
		SetLine(buffer[row]);
}

} // namespace Qel
