// Images and image buffers: sharing, taking pixels over, the kind scan, equality, hashing
// and premultiplying.
#include <Draw/Draw.h>

#include <stdio.h>

namespace Qel {

namespace {

// Moves pixels between writable buffers, which own them alone, and images, which share a counted
// block. An image made from a buffer takes its pixels into a new block with a fresh serial number
// and leaves the buffer empty. The way back takes the pixels out of the block when the image was
// its sole owner and copies them otherwise. The kind stays unknown until it is set or a scan of
// the alphas stores it in the block. A block may have a size but no pixels, so the code that reads
// pixels tests the pointer too.
int64 NextImageSerial()
{
	static int64 serial; // the first block gets 1; the empty image counts as 0
	return __atomic_add_fetch(&serial, 1, __ATOMIC_RELAXED);
}

RGBA *AllocPixels(int cx, int cy)
{
	int64 n = (int64)cx * cy * sizeof(RGBA);
	if(n > INT_MAX)
		PanicAndEnd("Image is too big!");
	return (RGBA *)MemAllocate((size_t)n);
}

} // namespace

ImageBuffer::ImageBuffer(ImageBuffer&& b) noexcept
{
	MoveFrom(b);
}

ImageBuffer& ImageBuffer::operator=(Image& img)
{
	TakeImage(img);
	return *this;
}

ImageBuffer& ImageBuffer::operator=(ImageBuffer&& b)
{
	// Without this test a self-move would free the pixels before taking them.
	if(this != &b) {
		Free();
		MoveFrom(b);
	}
	return *this;
}

// Does not free the pixels this buffer holds, so callers free them first or start from a new
// buffer. The source must lose its pointer, or both destructors would release the same block.
void ImageBuffer::MoveFrom(ImageBuffer& b)
{
	kind = b.kind;
	width = b.width;
	height = b.height;
	pixels = b.pixels;
	CopyInfo(b);
	b.pixels = nullptr;
	b.width = b.height = 0;
	b.kind = IMAGE_UNKNOWN;
	b.ResetInfo();
}

// Width and height stay as they were. ImageData::DropPixels relies on this: the image keeps its
// size while Begin() gives null.
void ImageBuffer::Free()
{
	MemRelease(pixels);
	pixels = nullptr;
}

void ImageBuffer::Create(int cx, int cy)
{
	ASSERT(cx >= 0 && cy >= 0);
	Free();
	width = cx;
	height = cy;
	pixels = AllocPixels(cx, cy);
	kind = IMAGE_UNKNOWN;
	ResetInfo();
}

bool ImageBuffer::TryCreate(int cx, int cy)
{
	Create(0, 0); // the old pixels go first; and this is what a failure leaves
	int64 n = (int64)cx * cy * sizeof(RGBA);
	// The signs are tested apart from n, because two negative sizes have a positive product.
	RGBA *p = cx >= 0 && cy >= 0 && n <= INT_MAX ? (RGBA *)MemTryAllocate((size_t)n) : nullptr;
	if(!p)
		return false;
	// Releases what Create(0, 0) put in pixels before the pointer is replaced.
	Free();
	width = cx;
	height = cy;
	pixels = p;
	return true;
}

void ImageBuffer::CopyFrom(const ImageBuffer& b)
{
	Create(b.width, b.height);
	if(b.pixels)
		memcpy(pixels, b.pixels, (size_t)GetLength() * sizeof(RGBA));
	CopyInfo(b);
}

void ImageBuffer::ResetInfo()
{
	hotSpot = spot2 = Point();
	dots = Size();
	resolution = 255;
}

void ImageBuffer::CopyInfo(const ImageBuffer& b)
{
	hotSpot = b.hotSpot;
	spot2 = b.spot2;
	dots = b.dots;
	resolution = b.resolution;
}

void ImageBuffer::CopyInfo(const Image& img)
{
	if(img.data)
		CopyInfo(img.data->buffer);
	else
		ResetInfo();
}

void ImageBuffer::CopySpots(const Image& img)
{
	hotSpot = img.GetHotSpot();
	spot2 = img.Get2ndSpot();
}

// Needs the final width and height, and Create clears the dots, so call it after Create. A width
// of 300 at 96 dpi gives 300 * 600 / 96 = 1875 dots, and GetDPI turns that back into 96.
void ImageBuffer::SetDPI(Size dpi)
{
	dots = Size((int)(width * 600.0 / dpi.cx), (int)(height * 600.0 / dpi.cy));
}

Size ImageBuffer::GetDPI() const
{
	return Size(dots.cx ? (int)(width * 600.0 / dots.cx) : 0, dots.cy ? (int)(height * 600.0 / dots.cy) : 0);
}

namespace {

// IMAGE_ALPHA when some alpha is not 255: four alphas a step, then the rest one by one.
int ScanAlphaKind(const RGBA *s, int n)
{
	if(!s)
		return IMAGE_ALPHA;
	const RGBA *e = s + n;
	// The AND of four bytes is 255 only when all four are; a single 254 makes it 254.
	for(; e - s >= 4; s += 4)
		if((s[0].a & s[1].a & s[2].a & s[3].a) != 255)
			return IMAGE_ALPHA;
	for(; s < e; s++)
		if(s->a != 255)
			return IMAGE_ALPHA;
	return IMAGE_OPAQUE;
}

} // namespace

int ImageBuffer::ScanKind() const
{
	return ScanAlphaKind(pixels, GetLength());
}

// Goes by the stored kind, not by a scan: a buffer marked opaque is skipped, as alpha 255 would
// change nothing, while one of unknown kind is converted.
void ImageBuffer::Premultiply()
{
	if(kind != IMAGE_EMPTY && kind != IMAGE_OPAQUE && pixels)
		PremultiplyPixels(pixels, pixels, GetLength());
}

void ImageBuffer::Unmultiply()
{
	if(kind != IMAGE_EMPTY && kind != IMAGE_OPAQUE && pixels)
		UnmultiplyPixels(pixels, pixels, GetLength());
}

void ImageBuffer::TakeImage(Image& img)
{
	// The reference held by img passes to d here and is given back by drop at the end.
	ImageData *d = img.data;
	img.data = nullptr;
	Free();
	if(!d) {
		width = height = 0;
		pixels = AllocPixels(0, 0);
		kind = IMAGE_UNKNOWN;
		ResetInfo();
		return;
	}
	const ImageBuffer& b = d->buffer;
	width = b.width;
	height = b.height;
	CopyInfo(b);
	// The buffer is writable, so a kind found earlier may stop being true.
	kind = IMAGE_UNKNOWN;
	// The acquire load pairs with the decrement in Release, so former owners on other threads have
	// finished with the pixels before they become writable.
	if(__atomic_load_n(&d->refcount, __ATOMIC_ACQUIRE) == 1 && b.pixels) {
		pixels = b.pixels; // the sole owner hands its block over
		d->buffer.pixels = nullptr;
	}
	else {
		pixels = AllocPixels(width, height);
		if(b.pixels)
			memcpy(pixels, b.pixels, (size_t)GetLength() * sizeof(RGBA));
		else // pixels dropped by the image cache: nothing to show
			memset(pixels, 0, (size_t)GetLength() * sizeof(RGBA));
	}
	// Adopts the reference without counting it; its destructor deletes the block if it was the
	// last. Pixels handed over above survive, because the block's pointer is already null.
	Image drop;
	drop.data = d;
}

int ImageData::GetKind()
{
	int k = buffer.kind;
	if(k == IMAGE_UNKNOWN) {
		k = ScanAlphaKind(buffer.pixels, buffer.GetLength());
		buffer.kind = k; // every thread stores the same value
	}
	return k;
}

Image::Image(const Image& img) : data(img.data)
{
	if(data)
		__atomic_add_fetch(&data->refcount, 1, __ATOMIC_RELAXED);
}

Image& Image::operator=(const Image& img)
{
	ImageData *d = img.data;
	// Counting the new block before releasing the old one keeps it alive when both are the same,
	// as in a self-assignment.
	if(d)
		__atomic_add_fetch(&d->refcount, 1, __ATOMIC_RELAXED);
	Release();
	data = d;
	return *this;
}

Image& Image::operator=(Image&& img) noexcept
{
	if(this != &img) {
		Release();
		data = img.data;
		img.data = nullptr;
	}
	return *this;
}

// Leaves data pointing at the block it gave up, so a caller that lives on must overwrite data at
// once.
void Image::Release()
{
	if(data && __atomic_sub_fetch(&data->refcount, 1, __ATOMIC_ACQ_REL) == 0)
		delete data; // its buffer frees the pixels
}

// Overwrites data without releasing it, so it is for constructors and for use after Release. A
// buffer without area gives the empty image and is itself left unchanged.
void Image::Set(ImageBuffer& b)
{
	if(b.width == 0 || b.height == 0) {
		data = nullptr;
		return;
	}
	data = new ImageData;
	data->serial = NextImageSerial();
	data->buffer.MoveFrom(b);
}

void Image::AssignBuffer(ImageBuffer& b)
{
	Release();
	Set(b);
}

Size Image::GetDPI() const
{
	return data ? data->buffer.GetDPI() : Size();
}

void Image::SetAuxData(dword a, dword b)
{
	if(data) {
		data->auxData[0] = a;
		data->auxData[1] = b;
	}
}

bool Image::IsSame(const Image& img) const
{
	// Equal serials mean the same block, or two empty images, and spare the pixel comparison.
	if(GetSerialId() == img.GetSerialId())
		return true;
	if(!data || !img.data)
		return false;
	const ImageBuffer &a = data->buffer, &b = img.data->buffer;
	if(a.GetSize() != b.GetSize() || a.hotSpot != b.hotSpot || a.spot2 != b.spot2 || a.dots != b.dots ||
	   a.resolution != b.resolution)
		return false;
	if(!a.pixels || !b.pixels)
		return a.pixels == b.pixels;
	return memcmp(a.pixels, b.pixels, (size_t)a.GetLength() * sizeof(RGBA)) == 0;
}

// Only the pixels are hashed. Equal images get equal hashes, but so do images that differ only in
// spots, dots or shape.
dword Image::HashPixels() const
{
	const RGBA *p = Begin();
	return HashMemory(p, p ? GetLength() * (int)sizeof(RGBA) : 0);
}

String Image::DebugText() const
{
	char h[64];
	Size sz = GetSize();
	return String(h, snprintf(h, sizeof(h), "Image (%d, %d)", sz.cx, sz.cy));
}

namespace {

// Returns the image itself, sharing its block, when there is nothing to convert. Otherwise op
// writes into a new buffer, since other images may share the source, and its result becomes the
// kind.
Image ApplyPixelOp(const Image& img, int (*op)(RGBA *, const RGBA *, int))
{
	int kind = img.GetKindScan();
	if(img.IsEmpty() || kind == IMAGE_EMPTY || kind == IMAGE_OPAQUE || !img.Begin())
		return img;
	ImageBuffer b(img.GetSize());
	b.SetKind(op(b.Begin(), img.Begin(), img.GetLength()));
	b.CopyInfo(img);
	return Image(b);
}

} // namespace

Image Image::Premultiplied() const
{
	return ApplyPixelOp(*this, PremultiplyPixels);
}

Image Image::Unmultiplied() const
{
	return ApplyPixelOp(*this, UnmultiplyPixels);
}

Image AlphaFromTwoBackgrounds(const Image& w, const Image& b)
{
	Size sz = w.GetSize();
	if(w.IsEmpty() || !w.Begin() || !b.Begin() || b.GetWidth() < sz.cx || b.GetHeight() < sz.cy)
		return Image();
	ImageBuffer r(sz);
	for(int y = 0; y < sz.cy; y++) {
		const RGBA *pw = w[y], *pb = b[y];
		RGBA *t = r[y];
		for(int x = 0; x < sz.cx; x++) {
			// Over black a channel is c * a / 255, and over white it is 255 - a more, so the
			// difference gives a. Red 100 over black and 200 over white give 100 - 200 + 255 =
			// 155, and the straight red is 100 * 255 / 155 = 164.
			int a = std::min(pb[x].r - pw[x].r + 255, 255);
			if(a <= 0)
				t[x] = RGBA{0, 0, 0, 0};
			else
				t[x] = RGBA{(byte)std::min(pb[x].b * 255 / a, 255), (byte)std::min(pb[x].g * 255 / a, 255),
				            (byte)std::min(pb[x].r * 255 / a, 255), (byte)a};
		}
	}
	r.Premultiply();
	return Image(r);
}

} // namespace Qel
