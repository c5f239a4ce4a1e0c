// Rasters: sources of image lines, either premultiplied RGBA or in a RasterFormat of their
// own converted on demand; rasters over images, in memory and over streams; the registry
// of stream decoders through which images whose type is not named are loaded.
#pragma once

namespace Qel {

// (lines done, lines total); true asks the operation to stop. An empty one is not called.
typedef Function<bool (int, int)> ProgressCallback;

class Raster : NoCopy {
public:
	struct Info {
		int   bpp = 24;          // as the source stores it
		int   colors = 16777216; // distinct colours the source can hold
		Size  dots;              // physical size in 1/600 inch; 0 when not given
		Point hotspot;
		int   kind = IMAGE_OPAQUE;
		int   orientation = 0;   // 1..7 select the transforms of OrientImage
	};

	// One line: its pixels, or its data in the raster's format, converted when the pixels
	// are first asked for. Blocks it owns are freed with it.
	class Line : NoCopy {
	public:
		Line() = default;
		Line(const RGBA *pixels, bool owned) : data(pixels), free(owned) {}
		Line(const byte *formatData, Raster *raster, bool owned)
		    : fmtdata(formatData), raster(raster), fmtfree(owned) {}
		Line(Line&& l) noexcept;
		Line& operator=(Line&& l) noexcept;
		~Line()                              { Free(); }

		const RGBA *GetRGBA() const          { if(!data) ConvertToRGBA(); return data; }
		const byte *GetRawData() const       { return fmtdata; }
		bool        HasRGBA() const          { return data; } // converted, or native
		operator const RGBA *() const        { return GetRGBA(); }

	private:
		mutable const RGBA *data = nullptr;
		const byte         *fmtdata = nullptr;
		Raster             *raster = nullptr;
		mutable bool        free = false;
		bool                fmtfree = false;

		void ConvertToRGBA() const;
		void Free();
	};

	virtual void  SeekPage(int page);
	virtual int   GetCurrentPage();
	virtual int   GetPageCount();
	virtual int   PageQueryA(int page);
	virtual int   PageQueryB(int page);
	virtual Rect  GetPageRect(int page);
	virtual int   PageQueryC(int page);
	virtual bool  Open();
	virtual Size  GetSize() = 0;
	virtual Info  GetInfo();
	virtual Line  GetLine(int line) = 0;
	virtual bool  IsError();
	virtual int   GetPaletteCount();
	virtual const RGBA *GetPalette();
	virtual const RasterFormat *GetFormat(); // null: the lines are native RGBA
	virtual ~Raster();

	int  GetWidth()                          { return GetSize().cx; }
	int  GetHeight()                         { return GetSize().cy; }
	Line operator[](int line)                { return GetLine(line); }

protected:
	Raster() = default;
};

// Reads a rectangle of the raster (clipped to it) into an image: empty when the raster
// reports an error or the progress callback cancels.
Image ReadRasterRegion(Raster& raster, int x, int y, int cx, int cy, ProgressCallback progress = ProgressCallback());
Image ReadRasterImage(Raster& raster, ProgressCallback progress = ProgressCallback());

class ImageRaster : public Raster {
public:
	ImageRaster(const Image& img) : img(img) {}

	Size GetSize() override;
	Info GetInfo() override;
	Line GetLine(int line) override;

private:
	Image img;
};

// A copy of any raster in memory, in the raster's own format.
class MemoryRaster : public Raster {
public:
	MemoryRaster() = default;
	MemoryRaster(Raster& source)             { Load(source); }

	void Load(Raster& source);
	int  GetLength();                        // bytes of the lines, rows padded to 4 bytes

	Size GetSize() override                  { return size; }
	Info GetInfo() override                  { return info; }
	Line GetLine(int line) override;
	int  GetPaletteCount() override          { return palette.GetCount(); }
	const RGBA *GetPalette() override        { return palette.IsEmpty() ? nullptr : palette.begin(); }
	const RasterFormat *GetFormat() override { return &format; }

private:
	RasterFormat      format;
	Info              info;
	Size              size;
	Vector<RawBuffer<byte>> lines;
	Vector<RGBA>      palette;
};

// A decoder over a stream (not owned), in error until an Open succeeds.
class StreamRaster : public Raster {
public:
	typedef StreamRaster *(*Factory)();

	bool   IsError() override;

	Stream& GetStream()                      { return *stream; }
	bool   OpenStream(Stream& s);
	void   SetError()                        { error = true; }

	// Reads with this raster's own decoder; the empty image on any failure.
	Image  Load(Stream& s, ProgressCallback progress = ProgressCallback());
	Image  LoadFile(const char *path, ProgressCallback progress = ProgressCallback());
	Image  LoadString(const String& data, ProgressCallback progress = ProgressCallback());

	static void AddFormat(Factory factory);
	template <class T>
	static void AddFormat()                  { AddFormat([]() -> StreamRaster * { return new T; }); }

protected:
	StreamRaster() = default;

private:
	Stream *stream = nullptr;
	bool    error = true;

	friend StreamRaster *CreateStreamRaster(Stream& s);
};

// The first registered decoder whose Open accepts the stream (owned by the caller), or null
// with the stream back where it was and its error cleared.
StreamRaster *CreateStreamRaster(Stream& s);

Image LoadImageStream(Stream& s, ProgressCallback progress = ProgressCallback());
Image LoadImageFile(const char *path, ProgressCallback progress = ProgressCallback());
Image LoadImageString(const String& data, ProgressCallback progress = ProgressCallback());

} // namespace Qel
