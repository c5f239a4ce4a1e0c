// The fillers that turn a row's coverage into pixels (premultiplied RGBA): a solid colour,
// colours from a span source, sub-pixel anti-aliasing, and the builder of clip lines; and the
// filters for clips and masks and for painting without anti-aliasing.
//
// A clip line (one per raster row) is 0 when nothing of the row is visible, 1 when all of it
// is, else a block of codes read from x = 0: a byte v of 1..255 is one position of coverage
// v; a 0 followed by k is a run of k + 1 invisible positions (k < 128) or of k - 127 fully
// visible ones.
#pragma once

namespace Qel {

// Colours for the pixels x .. x + n - 1 of row y; keeps stepping state between calls, so
// each filling thread has its own.
class SpanSource {
public:
	virtual void Get(RGBA *span, int x, int y, unsigned n) = 0;
	virtual ~SpanSource() {}
};

// A pixel as one word (b in the low byte, a in the high one) and back, for channel arithmetic
// two channels a multiply.
inline dword PixelBits(const RGBA& c)
{
	dword v;
	memcpy(&v, &c, 4);
	return v;
}

inline RGBA PixelFromBits(dword v)
{
	RGBA c;
	memcpy(&c, &v, 4);
	return c;
}

// The destination factor for a source alpha v: 0 for an opaque source.
inline int BlendFactor(int v) { return 256 - v - (v >> 7); }

struct NilFiller : Rasterizer::Filler {
	void Start(int, int) override {}
	void Render(int) override {}
	void Render(int, int) override {}
};

struct SolidFiller : Rasterizer::Filler {
	RGBA *t = nullptr;
	RGBA  c;
	bool  invert = false;

	void Start(int x0, int x1) override { t += x0; }
	void Render(int val) override;
	void Render(int val, int len) override;
};

struct SpanFiller : Rasterizer::Filler {
	RGBA       *t = nullptr;
	const RGBA *s = nullptr;
	int         y = 0;
	RGBA       *buffer = nullptr; // one row and one pixel wide
	SpanSource *ss = nullptr;
	int         alpha = 256;

	void Start(int x0, int x1) override;
	void Render(int val) override;
	void Render(int val, int len) override;
};

// Sub-pixel anti-aliasing: x in thirds of a pixel (red, green, blue from the left), coverage
// spread over five sub-pixels by the weights 1, 2, 3, 2, 1 ninths.
struct SubpixelFiller : Rasterizer::Filler {
	int16_t    *sbuffer = nullptr; // 3 * width + 30 entries
	RGBA       *t = nullptr;       // the row; set before each row
	RGBA       *end = nullptr;     // the row's end
	RGBA        color;
	SpanSource *ss = nullptr;
	int         alpha = 256;
	RGBA       *buffer = nullptr;  // span colours, one row and two pixels wide
	int         y = 0;
	bool        invert = false;

	void Start(int x0, int x1) override;
	void Render(int val) override;
	void Render(int val, int len) override;
	void End() override;

private:
	int16_t    *begin = nullptr;
	int16_t    *v = nullptr;
	RGBA       *row = nullptr;     // the pixel that begin's first entry belongs to
	const RGBA *span = nullptr;

	void Add(int16_t *at, int val);
	void WritePixels(int16_t *upto);
	void WritePixel(RGBA& t, int r, int g, int b, const RGBA *s);
};

// Builds one clip line per row; Begin before each row, Finish after it.
struct ClipFiller : Rasterizer::Filler {
	void Init(int width);
	void Begin();
	void Start(int x0, int x1) override;
	void Render(int val) override      { Render(val, 1); }
	void Render(int val, int len) override;
	// The row's clip line: 0, 1 or a new block from new[].
	byte *Finish();

	static bool IsBlock(const byte *line) { return (uintptr_t)line > 1; }

private:
	Vector<byte> codes;
	byte        *w = nullptr;
	int          x = 0;
	int          width = 0;
	byte        *last = nullptr; // the length byte of the last run
	int          lastkind = -1;
	bool         empty = true;
	bool         full = true;
	int          size = 0;

	void Runs(int kind, int n);
};

// Applies a clip line to the filler behind it.
struct MaskFillerFilter : Rasterizer::Filler {
	Rasterizer::Filler *t = nullptr;
	const byte         *mask = nullptr;
	int                 empty = 0;
	int                 full = 0;

	void Set(Rasterizer::Filler *target, const byte *line) { t = target; mask = line; empty = full = 0; }
	void Start(int x0, int x1) override;
	void Render(int val) override;
	void Render(int val, int len) override;
	void End() override { t->End(); }

private:
	void Read();
};

// Coverage above 127 paints fully, the rest not at all.
struct NoAAFillerFilter : Rasterizer::Filler {
	Rasterizer::Filler *t = nullptr;

	void Start(int x0, int x1) override { t->Start(x0, x1); }
	void Render(int val) override       { t->Render(val > 127 ? 256 : 0); }
	void Render(int val, int len) override { t->Render(val > 127 ? 256 : 0, len); }
	void End() override                 { t->End(); }
};

} // namespace Qel
