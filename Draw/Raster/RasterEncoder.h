// Raster encoders: started for a size, fed premultiplied RGBA lines that they convert into
// their own format; encoders into streams (files), and ImageEncoder, which builds an Image.
#pragma once

namespace Qel {

class RasterEncoder : NoCopy {
public:
	virtual int  GetPaletteCount();          // 0: no palette
	virtual void Start(Size sz) = 0;
	virtual void WriteLineRaw(const byte *line) = 0; // a line in the encoder's format
	virtual ~RasterEncoder();

	void Create(Size sz);
	void Create(int cx, int cy)              { Create(Size(cx, cy)); }
	void Create(Size sz, const RGBA *palette);
	void Create(int cx, int cy, const RGBA *palette) { Create(Size(cx, cy), palette); }
	void Create(Size sz, Raster& paletteSource);
	void Create(int cx, int cy, Raster& paletteSource) { Create(Size(cx, cy), paletteSource); }

	// The line that WriteLine() writes: the encoder's own, or one the caller lends.
	RGBA *GetLine()                          { return line; }
	operator RGBA *()                        { return line; }
	void  SetLine(RGBA *line);
	void  WriteLine()                        { WriteLine(line); }
	void  WriteLine(const RGBA *pixels);

	// The palette storage; the first form fills it with a grey ramp when it is made.
	RGBA *GetPalette();
	RGBA *GetPaletteBuffer();
	void  SetPalette(const RGBA *palette);
	void  SetPalette(Raster& raster);        // its palette, or a median cut of its pixels

	const RasterFormat& GetFormat() const    { return format; }
	Size  GetSize() const                    { return size; }
	int   GetWidth() const                   { return size.cx; }
	int   GetHeight() const                  { return size.cy; }
	Size  GetDots() const                    { return dots; }
	void  SetDots(Size sz)                   { dots = sz; }
	Point GetHotSpot() const                 { return hotspot; }
	void  SetHotSpot(Point p)                { hotspot = p; }

protected:
	RasterEncoder()                          { format.SetNative(); }

	// Null until a palette was set.
	const PaletteLookup *GetPaletteLookup() const { return lookup.IsEmpty() ? nullptr : &*lookup; }

	RasterFormat format;

private:
	Size                size;
	Size                dots;
	Point               hotspot;
	RGBA               *line = nullptr;
	RawBuffer<byte>     formatLine;
	int                 lineBytes = 0;
	RawBuffer<RGBA>     ownLine;
	RawBuffer<RGBA>     palette;
	One<PaletteLookup>  lookup;
};

class StreamRasterEncoder : public RasterEncoder {
public:
	Stream& GetStream()                      { return *stream; }
	void    SetStream(Stream& s)             { stream = &s; }

	void    Save(Stream& s, Raster& raster);
	bool    SaveFile(const char *path, Raster& raster);
	String  SaveString(Raster& raster);
	void    Save(Stream& s, const Image& img);
	bool    SaveFile(const char *path, const Image& img);
	String  SaveImageString(const Image& img);

private:
	Stream *stream = nullptr;
};

// Writes straight into the rows of an image buffer.
class ImageEncoder : public RasterEncoder {
public:
	void  Start(Size sz) override;
	void  WriteLineRaw(const byte *line) override;

	Image GetImage()                         { return Image(buffer); }
	operator Image()                         { return GetImage(); }

private:
	int         row = 0;
	ImageBuffer buffer;
};

} // namespace Qel
