// Images: the immutable, shared picture of premultiplied RGBA pixels, and ImageBuffer, its
// writable form. A buffer takes an image's pixels without a copy when nobody else holds them,
// and an image takes a buffer's pixels always without a copy.
#pragma once

namespace Qel {

class Image;

// Pixels row after row from the top; dots are the physical size in 1/600 inch.
class ImageDraw;

// The most pixels of an image decoded from a file or a packed image string: 512 MB of them, a
// quarter of what a 32-bit process can address. Compressed data can claim far more than they
// hold (16000 x 16000 pixels, 1 GB, fit in a 31 KB PNG); the decoders refuse larger images as
// damaged data, and smaller ones whose pixels the heap cannot give.
const int64 MAX_IMAGE_PIXELS = (int64)1 << 27;

class ImageBuffer : NoCopy {
public:
	ImageBuffer() = default;
	ImageBuffer(int cx, int cy)              { Create(cx, cy); }
	explicit ImageBuffer(Size sz)            { Create(sz.cx, sz.cy); }
	ImageBuffer(Image& img)                  { TakeImage(img); } // img becomes empty
	ImageBuffer(Image&& img)                 { TakeImage(img); }
	explicit ImageBuffer(ImageDraw& w);      // the target's image (the window core's)
	ImageBuffer(ImageBuffer&& b) noexcept;
	~ImageBuffer()                           { Free(); }

	ImageBuffer& operator=(Image& img);
	ImageBuffer& operator=(Image&& img)      { return *this = img; }
	ImageBuffer& operator=(ImageBuffer&& b);

	// Frees the old pixels; the new ones are not initialised. Kind 0, no spots and dots,
	// resolution none.
	void Create(int cx, int cy);
	void Create(Size sz)                     { Create(sz.cx, sz.cy); }
	// As Create, for sizes from outside data: false, leaving an empty buffer, when the pixels
	// cannot be had from the heap.
	bool TryCreate(int cx, int cy);
	bool TryCreate(Size sz)                  { return TryCreate(sz.cx, sz.cy); }
	void CopyFrom(const ImageBuffer& b);     // a deep copy, kind 0

	int   GetWidth() const                   { return width; }
	int   GetHeight() const                  { return height; }
	Size  GetSize() const                    { return Size(width, height); }
	int   GetLength() const                  { return width * height; }
	bool  IsEmpty() const                    { return width == 0 || height == 0; }

	RGBA       *Begin()                      { return pixels; }
	const RGBA *Begin() const                { return pixels; }
	RGBA       *End()                        { return pixels + GetLength(); }
	RGBA       *operator[](int y)            { return pixels + y * width; }
	const RGBA *operator[](int y) const      { return pixels + y * width; }

	int   GetKind() const                    { return kind; }
	void  SetKind(int k)                     { kind = k; }
	Point GetHotSpot() const                 { return hotSpot; }
	void  SetHotSpot(Point p)                { hotSpot = p; }
	Point Get2ndSpot() const                 { return spot2; }
	void  Set2ndSpot(Point p)                { spot2 = p; }
	Size  GetDots() const                    { return dots; }
	void  SetDots(Size sz)                   { dots = sz; }
	int   GetResolution() const              { return (signed char)resolution; }
	void  SetResolution(int r)               { resolution = (byte)r; }

	void  SetDPI(Size dpi);                  // dots from dots per inch
	Size  GetDPI() const;                    // 0 on an axis without dots

	void  ResetInfo();                       // no spots and dots, resolution none
	void  CopyInfo(const ImageBuffer& b);    // spots, dots and resolution
	void  CopyInfo(const Image& img);
	void  CopySpots(const Image& img);

	int   ScanKind() const;                  // IMAGE_ALPHA or IMAGE_OPAQUE, not stored
	void  Premultiply();                     // in place; the kind stays
	void  Unmultiply();

private:
	int   kind = IMAGE_UNKNOWN;
	int   width = 0;
	int   height = 0;
	RGBA *pixels = nullptr;
	Point hotSpot;
	Point spot2;
	Size  dots;
	byte  resolution = 255;

	void Free();
	void TakeImage(Image& img);
	void MoveFrom(ImageBuffer& b);

	friend class Image;
	friend struct ImageData;
};

// The shared block behind an image.
struct ImageData {
	int         refcount = 1;  // changed atomically
	int64       serial;        // unique in the process
	dword       auxData[2] = {}; // kept by the window core
	dword       systemData = 0;
	ImageBuffer buffer;
	byte        paintOnly = false; // set by the image cache, which may drop the pixels

	int GetKind(); // scanned once, then stored
	void DropPixels() { buffer.Free(); } // the image cache's paint-only images
};

enum ImageResolution { IMAGE_RESOLUTION_STANDARD = 0, IMAGE_RESOLUTION_UHD = 1, IMAGE_RESOLUTION_NONE = -1 };

enum { IMAGE_V = 150 };

class Image;
template <> struct ValueTypeOf<Image> { enum { number = IMAGE_V, tag = 0 }; };

class Image : public Moveable<Image> {
public:
	Image() = default;
	// A Null Value gives the empty image; a Value of another type raises ValueTypeError.
	Image(const Value& v);
	operator Value() const;
	Image(const Image& img);
	Image(Image&& img) noexcept : data(img.data) { img.data = nullptr; }
	Image(ImageBuffer& b)                    { Set(b); }
	Image(ImageBuffer&& b)                   { Set(b); }
	Image(Image (*make)())                   { *this = make(); }
	~Image()                                 { Release(); }

	Image& operator=(const Image& img);
	Image& operator=(Image&& img) noexcept;
	Image& operator=(ImageBuffer& b)         { AssignBuffer(b); return *this; }
	Image& operator=(ImageBuffer&& b)        { AssignBuffer(b); return *this; }
	void   AssignBuffer(ImageBuffer& b);
	void   Clear()                           { Release(); data = nullptr; }

	bool  IsEmpty() const                    { return !data; }
	Size  GetSize() const                    { return data ? data->buffer.GetSize() : Size(0, 0); }
	int   GetWidth() const                   { return data ? data->buffer.width : 0; }
	int   GetHeight() const                  { return data ? data->buffer.height : 0; }
	int   GetLength() const                  { return data ? data->buffer.GetLength() : 0; }
	// Null for the empty image, and for an image whose pixels the image cache dropped.
	const RGBA *Begin() const                { return data ? data->buffer.pixels : nullptr; }
	const RGBA *operator[](int y) const      { return Begin() + y * GetWidth(); }

	Point GetHotSpot() const                 { return data ? data->buffer.hotSpot : Point(); }
	Point Get2ndSpot() const                 { return data ? data->buffer.spot2 : Point(); }
	Size  GetDots() const                    { return data ? data->buffer.dots : Size(); }
	int   GetResolution() const              { return data ? data->buffer.GetResolution() : -1; }
	int   GetStoredKind() const              { return data ? data->buffer.kind : IMAGE_ALPHA; }
	int   GetKindScan() const                { return data ? data->GetKind() : IMAGE_EMPTY; }
	Size  GetDPI() const;                    // 0 on an axis without dots
	int64 GetSerialId() const                { return data ? data->serial : 0; }

	void  SetAuxData(dword a, dword b);      // nothing on the empty image
	dword GetAuxData(int i) const            { return data ? data->auxData[i] : 0; }

	bool  IsSame(const Image& img) const;    // equal content; the kind is not compared
	bool  operator==(const Image& img) const { return IsSame(img); }
	bool  operator!=(const Image& img) const { return !IsSame(img); }
	dword HashPixels() const;
	String DebugText() const;                // "Image (cx, cy)"

	Image Premultiplied() const;
	Image Unmultiplied() const;

	void  Serialize(Stream& s);

	// Internal: the shared block, for the image cache and the window core's image copies.
	ImageData *GetImageData__() const       { return data; }

private:
	ImageData *data = nullptr;

	void Set(ImageBuffer& b);
	void Release();

	friend class ImageBuffer;
};

// The operations of the Image value kind.
bool   ValueRepIsNull(const Image& img);
dword  ValueRepHash(const Image& img);
String ValueRepAsString(const Image& img);
void   ValueRepXmlize(Image& img, XmlMapper& m);   // the binary form as "data"
void   ValueRepJsonize(Image& img, JsonMapper& m);

// The picture with alpha rebuilt from its renderings over white and over black.
Image AlphaFromTwoBackgrounds(const Image& overWhite, const Image& overBlack);

// Packed image strings: a 13-byte header, then zlib data of 3 (opaque) or 4 bytes a pixel.
String StoreImageAsString(const Image& img);
Image  LoadImageFromString(const String& data); // the empty image when not valid
Size   ImageStringSize(const String& data);
Size   ImageStringDots(const String& data);

} // namespace Qel
