// The skin state the widgets read: the flags computed when a skin is applied and the
// skinnable sizes of this layer.
#pragma once

namespace Qel {

inline bool IsSkinUnchanged()        { return !IsSkinChanged(); }
inline bool IsDarkSkin()             { return IsDarkFace(); }
inline bool IsLabelTextContrasting() { return IsLabelContrast(); }

int  GetScrollBarSize();      // 17, doubled in UHD mode
void SetScrollBarSize(int cx);
int  GetScrollBarArrowSize(); // the scroll-bar width when computed
void SetScrollBarArrowSize(int cx);
// The window core's minimum-size margin, as set by a skin.
void SetMinSizeExtra(int n);

// The skins a program offers: a skin function and its label each.
struct SkinList {
	struct Record {
		void (*skin)();
		const char *label;
	};
	struct Item : Moveable<Item> {
		void (*skin)();
		String label;
	};

	void InitFrom(const Record *records, int n);
	// The eight skins of the framework, host platform first; a new list on every call.
	static Vector<Item> Get();

	Vector<Item> items;
};

} // namespace Qel
