// Sub-pixel anti-aliasing: coverage per third of a pixel, spread over five neighbouring
// sub-pixels (1, 2, 3, 2, 1 ninths) and written with a coverage per colour channel.
#include <Painter/Painter.h>

namespace Qel {

void SubpixelFiller::Start(int x0, int x1)
{
	int c = x0 / 3 - (x0 > 2);
	row = t + c;
	// begin holds the first sub-pixel of pixel c; the filter reaches two entries before the
	// first coverage and three after the last.
	begin = sbuffer + 3;
	int n = x1 + 6 - 3 * c;
	memset(sbuffer, 0, (n + 3) * sizeof(int16_t));
	v = begin + (x0 - 3 * c);
	span = nullptr;
	if(ss) {
		ss->Get(buffer, c, y, x1 / 3 - c + 2);
		span = buffer;
	}
}

void SubpixelFiller::Add(int16_t *at, int val)
{
	int b = val / 9;
	at[-2] += b;
	at[-1] += 2 * b;
	at[0] += val - 6 * b;
	at[1] += 2 * b;
	at[2] += b;
}

void SubpixelFiller::Render(int val)
{
	Add(v++, val);
}

void SubpixelFiller::Render(int val, int len)
{
	if(val == 0) {
		v += len;
		return;
	}
	while(len-- > 0)
		Add(v++, val);
}

void SubpixelFiller::WritePixel(RGBA& d, int r, int g, int b, const RGBA *s)
{
	r = std::min(r, 256);
	g = std::min(g, 256);
	b = std::min(b, 256);
	RGBA src;
	if(invert)
		src = RGBA{(byte)(255 - d.b), (byte)(255 - d.g), (byte)(255 - d.r), 255};
	else if(s) {
		src = *s;
		if(alpha < 256)
			src = RGBA{(byte)((src.b * alpha) >> 8), (byte)((src.g * alpha) >> 8), (byte)((src.r * alpha) >> 8),
			           (byte)((src.a * alpha) >> 8)};
	}
	else
		src = color;
	if(d.a == 255) {
		auto channel = [&](byte& x, int sx, int cov) {
			if(src.a == 255)
				x = (byte)(((cov * sx) >> 8) + ((x * (257 - cov)) >> 8));
			else
				x = (byte)(((cov * sx) >> 8) + ((x * BlendFactor((src.a * cov) >> 8)) >> 8));
		};
		channel(d.r, src.r, r);
		channel(d.g, src.g, g);
		channel(d.b, src.b, b);
		return;
	}
	int l = (r + g + b) / 3;
	int sa = (l * src.a) >> 8;
	int f = BlendFactor(sa);
	d.b = (byte)(((l * src.b) >> 8) + ((d.b * f) >> 8));
	d.g = (byte)(((l * src.g) >> 8) + ((d.g * f) >> 8));
	d.r = (byte)(((l * src.r) >> 8) + ((d.r * f) >> 8));
	d.a = (byte)(sa + ((d.a * f) >> 8));
}

void SubpixelFiller::WritePixels(int16_t *upto)
{
	// The spare entries before begin hold spill left of pixel 0 and are dropped.
	RGBA *p = row;
	int k = 0;
	for(int16_t *e = begin; e < upto && p < end; e += 3, p++, k++)
		if(e[0] || e[1] || e[2])
			WritePixel(*p, e[0], e[1], e[2], span ? span + k : nullptr);
}

void SubpixelFiller::End()
{
	// Through the pixel that holds the last spill (two entries after the current one).
	WritePixels(v + 2);
}

} // namespace Qel
