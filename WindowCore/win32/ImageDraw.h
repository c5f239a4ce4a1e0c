// ImageDraw: a SystemDraw on a 32-bit DIB section whose result is an Image; opacity drawn
// into the alpha target (its red channel) becomes the image's alpha.
#pragma once

namespace Qel {

class ImageDraw : public SystemDraw {
public:
	explicit ImageDraw(Size sz);
	ImageDraw(int cx, int cy);
	~ImageDraw() override;

	// The first call paints the alpha section black (all transparent).
	SystemDraw& AlphaDraw();

	Size  GetSize() const                    { return size; }
	bool  HasAlpha() const                   { return hasAlpha; }
	RGBA *GetColorPixels()                   { return colour.pixels; }
	RGBA *GetAlphaPixels()                   { return hasAlpha ? alpha.pixels : nullptr; }

	// Opaque without alpha drawn; else alpha from the alpha section's red channel.
	Image MakeImage(bool premultiply);
	Image ToImage()                          { return MakeImage(true); }
	Image ToStraightImage()                  { return MakeImage(false); }
	operator Image()                         { return ToImage(); }

private:
	struct Section {
		HDC     dc = nullptr;
		HBITMAP bitmap = nullptr;
		HGDIOBJ prior = nullptr;
		RGBA   *pixels = nullptr;
	};

	Size       size;
	Section    colour;
	Section    alpha;
	SystemDraw alphaTarget;
	bool       hasAlpha = false;

	void Create(Size sz);
	void CreateSection(Section& s);
	void DestroySection(Section& s);
};

} // namespace Qel
