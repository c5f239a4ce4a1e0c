// The scroll bar's skinnable style: track and thumb looks from CtrlsImg and the eight arrow
// button styles.
#include <Widgets/Widgets.h>

namespace Qel {

// Builds the default scroll bar style from the skin's sizes and images: track and thumb looks in
// sets of four, one for each state, and arrow buttons that are normal push buttons with an arrow
// over their looks. ScrollBarDefault is the builder handed to SkinSetting. Default and SetDefault
// must name the same template arguments, or they would work on different settings.
void MakeArrowButtonStyle(ButtonStyle& s, const Image& arrow)
{
	s = ButtonStyle::Normal();
	MakeLooksWithImage(s.look, arrow, s.imageColor, 4);
}

static ScrollBarStyle ScrollBarDefault()
{
	ScrollBarStyle s;
	s.paper = StylePaper();
	s.barSize = GetScrollBarSize();
	s.arrowSize = GetScrollBarArrowSize();
	s.thumbMin = 16;
	s.overThumb = 0;
	s.thumbWidth = INT_NULL;
	s.fullTrack = false;
	ImageValuesFromList(s.vupper, 59, 4);
	ImageValuesWithImage(s.vthumb, 36, CtrlsImg::ImageAt(75), 4);
	ImageValuesFromList(s.vlower, 63, 4);
	ImageValuesFromList(s.hlower, 67, 4);
	ImageValuesWithImage(s.hthumb, 32, CtrlsImg::ImageAt(76), 4);
	ImageValuesFromList(s.hupper, 71, 4);
	Image up = CtrlsImg::ImageAt(54), down = CtrlsImg::ImageAt(53);
	Image left = CtrlsImg::ImageAt(55), right = CtrlsImg::ImageAt(56);
	MakeArrowButtonStyle(s.upButton, up);
	MakeArrowButtonStyle(s.downButton, down);
	MakeArrowButtonStyle(s.leftButton, left);
	MakeArrowButtonStyle(s.rightButton, right);
	MakeArrowButtonStyle(s.up2Button, up);
	MakeArrowButtonStyle(s.down2Button, down);
	MakeArrowButtonStyle(s.left2Button, left);
	MakeArrowButtonStyle(s.right2Button, right);
	// The second arrows are fully styled but switched off, so a skin need only set a flag to show
	// them.
	s.upAtBottom = s.downAtTop = s.leftAtRight = s.rightAtLeft = false;
	return s;
}

const ScrollBarStyle& ScrollBarStyle::Default()
{
	return SkinSetting<ScrollBarStyle, ScrollBarDefault>::Get();
}

void ScrollBarStyle::SetDefault(const ScrollBarStyle& s)
{
	SkinSetting<ScrollBarStyle, ScrollBarDefault>::Set(s);
}

} // namespace Qel
