// The standard rescaler: a rectangle of any raster turned into lines of another size, one
// line at a time. Reduction averages covered pixels by their coverage (four samples per axis
// for strong reductions), enlargement interpolates two neighbours through a fixed curve.
// Weights of one axis sum to 256; all arithmetic is integer.
#pragma once

namespace Qel {

// One axis: per destination pixel its first source tap (relative to the previous entry's,
// in units of the step) and, below 4 taps, the taps' weights.
struct RescaleMap {
	int n = 0;      // destination pixels
	int taps = 0;   // 1..4
	int size = 0;   // ints per entry: taps + 1, or 1 with four samples
	int step = 0;   // between the four samples
	int start = 0;  // the first destination pixel, after clipping
	Vector<int> entry;

	bool IsEmpty() const { return n == 0; }
};

// Destination d0..d1 clipped to c0..c1, from source s0..s1 clipped to e0..e1; g the step of
// the source offsets, h the full weight.
void BuildRescaleMap(RescaleMap& map, int d0, int d1, int c0, int c1, int s0, int s1, int e0, int e1, int g, int h);

// 1024 entries rising from 0 to 255, steeper than a line near both ends.
const byte *RescaleCurve();

class Rescaler : NoCopy {
public:
	Rescaler() = default;
	~Rescaler();

	bool Create(Size dest, Raster& src, const Rect& srcRect);
	// Only the clip (inside 0, 0, dest) of the destination: lines of the clip's width from
	// its top row, the same pixels the whole destination has there.
	bool Create(Size dest, Raster& src, const Rect& srcRect, const Rect& clip);
	bool IsReady() const                     { return ready; }
	// The next destination line; zeros once every line is out, or when not ready.
	void GetLine(RGBA *t);

private:
	struct CachedLine {
		int          row = -1;
		Raster::Line line;
	};

	Raster          *src = nullptr;
	Size             srcSize;
	Size             dest;
	Rect             clip;
	RescaleMap       hmap;
	RescaleMap       vmap;
	void           (*rowFn)(int *t, const RGBA *s, const RescaleMap& m) = nullptr;
	RawBuffer<int>   buffer;            // vertical taps x destination width x 4 channels
	int              lineIndex = 0;     // next destination line
	int              ventry = 0;        // next vertical entry
	int              row = 0;           // the current entry's first source row
	int              first = 0;         // buffered rows first .. first + count - 1
	int              count = 0;
	bool             ready = false;
	CachedLine       cache[4];
	int              replace = 0;

	const RGBA *GetSourceLine(int row);
	int        *BufferLine(int slot)     { return buffer + slot * hmap.n * 4; }
	void        ProcessRow(int q, int slot);
};

// Starts the encoder for the destination size and writes every rescaled line; false when the
// progress callback cancelled.
bool  RescaleRaster(RasterEncoder& target, Size dest, Raster& src, const Rect& srcRect,
                    ProgressCallback progress = ProgressCallback());
// The image itself when nothing changes; spots (0, 0) and resolution none otherwise; the
// empty image for a size with a side below 1.
Image RescaleImage(const Image& img, Size dest, const Rect& srcRect);
Image RescaleImageWhole(const Image& img, Size dest);
Image RescaleImageWhole(const Image& img, int cx, int cy);

} // namespace Qel
