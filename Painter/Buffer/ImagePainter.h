// Painters that own their picture: ImagePainter paints into a buffer of its own (not cleared:
// start with Clear for a defined background) and gives it as an Image; DrawPainter draws its
// picture onto a Draw at (0, 0) when it is destroyed.
#pragma once

namespace Qel {

// A size whose pixels cannot be had (the size of an object in a file may say anything) gives
// an empty painter: it paints nothing, and its picture is the empty image.
struct ImagePainterBuffer__ {
	ImageBuffer ib;
	explicit ImagePainterBuffer__(Size sz) { ib.TryCreate(sz); }
};

class ImagePainter : private ImagePainterBuffer__, public BufferPainter {
public:
	explicit ImagePainter(Size sz, int mode = MODE_ANTIALIASED);
	ImagePainter(int cx, int cy, int mode = MODE_ANTIALIASED) : ImagePainter(Size(cx, cy), mode) {}

	// The picture; the painter's buffer is left empty.
	Image GetResult();
	operator Image() { return GetResult(); }

protected:
	ImageBuffer& Buffer() { return ib; }
};

class DrawPainter : public ImagePainter {
public:
	DrawPainter(Draw& w, Size sz, int mode = MODE_ANTIALIASED) : ImagePainter(sz, mode), w(w) {}
	~DrawPainter() override;

private:
	Draw& w;
};

} // namespace Qel
