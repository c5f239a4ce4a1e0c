// Stand-ins of the Win32 side's services (see BackEndStandIn.h): least forms that let the
// window core run until the real ones land.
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

IDropTarget *CreateDropTarget(Ctrl *) { return nullptr; }

bool PasteClip::IsAvailable(const char *format) const
{
	return !source && IsClipboardAvailable(format);
}

String PasteClip::Get(const char *format) const
{
	return source ? String() : ReadClipboard(format);
}

int Ctrl::DoDragAndDrop(const char *, const Image&, dword, const HashMap<String, ClipEntry>&) { return 0; }

} // namespace Qel
