// Readable inks: the contrast of two colours by relative luminance (as WCAG 2 measures it), an
// ink moved away from its backgrounds until it stands out, and the step the skins take so that
// disabled texts and the key texts of menus stay readable on what they are drawn on.
#include <Widgets/Widgets.h>

#include <math.h>

namespace Qel {

static double Luminance(Color c)
{
	auto channel = [](int v) {
		double x = v / 255.0;
		return x <= 0.03928 ? x / 12.92 : pow((x + 0.055) / 1.055, 2.4);
	};
	return 0.2126 * channel(c.GetR()) + 0.7152 * channel(c.GetG()) + 0.0722 * channel(c.GetB());
}

double ColorContrast(Color a, Color b)
{
	double la = Luminance(a), lb = Luminance(b);
	return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

static bool StandsOut(Color c, std::initializer_list<Color> backgrounds, double min)
{
	for(Color b : backgrounds)
		if(!IsNull(b) && ColorContrast(c, b) < min)
			return false;
	return true;
}

// Blended toward black or white a step at a time until it stands out from the backgrounds;
// Null when even the extreme does not.
static Color MoveToward(Color ink, Color extreme, std::initializer_list<Color> backgrounds, double min)
{
	for(int a = 0; a <= 255; a++) {
		Color c = BlendColors(ink, extreme, a);
		if(StandsOut(c, backgrounds, min))
			return c;
	}
	return Color();
}

Color ReadableInk(Color ink, std::initializer_list<Color> backgrounds, double min)
{
	if(IsNull(ink) || backgrounds.size() == 0 || StandsOut(ink, backgrounds, min))
		return ink;
	// Toward the extreme that stands out more from the first background: light inks on dark
	// menus rather than nearly black ones. Backgrounds on both sides of the ink may leave only
	// the first one to be met.
	Color first = *backgrounds.begin(), black(0, 0, 0), white(255, 255, 255);
	bool darker = IsNull(first) || ColorContrast(black, first) >= ColorContrast(white, first);
	Color c = MoveToward(ink, darker ? black : white, backgrounds, min);
	if(IsNull(c))
		c = MoveToward(ink, darker ? white : black, backgrounds, min);
	if(IsNull(c))
		c = MoveToward(ink, darker ? black : white, {first}, min);
	return IsNull(c) ? ink : c;
}

void KeepTextsReadable()
{
	Color disabled = ReadableInk(StyleDisabled(), {StyleFace(), StyleMenu(), StylePaper()});
	if(disabled != StyleDisabled())
		SetStyleDisabled(disabled);
	Color mark = ReadableInk(StyleMenuMark(), {StyleMenu()});
	if(mark != StyleMenuMark())
		SetStyleMenuMark(mark);
}

} // namespace Qel
