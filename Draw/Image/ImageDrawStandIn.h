// Stand-in behind the final name of the drawing target over a memory bitmap until the
// window core gives it its GDI surface: the colour bitmap and the optional alpha bitmap (its
// red byte is the alpha), and the image made of them.
#pragma once

namespace Qel {

class ImageDraw : NoCopy {
public:
	ImageDraw() = default;
	ImageDraw(int cx, int cy, bool alpha = false) { Create(cx, cy, alpha); }
	explicit ImageDraw(Size sz, bool alpha = false) { Create(sz.cx, sz.cy, alpha); }

	void Create(int cx, int cy, bool alpha = false);

	Size  GetSize() const                   { return Size(width, height); }
	RGBA *GetColorPixels()                  { return colour.Begin(); }
	bool  HasAlpha() const                  { return hasAlpha; }
	RGBA *GetAlphaPixels()                  { return hasAlpha ? alpha.Begin() : nullptr; }

	// With an alpha bitmap the result has kind IMAGE_ALPHA (premultiplied when asked),
	// without one it is opaque.
	Image MakeImage(bool premultiply);
	Image ToImage()                         { return MakeImage(true); }

private:
	int         width = 0;
	int         height = 0;
	ImageBuffer colour;
	ImageBuffer alpha;
	bool        hasAlpha = false;
};

} // namespace Qel
