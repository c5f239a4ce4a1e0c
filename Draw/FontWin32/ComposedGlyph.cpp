// Latin Extended-A letters a font lacks, drawn as a base letter with an accent: the table of
// U+0100 to U+017F and the accent placement.
#include "FontWin32Internal.h"

namespace Qel {

namespace {

struct Composition {
	byte  kind;  // 0 never composed, 1 capital, 2 small letter
	char  base;
	word  mark;  // 1 and 2: a caron drawn as a comma after a small or a capital letter
};

const Composition sComposition[128] = {
	{1, 'A', 0xAF}, {2, 'a', 0xAF}, {1, 'A', 0x2D8}, {2, 'a', 0x2D8}, // U+0100
	{1, 'A', 0x2DB}, {2, 'a', 0x2DB}, {1, 'C', 0xB4}, {2, 'c', 0xB4}, // U+0104
	{1, 'C', 0x2C6}, {2, 'c', 0x2C6}, {1, 'C', 0x2D9}, {2, 'c', 0x2D9}, // U+0108
	{1, 'C', 0x2C7}, {2, 'c', 0x2C7}, {1, 'D', 0x2C7}, {2, 'd', 0x1}, // U+010C
	{1, 'D', 0x2D}, {2, 'd', 0x2D}, {1, 'E', 0xAF}, {2, 'e', 0xAF}, // U+0110
	{1, 'E', 0x2D8}, {2, 'e', 0x2D8}, {1, 'E', 0x2D9}, {2, 'e', 0x2D9}, // U+0114
	{1, 'E', 0x2DB}, {2, 'e', 0x2DB}, {1, 'E', 0x2C7}, {2, 'e', 0x2C7}, // U+0118
	{1, 'G', 0x2C6}, {2, 'g', 0x2C6}, {1, 'G', 0x2D8}, {2, 'g', 0x2D8}, // U+011C
	{1, 'G', 0x2D9}, {2, 'g', 0x2D9}, {1, 'G', 0xB8}, {2, 'g', 0xB8}, // U+0120
	{1, 'H', 0x2C6}, {2, 'h', 0x2C6}, {1, 'H', 0x2D}, {2, 'h', 0x2D}, // U+0124
	{1, 'I', 0x2DC}, {2, 'i', 0x2DC}, {1, 'I', 0xAF}, {2, 'i', 0xAF}, // U+0128
	{1, 'I', 0x2D8}, {2, 'i', 0x2D8}, {1, 'I', 0x2DB}, {2, 'i', 0x2DB}, // U+012C
	{1, 'I', 0x2D9}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, // U+0130
	{1, 'J', 0x2C6}, {2, 'j', 0x2C6}, {1, 'K', 0xB8}, {2, 'k', 0xB8}, // U+0134
	{0, 0, 0}, {1, 'L', 0xB4}, {2, 'l', 0xB4}, {1, 'L', 0xB8}, // U+0138
	{2, 'l', 0xB8}, {1, 'L', 0x2}, {2, 'l', 0x1}, {1, 'L', 0xB7}, // U+013C
	{2, 'l', 0xB7}, {1, 'L', 0x2D}, {2, 'l', 0x2D}, {1, 'N', 0xB4}, // U+0140
	{2, 'n', 0xB4}, {1, 'N', 0xB8}, {2, 'n', 0xB8}, {1, 'N', 0x2C7}, // U+0144
	{2, 'n', 0x2C7}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, // U+0148
	{1, 'O', 0xAF}, {2, 'o', 0xAF}, {1, 'O', 0x2D8}, {2, 'o', 0x2D8}, // U+014C
	{1, 'O', 0x2DD}, {2, 'o', 0x2DD}, {0, 0, 0}, {0, 0, 0}, // U+0150
	{1, 'R', 0xB4}, {2, 'r', 0xB4}, {1, 'R', 0xB8}, {2, 'r', 0xB8}, // U+0154
	{1, 'R', 0x2C7}, {2, 'r', 0x2C7}, {1, 'S', 0xB4}, {2, 's', 0xB4}, // U+0158
	{1, 'S', 0x2C6}, {2, 's', 0x2C6}, {1, 'S', 0xB8}, {2, 's', 0xB8}, // U+015C
	{1, 'S', 0x2C7}, {2, 's', 0x2C7}, {1, 'T', 0xB8}, {2, 't', 0xB8}, // U+0160
	{1, 'T', 0x2C7}, {2, 't', 0x2C}, {1, 'T', 0x2D}, {2, 't', 0x2D}, // U+0164
	{1, 'U', 0x2DC}, {2, 'u', 0x2DC}, {1, 'U', 0xAF}, {2, 'u', 0xAF}, // U+0168
	{1, 'U', 0x2D8}, {2, 'u', 0x2D8}, {1, 'U', 0x2DA}, {2, 'u', 0x2DA}, // U+016C
	{1, 'U', 0x2DD}, {2, 'u', 0x2DD}, {1, 'U', 0x2DB}, {2, 'u', 0x2DB}, // U+0170
	{1, 'W', 0x2C6}, {2, 'w', 0x2C6}, {1, 'Y', 0x2C6}, {2, 'y', 0x2C6}, // U+0174
	{1, 'Y', 0xA8}, {1, 'Z', 0xB4}, {2, 'z', 0xB4}, {1, 'Z', 0x2D9}, // U+0178
	{2, 'z', 0x2D9}, {1, 'Z', 0x2C7}, {2, 'z', 0x2C7}, {0, 0, 0}, // U+017C
};

} // namespace

bool GetComposedGlyph(Font font, int ch, ComposedGlyph& g)
{
	if(ch < 0x100 || ch > 0x17F)
		return false;
	const Composition& c = sComposition[ch - 0x100];
	if(c.kind == 0)
		return false;
	GlyphInfo base = GetGlyphMetricsCached(font, c.base);
	GlyphInfo mark = GetGlyphMetricsCached(font, c.mark);
	if(!base.IsNormal() || !mark.IsNormal())
		return false;
	int bw = base.width, mw = mark.width;
	int h = font.GetHeight();
	bool italic = font.IsItalic();
	g.basic = c.base;
	g.mark_x = g.mark_y = 0;
	g.markFont = font;
	g.mark = c.mark == 1 && GetFontMetricsCached(font).fixedPitch ? 0x2C7 : c.mark;
	switch(g.mark) {
	case 1:
	case 2:
		g.mark_y = -(2 * h / 3);
		g.mark_x = g.mark == 1 ? bw - mw / 4 : bw - mw / 2;
		g.mark = ',';
		if(italic)
			g.mark_x += mw / 3;
		break;
	case ',':
		g.mark_y = -(3 * h / 4);
		g.mark_x = 4 * bw / 10;
		if(italic)
			g.mark_x += mw / 2;
		break;
	case '-':
		break; // the bar goes over the letter at its origin
	case 0xB8:
	case 0x2DB:
		g.mark_x = (bw - mw) / 2;
		if(italic)
			g.mark_x += mw / 5;
		break;
	default:
		if(c.kind == 1) {
			g.markFont.Height(9 * h / 10);
			mw = GetGlyphMetricsCached(g.markFont, g.mark).width;
			g.mark_y = -(h / (g.mark == 0x2DA ? 19 : 10));
		}
		g.mark_x = (bw - mw) / 2;
		if(italic)
			g.mark_x += mw / 5;
		break;
	}
	return true;
}

} // namespace Qel
