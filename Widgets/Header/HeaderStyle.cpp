// The skinnable look of the header's tabs.
#include <Widgets/Widgets.h>

namespace Qel {

void HeaderStyle::Fill(HeaderStyle &s) {
	// The four pictures from I_HTB on land in looks in the order PaintTab indexes them: 0 normal,
	// 1 hot, 2 pushed, 3 disabled.
	ImageValuesFromList(s.looks, CtrlsImg::I_HTB, 4);
	s.dividerOffset = 0;
	s.pushedLabelOffset = ButtonStyle::Normal().pressOffset != Point(0, 0);
}

static HeaderStyle HeaderDefault() {
	HeaderStyle s;
	HeaderStyle::Fill(s);
	return s;
}

const HeaderStyle &HeaderStyle::Default() {
	return SkinSetting<HeaderStyle, HeaderDefault>::Get();
}

void HeaderStyle::SetDefault(const HeaderStyle &s) {
	SkinSetting<HeaderStyle, HeaderDefault>::Set(s);
}

HeaderCtrl &HeaderCtrl::SetStyle(const HeaderStyle &s) {
	// Only the address is kept and compared, so s must outlive its use here.
	if (style != &s) {
		style = &s;
		RelayoutParent();
		Invalidate();
	}
	return *this;
}

} // namespace Qel
