// Drawing straight onto a window outside the paint cycle: the whole top-level window, or a
// ctrl's visible view. Both hold the GUI lock while they live.
#pragma once

namespace Qel {

class TopFrameDraw : public SystemDraw {
public:
	TopFrameDraw(Ctrl *ctrl, const Rect& r);
	~TopFrameDraw() override;

protected:
	HWND window = nullptr;
};

class ViewDraw : public TopFrameDraw {
public:
	ViewDraw(Ctrl *ctrl, const Rect& r);                    // r in the ctrl's view coordinates
	explicit ViewDraw(Ctrl *ctrl) : ViewDraw(ctrl, Rect(0, 0, ctrl->ViewSize().cx, ctrl->ViewSize().cy)) {}
	~ViewDraw() override;
};

} // namespace Qel
