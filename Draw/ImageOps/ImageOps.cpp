// Spots and resolution, made images, rectangles, crops, margins and canvases.
#include <Draw/Draw.h>

#include "ImageOpsInternal.h"

namespace Qel {

// Derives images by working on pixels in an ImageBuffer and turning the buffer back into an Image.
// The rectangle copies, overlays and blends all come down to ApplyImageRows, which clips with
// RectCopy, reads the source through ReadableImage and runs a row function; parts, margins and
// canvases are copied the same way into a buffer filled beforehand. Spot and resolution changes go
// through SetInfo instead, which carries the kind across. Auto-cropping chains bounds, crop and
// spot shift. Code that writes into an existing buffer resets the kind afterwards, because the old
// one may no longer describe the pixels.
Image ReadableImage(const Image& img)
{
	if(img.IsEmpty() || img.Begin())
		return img;
	ImageBuffer b(img.GetSize());
	memset(b.Begin(), 0, (size_t)b.GetLength() * sizeof(RGBA));
	b.CopyInfo(img);
	b.SetKind(IMAGE_EMPTY);
	return Image(b);
}

void CreateLike(ImageBuffer& b, const Image& img)
{
	b.Create(img.GetSize());
	b.CopySpots(img);
	b.SetResolution(img.GetResolution());
}

namespace {

// The buffer of an in-place form: the kind survives changes that leave the pixels alone.
template <class F>
void SetInfo(Image& img, F change)
{
	if(img.IsEmpty())
		return;
	// Read before the image goes into the buffer and put back after the change, so an image marked
	// opaque, for one, keeps that mark.
	int kind = img.GetStoredKind();
	ImageBuffer b(img);
	change(b);
	b.SetKind(kind);
	img = b;
}

} // namespace

void SetImageSpots(Image& img, Point hot, Point second)
{
	SetInfo(img, [&](ImageBuffer& b) {
		b.SetHotSpot(hot);
		b.Set2ndSpot(second);
	});
}

Image CopyWithImageSpots(const Image& img, Point hot, Point second)
{
	Image m = img;
	SetImageSpots(m, hot, second);
	return m;
}

Image SetImageSpotsXY(const Image& img, int x1, int y1, int x2, int y2)
{
	return CopyWithImageSpots(img, Point(x1, y1), Point(x2, y2));
}

Image SetImageHotSpot(const Image& img, int x, int y) { return CopyWithImageSpots(img, Point(x, y), img.Get2ndSpot()); }

void SetImageResolution(Image& img, int resolution)
{
	SetInfo(img, [&](ImageBuffer& b) { b.SetResolution(resolution); });
}

Image CopyWithResolution(const Image& img, int resolution)
{
	Image m = img;
	SetImageResolution(m, resolution);
	return m;
}

Image CopyWithResolution(const Image& img, const Image& other)
{
	return CopyWithResolution(img, other.GetResolution());
}

void ClampImageSpots(Image& img)
{
	Size sz = img.GetSize();
	auto clamp = [&](Point p) {
		// The inner max holds the upper bound at 0 for an empty image, since std::clamp needs a
		// low bound not above the high one.
		return Point(std::clamp(p.x, 0, std::max(sz.cx - 1, 0)), std::clamp(p.y, 0, std::max(sz.cy - 1, 0)));
	};
	Point h = clamp(img.GetHotSpot()), s = clamp(img.Get2ndSpot());
	if(h != img.GetHotSpot() || s != img.Get2ndSpot())
		SetImageSpots(img, h, s);
}

// The corners may come in any order: (9, 2) and (4, 7) give the hot spot (4, 2) and the second
// spot (9, 7).
void SetSpotsAsRect(ImageBuffer& b, int x1, int y1, int x2, int y2)
{
	b.SetHotSpot(Point(std::min(x1, x2), std::min(y1, y2)));
	b.Set2ndSpot(Point(std::max(x1, x2), std::max(y1, y2)));
}

Image SolidImageRGBA(Size sz, RGBA value)
{
	if(sz.cx <= 0 || sz.cy <= 0)
		return Image();
	ImageBuffer b(sz);
	FillPixels(b.Begin(), value, b.GetLength());
	// Every pixel holds the same value, so its alpha alone settles the kind; 1 to 254 give
	// IMAGE_ALPHA.
	b.SetKind(value.a == 255 ? IMAGE_OPAQUE : value.a == 0 ? IMAGE_EMPTY : IMAGE_ALPHA);
	return Image(b);
}

Image SolidImage(Size sz, Color c) { return SolidImageRGBA(sz, ColorToRGBA(c)); }

Image SolidImage(int cx, int cy, Color c) { return SolidImage(Size(cx, cy), c); }

Image FadeOutImage(Size sz, Color c)
{
	if(sz.cx <= 0 || sz.cy <= 0)
		return Image();
	ImageBuffer b(sz);
	// Only the first row is computed, the others are copies of it. A width of 4 gives the alphas
	// 0, 63, 127 and 191: the division by the full width keeps the last column below 255.
	RGBA *row = b[0];
	for(int x = 0; x < sz.cx; x++)
		row[x] = ColorAlphaToRGBA(x * 255 / sz.cx, c);
	for(int y = 1; y < sz.cy; y++)
		CopyPixels(b[y], row, sz.cx);
	b.SetKind(IMAGE_ALPHA);
	return Image(b);
}

namespace {

// The source rectangle and target position after clipping to both images: count pixels
// per row, rows rows.
struct RectCopy {
	int sx = 0, sy = 0, tx = 0, ty = 0, count = 0, rows = 0;

	RectCopy(Size target, Point p, Size source, const Rect& r)
	{
		// A negative target position skips that many source pixels. With p.x = -3, r from 2 to 10,
		// a source 8 wide and a target 20 wide, sx is 5, right is 8, tx is 0 and count is 3.
		sx = std::max(r.left - std::min(p.x, 0), 0);
		sy = std::max(r.top - std::min(p.y, 0), 0);
		int right = std::min(std::max(r.right, sx), source.cx);
		int bottom = std::min(std::max(r.bottom, sy), source.cy);
		tx = std::max(p.x, 0);
		ty = std::max(p.y, 0);
		count = std::min(right - sx, target.cx - tx);
		rows = std::min(bottom - sy, target.cy - ty);
		// Both counts are zeroed together, so a caller needs to test only one of them.
		if(count <= 0 || rows <= 0)
			count = rows = 0;
	}
};

void RectRows(ImageBuffer& target, Point p, const Image& source, const Rect& r, ImageRowFunction fn)
{
	ApplyImageRows(target, p, source, r, fn);
}

void RectRowsInPlace(Image& target, Point p, const Image& source, const Rect& r, ImageRowFunction fn)
{
	ImageBuffer b(target);
	RectRows(b, p, source, r, fn);
	target = b;
}

} // namespace

void ApplyImageRows(ImageBuffer& target, Point& p, const Image& source, const Rect& r, ImageRowFunction fn)
{
	target.SetResolution(source.GetResolution());
	RectCopy c(target.GetSize(), p, source.GetSize(), r);
	// p belongs to the caller and is clipped even when no row follows. RectRows passes its own
	// by-value copy, so the rectangle functions leave their callers' points alone.
	p = Point(std::max(p.x, 0), std::max(p.y, 0));
	if(c.rows == 0)
		return;
	Image s = ReadableImage(source);
	for(int i = 0; i < c.rows; i++)
		fn(target[c.ty + i] + c.tx, s[c.sy + i] + c.sx, c.count);
	p.y = c.ty + c.rows;
	target.SetKind(IMAGE_UNKNOWN);
}

void CopyImageRect(ImageBuffer& target, Point p, const Image& source, const Rect& r)
{
	RectRows(target, p, source, r, CopyPixels);
}

void CopyImageRect(Image& target, Point p, const Image& source, const Rect& r)
{
	RectRowsInPlace(target, p, source, r, CopyPixels);
}

void OverImageRect(ImageBuffer& target, Point p, const Image& source, const Rect& r)
{
	RectRows(target, p, source, r, OverPixels);
}

void OverImageRect(Image& target, Point p, const Image& source, const Rect& r)
{
	RectRowsInPlace(target, p, source, r, OverPixels);
}

void BlendImageRectOpaque(ImageBuffer& target, Point p, const Image& source, const Rect& r)
{
	RectRows(target, p, source, r, BlendStraightOpaque);
}

void BlendImageRectOpaque(Image& target, Point p, const Image& source, const Rect& r)
{
	RectRowsInPlace(target, p, source, r, BlendStraightOpaque);
}

void FillImageRect(ImageBuffer& target, const Rect& r, RGBA value)
{
	// The width and height are measured from the clipped corner: r from -2 to 5 fills 5 columns,
	// not 7.
	int l = std::max(r.left, 0), t = std::max(r.top, 0);
	int w = std::min(r.right, target.GetWidth()) - l, h = std::min(r.bottom, target.GetHeight()) - t;
	if(w <= 0 || h <= 0)
		return;
	for(int y = t; y < t + h; y++)
		FillPixels(target[y] + l, value, w);
	target.SetKind(IMAGE_UNKNOWN);
}

void FillImageRect(Image& target, const Rect& r, RGBA value)
{
	ImageBuffer b(target);
	FillImageRect(b, r, value);
	target = b;
}

Image OverImage(const Image& base, const Image& top)
{
	// The in-place overload changes this copy, which is how the result keeps base's spots while
	// base itself stays as it was.
	Image m = base;
	OverImage(m, top);
	return m;
}

void OverImage(Image& base, const Image& top)
{
	if(base.IsEmpty())
		return;
	OverImageRect(base, Point(0, 0), top, Rect(0, 0, top.GetWidth(), top.GetHeight()));
}

Image CopyImagePart(const Image& img, const Rect& r)
{
	Size sz = r.GetSize();
	if(img.IsEmpty() || sz.cx <= 0 || sz.cy <= 0)
		return Image();
	ImageBuffer b(sz);
	// What the source does not cover stays transparent.
	memset(b.Begin(), 0, (size_t)b.GetLength() * sizeof(RGBA));
	CopyImageRect(b, Point(0, 0), img, r);
	b.SetResolution(img.GetResolution());
	return Image(b);
}

Image CropImageRect(const Image& img, const Rect& r)
{
	Size sz = img.GetSize();
	// The full rectangle returns the image itself, spots included; a real crop below carries over
	// only the resolution, so callers that need the spots must set them again.
	if(r == Rect(0, 0, sz.cx, sz.cy))
		return img;
	Rect c(std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, sz.cx), std::min(r.bottom, sz.cy));
	if(c.right <= c.left || c.bottom <= c.top)
		return Image();
	Image s = ReadableImage(img);
	ImageBuffer b(c.GetSize());
	for(int y = c.top; y < c.bottom; y++)
		CopyPixels(b[y - c.top], s[y] + c.left, c.right - c.left);
	b.SetResolution(img.GetResolution());
	return Image(b);
}

Image CropImage(const Image& img, int x, int y, int cx, int cy)
{
	return CropImageRect(img, Rect(x, y, x + cx, y + cy));
}

Image AddImageMargins(const Image& img, int left, int top, int right, int bottom, RGBA fill)
{
	Size sz = img.GetSize();
	// Summed in 64 bits so that large margins cannot overflow before the range check. Margins may
	// be negative and then crop: a width of 10 with left -3 and right 0 gives 7 columns, starting
	// at source column 3.
	int64 cx = (int64)sz.cx + left + right, cy = (int64)sz.cy + top + bottom;
	if(img.IsEmpty() || cx <= 0 || cy <= 0 || cx > INT_MAX || cy > INT_MAX)
		return Image();
	ImageBuffer b((int)cx, (int)cy);
	FillPixels(b.Begin(), fill, b.GetLength());
	CopyImageRect(b, Point(left, top), img, Rect(0, 0, sz.cx, sz.cy));
	b.SetResolution(img.GetResolution());
	return Image(b);
}

Image SetImageCanvas(const Image& img, int cx, int cy)
{
	if(img.IsEmpty() || cx <= 0 || cy <= 0)
		return Image();
	ImageBuffer b(cx, cy);
	memset(b.Begin(), 0, (size_t)b.GetLength() * sizeof(RGBA));
	// The image stays at the top left: a larger canvas leaves transparent pixels to the right and
	// below, a smaller one cuts there.
	CopyImageRect(b, Point(0, 0), img, Rect(0, 0, img.GetWidth(), img.GetHeight()));
	b.SetResolution(img.GetResolution());
	return Image(b);
}

Rect FindImageBounds(const Image& img, RGBA background)
{
	const Rect none(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
	if(img.IsEmpty())
		return none;
	Image s = ReadableImage(img);
	int cx = s.GetWidth(), cy = s.GetHeight();
	auto rowDiffers = [&](int y) {
		const RGBA *p = s[y];
		for(int x = 0; x < cx; x++)
			if(p[x] != background)
				return true;
		return false;
	};
	int top = 0;
	while(top < cy && !rowDiffers(top))
		top++;
	if(top == cy)
		return none;
	int bottom = cy - 1;
	// No lower limit is needed, because row top is known to differ and stops the loop at the
	// latest. The column scans below end for the same reason.
	while(!rowDiffers(bottom))
		bottom--;
	auto columnDiffers = [&](int x) {
		for(int y = top; y <= bottom; y++)
			if(s[y][x] != background)
				return true;
		return false;
	};
	int left = 0;
	while(!columnDiffers(left))
		left++;
	int right = cx - 1;
	while(!columnDiffers(right))
		right--;
	// Right and bottom are exclusive: a single differing pixel at (3, 4) gives (3, 4, 5 - 1, 5).
	return Rect(left, top, right + 1, bottom + 1);
}

void AutoCropImages(Image *images, int count, RGBA background)
{
	if(count <= 0)
		return;
	Rect u = FindImageBounds(images[0], background);
	for(int i = 1; i < count; i++) {
		Rect r = FindImageBounds(images[i], background);
		// An image of pure background has no bounds and must not widen the union; if none has any,
		// u stays Null and every image is cleared below.
		if(r.IsNullInstance())
			continue;
		if(u.IsNullInstance())
			u = r;
		else
			u = Rect(std::min(u.left, r.left), std::min(u.top, r.top), std::max(u.right, r.right),
			         std::max(u.bottom, r.bottom));
	}
	for(int i = 0; i < count; i++) {
		if(u.IsNullInstance()) {
			images[i].Clear();
			continue;
		}
		// Taken before the crop, which can drop them. All images lose the same left and top, so
		// they stay aligned with each other; a hot spot at x = 5 with u.left = 3 moves to 2, and
		// one outside the union can turn negative.
		Point h = images[i].GetHotSpot(), s = images[i].Get2ndSpot();
		images[i] = CropImageRect(images[i], u);
		SetImageSpots(images[i], Point(h.x - u.left, h.y - u.top), Point(s.x - u.left, s.y - u.top));
	}
}

Image AutoCropImage(const Image& img, RGBA background)
{
	Image m = img;
	AutoCropImages(&m, 1, background);
	return m;
}

} // namespace Qel
