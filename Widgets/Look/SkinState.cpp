// The skinnable scroll-bar sizes and the skin list.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

int DefaultScrollBarSize() { return 17 << IsUHDMode(); }
int DefaultArrowSize()     { return GetScrollBarSize(); }

typedef SkinSetting<int, DefaultScrollBarSize> ScrollBarSize;
typedef SkinSetting<int, DefaultArrowSize>     ScrollBarArrowSize;

} // namespace

int  GetScrollBarSize()               { return ScrollBarSize::Get(); }
void SetScrollBarSize(int cx)         { ScrollBarSize::Set(cx); }
int  GetScrollBarArrowSize()          { return ScrollBarArrowSize::Get(); }
void SetScrollBarArrowSize(int cx)    { ScrollBarArrowSize::Set(cx); }

void SkinList::InitFrom(const Record *records, int n)
{
	for(int i = 0; i < n; i++) {
		Item& m = items.Add();
		m.skin = records[i].skin;
		m.label = records[i].label;
	}
}

} // namespace Qel
