// The menus' skinnable style and its defaults from the style colours.
#include <Widgets/Widgets.h>

namespace Qel {

// A one-pixel shadow border around a field of the menu colour that stretches as a nine-patch.
static Image PopupFrameImage()
{
	ImageBuffer b(7, 7);
	Color shadow = StyleShadow(), menu = StyleMenu();
	for(int y = 0; y < 7; y++)
		for(int x = 0; x < 7; x++) {
			// Index 0 and index 6 take the shadow colour on both axes, so 24 of the 49 pixels form
			// the border and the inner 5 by 5 stays plain.
			Color c = x == 0 || y == 0 || x == 6 || y == 6 ? shadow : menu;
			b[y][x] = RGBA{(byte)c.GetB(), (byte)c.GetG(), (byte)c.GetR(), 255};
		}
	// Both spots sit on the centre pixel, inside the plain field, so the border stays clear of the
	// part that stretches.
	b.SetHotSpot(Point(3, 3));
	b.Set2ndSpot(Point(3, 3));
	return Image(b);
}

static MenuBarStyle MenuBarDefault()
{
	MenuBarStyle s;
	s.itemLook = StyleHighlight();
	// The index is the state that PaintTopItem gets: 0 idle, 1 hot, 2 open or pressed. The null
	// idle look also tells it which paper to test the ink against.
	s.topItemLook[0] = Value();
	s.topItemLook[1] = s.topItemLook[2] = StyleHighlight();
	s.barLook = StyleFace();
	s.itemText = StyleMenuText();
	s.itemTextHot = StyleHighlightText();
	s.topItemText[0] = StyleMenuText();
	s.topItemText[1] = s.topItemText[2] = StyleHighlightText();
	s.separator = SeparatorStyle::Default();
	s.faceLook = StyleFace();
	s.areaLook = Value();
	s.popupFrameLook = PopupFrameImage();
	s.popupBodyLook = StyleMenu();
	s.popupIconBarLook = Value();
	s.barSeparator = SeparatorStyle::Default();
	s.maxIconSize = Size(16, 16);
	s.leftGap = (IsUHDMode() ? 32 : 16) + LayoutZoomX(4);
	s.textGap = LayoutZoomX(3);
	s.leftSeparatorMargin = s.rightSeparatorMargin = LayoutZoomX(2);
	s.pullShift = Point(0, -1);
	s.opaqueTest = true;
	s.checkLook = Value();
	return s;
}

const MenuBarStyle& MenuBarStyle::Default()
{
	// SetDefault must name the same template arguments, as that is what makes both work on one
	// setting.
	return SkinSetting<MenuBarStyle, MenuBarDefault>::Get();
}

void MenuBarStyle::SetDefault(const MenuBarStyle& s)
{
	SkinSetting<MenuBarStyle, MenuBarDefault>::Set(s);
}

} // namespace Qel
