// The layout of the walker's window: three tables at fixed places on a 680 x 508 face,
// each anchored at the left and top, scaled by the layout zoom.
#pragma once

namespace Qel {

template <class Base>
struct WithWalkerLayout : Base {
	ArrayCtrl work;
	ArrayCtrl finished;
	ArrayCtrl path;
};

enum { WALKER_LAYOUT_CX = 680, WALKER_LAYOUT_CY = 508 };

template <class Base>
void ApplyWalkerLayout(WithWalkerLayout<Base>& window) {
	struct Place {
		ArrayCtrl WithWalkerLayout<Base>::*table;
		const char *id;
		int x, y, cx, cy;
	};
	static const Place places[] = {
		{&WithWalkerLayout<Base>::work, "work", 4, 4, 356, 500},
		{&WithWalkerLayout<Base>::finished, "finished", 364, 4, 312, 324},
		{&WithWalkerLayout<Base>::path, "path", 364, 332, 312, 172},
	};
	window.SetLayoutId("WalkerLayout");
	for(const Place& p : places) {
		ArrayCtrl& table = window.*p.table;
		table.AnchorLeftScaled(p.x, p.cx);
		table.AnchorTopScaled(p.y, p.cy);
		table.SetLayoutId(p.id);
		window.AppendChild(table);
	}
}

} // namespace Qel
