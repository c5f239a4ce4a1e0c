// The Win32 back end's share of every control (see BackEndCtrl.h): construction, drop input,
// the screen rectangle, the debug name with the window handle and the null frame.
#include "../CtrlInternal.h"

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl)
{
	ctrl.SetEmbeddedNativeWindow(false);
	ctrl.SetOwnChildWindow(false);
}

void BackEndDropInput(Ctrl&) {}

Rect Ctrl::BackEndScreenRect() const
{
	GuiLock __;
	return IsEmbeddedNativeWindow() ? GetNativeWindowRect() : PlacedRect();
}

String CtrlWindowDebugName(const Ctrl& ctrl)
{
	String s = CtrlDebugName(ctrl);
	if(!ctrl.GetParent())
		s += Sprintf(" (hwnd 0x%x)", (unsigned)(uintptr_t)ctrl.GetNativeWindow());
	return s;
}

namespace {
struct NullFrameCls : CtrlFrame {
	void FrameLayout(Rect&) override {}
	void FrameAddSize(Size&) override {}
};
} // namespace

CtrlFrame& GetNullFrame()
{
	static NullFrameCls frame;
	return frame;
}

} // namespace Qel
