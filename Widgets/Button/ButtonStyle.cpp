/*
 * Builds the default values of the predefined button styles and serves them through SkinSetting.
 * The normal style takes the current style colours and font; the others start from a copy fetched
 * through the public accessors, not the default functions, so a skin's change to the normal style
 * carries over to them. Normal must therefore not be built from any of the others, or the two
 * would wait on each other.
 */
#include <Widgets/Widgets.h>

namespace Qel {

static ButtonStyle NormalDefault()
{
	ButtonStyle s;
	ImageValuesFromList(s.look, 20, 4);
	Color ic = BlendColors(BlendColors(StyleHighlight(), StyleShadow(), 128), StyleLabelText(), 80);
	for(int i = 0; i < 4; i++) {
		s.imageColor[i] = ic;
		// States 0 to 2 share the label colour; only state 3, disabled, differs.
		s.textColor[i] = i < 3 ? StyleLabelText() : StyleDisabled();
	}
	s.pressOffset = Point(0, 0);
	s.focusMargin = 3;
	s.overPaint = 0;
	s.font = StdFont();
	s.transparent = true;
	s.focusAsDefault = true;
	return s;
}

static ButtonStyle WithLooks(int first)
{
	ButtonStyle s = ButtonStyle::Normal();
	ImageValuesFromList(s.look, first, 4);
	return s;
}

static ButtonStyle OkDefaultDefault()   { return WithLooks(40); }
static ButtonStyle EdgeDefault()        { return WithLooks(24); }
static ButtonStyle LeftEdgeDefault()    { return ButtonStyle::Edge(); }
static ButtonStyle ScrollArrowDefault() { return WithLooks(28); }

static ButtonStyle BareDefault()
{
	ButtonStyle s = ButtonStyle::Normal();
	// Empties the look of each state and leaves the other Normal settings, such as colours and
	// font.
	for(Value& v : s.look)
		v = Value();
	return s;
}

// Each record is skinnable: a skin may replace it after its defaults are in, and it is filled
// again from its default after a skin change that left it alone.
const ButtonStyle& ButtonStyle::Normal()      { return SkinSetting<ButtonStyle, NormalDefault>::Get(); }
const ButtonStyle& ButtonStyle::OkDefault()   { return SkinSetting<ButtonStyle, OkDefaultDefault>::Get(); }
const ButtonStyle& ButtonStyle::Edge()        { return SkinSetting<ButtonStyle, EdgeDefault>::Get(); }
const ButtonStyle& ButtonStyle::LeftEdge()    { return SkinSetting<ButtonStyle, LeftEdgeDefault>::Get(); }
const ButtonStyle& ButtonStyle::ScrollArrow() { return SkinSetting<ButtonStyle, ScrollArrowDefault>::Get(); }
const ButtonStyle& ButtonStyle::Bare()        { return SkinSetting<ButtonStyle, BareDefault>::Get(); }

} // namespace Qel
