// The back buffer of flicker-free painting, the pixel blits from RGBA arrays to a device
// context, and a DIB surface through which software code edits a rectangle of a device.
#pragma once

namespace Qel {

class BackDraw : public SystemDraw {
public:
	BackDraw() = default;
	~BackDraw() override;

	void Create(SystemDraw& target, int cx, int cy);
	void Put(SystemDraw& target, int x, int y);
	void Destroy();

	// The target the buffer is copied to and where its top-left lands there: the visibility
	// test asks that target.
	void SetPaintingDraw(Draw& target, Point off) { painting = &target; paintingOffset = off; }

	bool DoIsVisible(const Rect& r) const override;

private:
	HGDIOBJ prior = nullptr;
	HBITMAP bitmap = nullptr;
	Size    size;
	Draw   *painting = nullptr;
	Point   paintingOffset;
};

// A 40-byte top-down 32-bit header in a block with room for 256 colours (not filled).
class BitmapInfo : NoCopy {
public:
	BitmapInfo(int cx, int cy);

	BITMAPINFO *Get()                             { return (BITMAPINFO *)block; }
	operator BITMAPINFO *()                       { return Get(); }

private:
	alignas(4) byte block[sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD)];
};

// Pixel blits: the source is sourceSize pixels, of which the part at sourceOffset with dest's
// size lands on dest. The caller's pixels go to GDI as they are.
void SetSurface(HDC hdc, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset);
void SetSurface(HDC hdc, int x, int y, int cx, int cy, const RGBA *pixels);
void SetSurface(SystemDraw& w, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset);
void SetSurface(SystemDraw& w, int x, int y, int cx, int cy, const RGBA *pixels);
// Any target: the blit on a pixel SystemDraw of the NT family, else an image drawn there.
void SetSurface(Draw& w, const Rect& dest, const RGBA *pixels, Size sourceSize, Point sourceOffset);
void SetSurface(Draw& w, int x, int y, int cx, int cy, const RGBA *pixels);

// A rectangle of a device as 32-bit top-down pixels, written back on destruction.
class DibSurface : NoCopy {
public:
	DibSurface(SystemDraw& target, int x, int y, int cx, int cy);
	DibSurface(SystemDraw& target, const Rect& r);
	~DibSurface();

	RGBA *GetPixels()                              { return pixels; }
	RGBA *operator[](int row)                      { return pixels + row * cx; }
	Size  GetSize() const                          { return Size(cx, cy); }

private:
	int     x, y, cx, cy;
	RGBA   *pixels = nullptr;
	HDC     target;
	HDC     dc;
	HBITMAP section;
	HGDIOBJ prior;

	void Create();
};

} // namespace Qel
