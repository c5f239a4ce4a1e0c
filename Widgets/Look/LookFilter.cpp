// The recolouring of look pictures to the current style colours.
#include <Widgets/Widgets.h>

namespace Qel {

// Works on a copy, pixel by pixel, and swaps each recognised colour for a blend of two style
// colours weighted by its brightness; other colours and the alpha stay as they are. An empty
// picture comes back unchanged.
Image LookImageFilter(const Image& img)
{
	if(img.IsEmpty() || !img.Begin())
		return img;
	Color text = StyleText(), shadow = StyleShadow(), face = StyleFace(), light = StyleLight();
	Color highlight = StyleHighlight(), paper = StylePaper();
	ImageBuffer b(img.GetSize());
	b.CopyInfo(img);
	UnmultiplyPixels(b.Begin(), img.Begin(), b.GetLength());
	for(RGBA *p = b.Begin(), *e = b.End(); p < e; p++) {
		int r = p->r, g = p->g, bl = p->b;
		Color c;
		// Grey 64 gives weight 128 between text and shadow, grey 160 gives 128 between shadow and
		// face.
		if(r == g && g == bl)
			c = r < 128 ? BlendColors(text, shadow, 2 * r)
			  : r < 192 ? BlendColors(shadow, face, 4 * r - 512)
			            : BlendColors(face, light, 4 * r - 768);
		else if(r == 0 && g == 0)
			c = BlendColors(text, highlight, 2 * bl - 256);
		else if(g == 0 && bl == 0)
			c = BlendColors(text, highlight, 2 * r - 256);
		else if(bl == 0 && r == g)
			c = BlendColors(text, paper, r);
		else
			continue;
		p->r = (byte)c.GetR();
		p->g = (byte)c.GetG();
		p->b = (byte)c.GetB();
	}
	b.Premultiply();
	return b;
}

} // namespace Qel
