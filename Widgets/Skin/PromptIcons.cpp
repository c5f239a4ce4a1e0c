/*
 * Draws round icons as vector graphics at run time and installs them in CtrlImg under four names.
 * MakePromptIcons wraps each byte table in a String; MakePromptIcon decompresses it to SVG path
 * text, paints the disc and fits the path over it. The pixel size follows the UHD mode at the
 * moment of the call, so a later change of mode needs another run.
 */
#include <Widgets/Widgets.h>

#include "PromptOutlines.h"

namespace Qel {

Image MakePromptIcon(const String& outline, Color inside, Color glyph, double scale)
{
	String path = ZDecompressBytes(outline);
	int k = IsUHDMode() ? 2 : 1;
	int s = 32 * k;
	double r = s / 2.0;
	ImagePainter w(s, s);
	w.Clear(RGBA{0, 0, 0, 0});
	w.Circle(r, r, r).Fill(Color(128, 128, 128));
	// Each smaller disc covers the middle of the one before, which leaves rings k pixels wide: for
	// k = 1 the radii are 16, 15 and 14.
	w.Circle(r, r, r - k).Fill(Color(255, 255, 255));
	w.Circle(r, r, r - 2 * k)
	    .FillRadial(Pointf(0.5 * r, 0.6 * r),
	                ColorToRGBA(BlendColors(Color(255, 255, 255), inside, 128)), r,
	                ColorToRGBA(inside));
	Rectf bounds = GetSVGPathBounds(path.Begin());
	double bw = bounds.right - bounds.left;
	double bh = bounds.bottom - bounds.top;
	// The fit divides by the height, so an outline without height is skipped and the plain disc is
	// returned.
	if(bh > 0) {
		double g = scale * s;
		// For scale 0.6 and s = 32, g is 19.2 and m is 6.4. Only the height is fitted to g; a wide
		// outline stays centred but may reach past that square.
		double m = (s - g) / 2;
		double f = g / bh;
		// The transformations act on the path in reverse order: its corner goes to the origin,
		// then it is scaled, then moved to its centred place.
		w.Translate(m + (g - bw * f) / 2, m);
		w.Scale(f);
		w.Translate(-bounds.left, -bounds.top);
		ParseSVGPath(w, path.Begin());
		// The fill comes second and covers the inner half of the black line.
		w.Stroke(2.0, Color(0, 0, 0)).Fill(glyph);
	}
	return w.GetResult();
}

void MakePromptIcons()
{
	auto text = [](const byte *data, int size) { return String((const char *)data, size); };
	Color blue(0x55, 0x7F, 0xC8);
	Color darkRed(0x80, 0, 0);
	CtrlImg::ReplaceImage("information", MakePromptIcon(text(PromptInformationOutline,
	                                                         sizeof(PromptInformationOutline)),
	                                                    blue, Color(0xF3, 0xFF, 0xD3), 0.6));
	CtrlImg::ReplaceImage("question",
	                      MakePromptIcon(text(PromptQuestionOutline, sizeof(PromptQuestionOutline)),
	                                     blue, Color(255, 255, 255), 0.6));
	CtrlImg::ReplaceImage("exclamation", MakePromptIcon(text(PromptExclamationOutline,
	                                                         sizeof(PromptExclamationOutline)),
	                                                    darkRed, Color(255, 255, 255), 0.6));
	CtrlImg::ReplaceImage("error",
	                      MakePromptIcon(text(PromptErrorOutline, sizeof(PromptErrorOutline)),
	                                     darkRed, Color(255, 255, 0), 0.5));
}

} // namespace Qel
