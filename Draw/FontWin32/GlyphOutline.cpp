// Glyph outlines: GDI's native outline (lines and quadratic splines with implied on-curve
// midpoints) walked into a FontGlyphConsumer, y downward from the top of the cell.
#include "FontWin32Internal.h"

namespace Qel {

// The whole part is signed and the fraction adds to it: value -1 with fract 32768 gives -0.5.
static double FixedToDouble(FIXED f)
{
	return f.value + f.fract / 65536.0;
}

static void RenderTTOutline(FontGlyphConsumer& sw, double x, double y, const byte *data, DWORD size)
{
	// Outline points count y upward from the baseline, so y is subtracted here.
	auto at = [&](const POINTFX& p) { return Pointf(x + FixedToDouble(p.x), y - FixedToDouble(p.y)); };
	const byte *end = data + size;
	while(end - data >= (int)sizeof(TTPOLYGONHEADER)) {
		const TTPOLYGONHEADER *ph = (const TTPOLYGONHEADER *)data;
		const byte *polyEnd = data + ph->cb;
		// cb covers the header and its curves. A zero would keep the walk from advancing, and one
		// too large would lead past the data.
		if(ph->cb < sizeof(TTPOLYGONHEADER) || polyEnd > end)
			return;
		sw.Move(at(ph->pfxStart));
		const byte *q = data + sizeof(TTPOLYGONHEADER);
		while(polyEnd - q >= 4) {
			const TTPOLYCURVE *pc = (const TTPOLYCURVE *)q;
			int n = pc->cpfx;
			const byte *next = q + 4 + n * sizeof(POINTFX);
			if(next > polyEnd)
				return;
			const POINTFX *p = pc->apfx;
			// In a spline, the points before the last are control points. With n = 3 the first
			// curve ends midway between p[0] and p[1], the second at p[2].
			if(pc->wType == TT_PRIM_LINE)
				for(int i = 0; i < n; i++)
					sw.Line(at(p[i]));
			else if(pc->wType == TT_PRIM_QSPLINE)
				for(int i = 0; i + 1 < n; i++)
					sw.Quadratic(at(p[i]), i + 2 == n ? at(p[i + 1]) : MidPoint(at(p[i]), at(p[i + 1])));
			q = next;
		}
		sw.Close();
		data = polyEnd;
	}
}

void RenderGlyphSys(FontGlyphConsumer& sw, double x, double y, int ch, Font font)
{
	HFONT hfont = GetCachedHFont(font, 0);
	if(!hfont)
		AssertFailed("Draw/FontWin32", 319, "hfont");
	FontInfoContext dc(hfont);
	// FIXED holds its fraction first, so {0, 1} is 1.0.
	MAT2 identity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
	GLYPHMETRICS gm;
	DWORD size = GetGlyphOutlineW(dc, ch, GGO_NATIVE | GGO_UNHINTED, &gm, 0, nullptr, &identity);
	// GDI_ERROR is negative as an int; a size of zero goes on and draws nothing.
	if((int)size < 0)
		return;
	RawBuffer<byte> data(size + 1);
	size = GetGlyphOutlineW(dc, ch, GGO_NATIVE | GGO_UNHINTED, &gm, size, data, &identity);
	if((int)size < 0)
		return;
	// Adding the ascent moves y from the cell's top to the baseline.
	RenderTTOutline(sw, x, y + font.GetMetrics().ascent, data, size);
}

} // namespace Qel
