// Ctrls that are also frames: added as a frame of another ctrl they become its child and
// place themselves in the frame area; removed they detach. FrameLR adds a width, FrameRight
// places the ctrl at the right edge with it.
#pragma once

namespace Qel {

template <class T>
class FrameCtrl : public T, public CtrlFrame {
public:
	void FrameAdd(Ctrl& parent) override { parent.AppendChild(*this); }
	void FrameRemove() override          { this->Detach(); }
};

template <class T>
class FrameLR : public FrameCtrl<T> {
public:
	FrameLR& SetFrameWidth(int w) { frameWidth = w; return *this; }
	int      GetFrameWidth() const { return frameWidth; }

	// A width of 0 grows by the height: a square at the side.
	void FrameAddSize(Size& sz) override
	{
		if(this->IsVisible())
			sz.cx += frameWidth ? frameWidth : sz.cy;
	}

protected:
	int frameWidth = 0;
};

template <class T>
class FrameRight : public FrameLR<T> {
public:
	void FrameLayout(Rect& r) override
	{
		PlaceFrameAtRight(r, this, this->frameWidth ? this->frameWidth : GetScrollBarSize());
	}
};

} // namespace Qel
