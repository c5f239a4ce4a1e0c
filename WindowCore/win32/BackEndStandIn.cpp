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

DHCtrl::DHCtrl()
{
	SetOwnChildWindow(true);
	SetBackPaint(3);
}

void ClearClipboard()
{
	if(OpenClipboard(nullptr)) {
		EmptyClipboard();
		CloseClipboard();
	}
}

void AppendClipboard(const char *format, const String& data)
{
	UINT code = strcmp(format, "text") == 0 ? CF_TEXT : RegisterClipboardFormatA(format);
	if(!OpenClipboard(nullptr))
		return;
	HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, data.GetLength() + 1);
	if(h) {
		char *p = (char *)GlobalLock(h);
		memcpy(p, data.Begin(), data.GetLength());
		p[data.GetLength()] = 0;
		GlobalUnlock(h);
		if(!SetClipboardData(code, h))
			GlobalFree(h);
	}
	CloseClipboard();
}

void AppendClipboardRender(const char *format, const Value& data, ClipRenderFn render)
{
	AppendClipboard(format, render(data));
}

void RenderAllClipboardFormats() {}
void RenderClipboardFormat(UINT) {}
void ForgetClipboardRenders() {}

bool PasteClip::IsAvailable(const char *format) const
{
	if(source)
		return false;
	UINT code = strcmp(format, "text") == 0 ? CF_TEXT : RegisterClipboardFormatA(format);
	return IsClipboardFormatAvailable(code);
}

String PasteClip::Get(const char *format) const
{
	if(source)
		return String();
	UINT code = strcmp(format, "text") == 0 ? CF_TEXT : RegisterClipboardFormatA(format);
	String s;
	if(OpenClipboard(nullptr)) {
		if(HANDLE h = GetClipboardData(code)) {
			const char *p = (const char *)GlobalLock(h);
			if(p) {
				s = String(p, (int)strnlen(p, GlobalSize(h)));
				GlobalUnlock(h);
			}
		}
		CloseClipboard();
	}
	return s;
}

int Ctrl::DoDragAndDrop(const char *, const Image&, dword, const HashMap<String, ClipEntry>&) { return 0; }

} // namespace Qel
