// The rescaler: horizontal row functions into a ring of processed rows, combined vertically
// into destination lines; RescaleRaster and RescaleImage over it.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Row functions: per destination pixel four ints, the channels scaled by 256.
template <int TAPS>
void RowTaps(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	for(int x = 0; x < m.n; x++, t += 4, e += TAPS + 1) {
		p += e[0];
		int b = 0, g = 0, r = 0, a = 0;
		for(int i = 0; i < TAPS; i++) {
			int w = e[1 + i];
			b += w * p[i].b;
			g += w * p[i].g;
			r += w * p[i].r;
			a += w * p[i].a;
		}
		t[0] = b;
		t[1] = g;
		t[2] = r;
		t[3] = a;
	}
}

void RowOne(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	for(int x = 0; x < m.n; x++, t += 4, e += 2) {
		p += e[0];
		t[0] = p->b << 8;
		t[1] = p->g << 8;
		t[2] = p->r << 8;
		t[3] = p->a << 8;
	}
}

void RowSamples(int *t, const RGBA *s, const RescaleMap& m)
{
	const int *e = m.entry.begin();
	const RGBA *p = s;
	int a1 = m.step, a2 = 2 * m.step, a3 = 3 * m.step;
	for(int x = 0; x < m.n; x++, t += 4, e++) {
		p += e[0];
		t[0] = (p[0].b + p[a1].b + p[a2].b + p[a3].b) << 6;
		t[1] = (p[0].g + p[a1].g + p[a2].g + p[a3].g) << 6;
		t[2] = (p[0].r + p[a1].r + p[a2].r + p[a3].r) << 6;
		t[3] = (p[0].a + p[a1].a + p[a2].a + p[a3].a) << 6;
	}
}

} // namespace

Rescaler::~Rescaler() {}

bool Rescaler::Create(Size dsz, Raster& raster, const Rect& r)
{
	src = &raster;
	srcSize = raster.GetSize();
	dest = dsz;
	BuildRescaleMap(hmap, 0, dsz.cx, 0, dsz.cx, r.left, r.right, 0, srcSize.cx, 1, 256);
	BuildRescaleMap(vmap, 0, dsz.cy, 0, dsz.cy, r.top, r.bottom, 0, srcSize.cy, 1, 256);
	ready = dsz.cx > 0 && dsz.cy > 0 && !hmap.IsEmpty() && !vmap.IsEmpty();
	lineIndex = ventry = row = first = count = replace = 0;
	for(CachedLine& c : cache) {
		c.row = -1;
		c.line = Raster::Line();
	}
	if(!ready)
		return false;
	rowFn = hmap.size == 1 ? RowSamples : hmap.taps == 1 ? RowOne : hmap.taps == 2 ? RowTaps<2> : RowTaps<3>;
	int rows = vmap.size == 1 ? 4 : vmap.taps;
	buffer.Alloc(rows * hmap.n * 4);
	return true;
}

const RGBA *Rescaler::GetSourceLine(int q)
{
	for(CachedLine& c : cache)
		if(c.row == q)
			return c.line.GetRGBA();
	CachedLine& c = cache[replace];
	replace = (replace + 1) & 3;
	c.line = src->GetLine(q);
	c.row = q;
	return c.line.GetRGBA();
}

void Rescaler::ProcessRow(int q, int slot)
{
	const RGBA *s = GetSourceLine(q);
	if(s)
		rowFn(BufferLine(slot), s, hmap);
	else
		memset(BufferLine(slot), 0, hmap.n * 4 * sizeof(int));
}

void Rescaler::GetLine(RGBA *t)
{
	int y = lineIndex++;
	int v = y - vmap.start;
	if(!ready || v < 0 || v >= vmap.n || ventry >= vmap.n) {
		FillPixels(t, RGBA{0, 0, 0, 0}, dest.cx);
		return;
	}
	const int *e = vmap.entry.begin() + ventry * vmap.size;
	ventry++;
	row += e[0];
	// Destination pixels outside the horizontal map's range stay transparent.
	FillPixels(t, RGBA{0, 0, 0, 0}, hmap.start);
	FillPixels(t + hmap.start + hmap.n, RGBA{0, 0, 0, 0}, dest.cx - hmap.start - hmap.n);
	byte *out = (byte *)(t + hmap.start);
	int n = hmap.n * 4;
	if(vmap.size == 1) {
		for(int i = 0; i < 4; i++)
			ProcessRow(row + i * vmap.step, i);
		const int *l0 = BufferLine(0), *l1 = BufferLine(1), *l2 = BufferLine(2), *l3 = BufferLine(3);
		for(int i = 0; i < n; i++)
			out[i] = (byte)((l0[i] + l1[i] + l2[i] + l3[i]) >> 10);
		return;
	}
	int taps = vmap.taps;
	// Rows below the window are of no more use: the ring restarts at the window.
	if(count == 0 || first + count < row) {
		first = row;
		count = 0;
	}
	while(first + count < row + taps) {
		ProcessRow(first + count, (first + count) % taps);
		if(count < taps)
			count++;
		else
			first++;
	}
	while(row < first) {
		first--;
		ProcessRow(first, first % taps);
		if(count < taps)
			count++;
	}
	const int *l0 = BufferLine(row % taps);
	if(taps == 1) {
		for(int i = 0; i < n; i++)
			out[i] = (byte)(l0[i] >> 8);
		return;
	}
	const int *l1 = BufferLine((row + 1) % taps);
	int y0 = e[1], y1 = e[2];
	if(taps == 2) {
		if(y0 == 0)
			for(int i = 0; i < n; i++)
				out[i] = (byte)(l1[i] >> 8);
		else if(y1 == 0)
			for(int i = 0; i < n; i++)
				out[i] = (byte)(l0[i] >> 8);
		else
			for(int i = 0; i < n; i++)
				out[i] = (byte)((y0 * l0[i] + y1 * l1[i]) >> 16);
		return;
	}
	const int *l2 = BufferLine((row + 2) % taps);
	int y2 = e[3];
	for(int i = 0; i < n; i++)
		out[i] = (byte)((y0 * l0[i] + y1 * l1[i] + y2 * l2[i]) >> 16);
}

bool RescaleRaster(RasterEncoder& target, Size dsz, Raster& src, const Rect& srcRect, ProgressCallback progress)
{
	target.Create(dsz, src);
	Rescaler rs;
	rs.Create(dsz, src, srcRect);
	for(int i = 0; i < dsz.cy; i++) {
		if(progress && progress(i, dsz.cy))
			return false;
		rs.GetLine(target.GetLine());
		target.WriteLine();
	}
	return true;
}

Image RescaleImage(const Image& img, Size dsz, const Rect& srcRect)
{
	Size sz = img.GetSize();
	if(dsz == sz && srcRect == Rect(0, 0, sz.cx, sz.cy))
		return img;
	ImageRaster src(img);
	ImageEncoder enc;
	RescaleRaster(enc, dsz, src, srcRect);
	return enc.GetImage();
}

Image RescaleImageWhole(const Image& img, Size dsz)
{
	Size sz = img.GetSize();
	return RescaleImage(img, dsz, Rect(0, 0, sz.cx, sz.cy));
}

Image RescaleImageWhole(const Image& img, int cx, int cy)
{
	return RescaleImageWhole(img, Size(cx, cy));
}

} // namespace Qel
