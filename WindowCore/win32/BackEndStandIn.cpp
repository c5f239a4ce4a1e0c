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
void ClearPaintingFlag() {}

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

Image   ArrowCursorImage() { return Image(); }
Image   WaitCursorImage()  { return Image(); }
HCURSOR ImageToCursor(const Image&, bool) { return LoadCursorA(nullptr, (LPCSTR)IDC_ARROW); }
bool    IsLeftButtonDown()   { return GetKeyState(VK_LBUTTON) & 0x8000; }
bool    IsRightButtonDown()  { return GetKeyState(VK_RBUTTON) & 0x8000; }
bool    IsMiddleButtonDown() { return GetKeyState(VK_MBUTTON) & 0x8000; }
bool    IsAltDown()          { return GetKeyState(VK_MENU) & 0x8000; }

// Timed callbacks: a plain list in scheduling order.
namespace {
struct TimedCallEntry : Moveable<TimedCallEntry> {
	int              due;
	int              delay;
	Function<void()> cb;
	const void      *id;
};
} // namespace

static Mutex&                  TimedMutex() { static Mutex m; return m; }
static Vector<TimedCallEntry>& TimedList()  { static Vector<TimedCallEntry> v; return v; }

void InitTimedCallQueue() { TimedList(); }

void SetTimedCall(int delay, const Function<void()>& cb, const void *id)
{
	Mutex::Lock __(TimedMutex());
	TimedList().Add({int(GetTickCount()) + abs(delay), delay, cb, id});
}

void KillTimedCallRange(const void *from, const void *to)
{
	Mutex::Lock __(TimedMutex());
	Vector<TimedCallEntry>& list = TimedList();
	for(int i = list.GetCount() - 1; i >= 0; i--)
		if((uintptr_t)list[i].id >= (uintptr_t)from && (uintptr_t)list[i].id < (uintptr_t)to)
			list.Remove(i);
}

void KillTimedCalls(const void *id) { KillTimedCallRange(id, (const byte *)id + 1); }

bool HasTimedCall(const void *id)
{
	Mutex::Lock __(TimedMutex());
	for(const TimedCallEntry& e : TimedList())
		if(e.id == id)
			return true;
	return false;
}

void RunDueTimedCalls(int now)
{
	for(;;) {
		Function<void()> cb;
		{
			Mutex::Lock __(TimedMutex());
			Vector<TimedCallEntry>& list = TimedList();
			int i = 0;
			while(i < list.GetCount() && now - list[i].due < 0)
				i++;
			if(i >= list.GetCount())
				return;
			cb = list[i].cb;
			if(list[i].delay < 0)
				list[i].due = now - list[i].delay;
			else
				list.Remove(i);
		}
		GuiLock __;
		cb();
	}
}

int LeaveGuiLockFully()
{
	int level = GetGuiLockLevel();
	if(level > 0) {
		SetGuiLockLevel(0);
		GetGuiMutex().Leave();
	}
	return level;
}

void EnterGuiLockLevels(int levels)
{
	if(levels <= 0)
		return;
	if(GetGuiLockLevel() == 0)
		GetGuiMutex().Enter();
	SetGuiLockLevel(GetGuiLockLevel() + levels);
}

void PaintLook(Draw&, const Rect&, const Value&, int) {}
void SetRichTextZoom(int, int) {}
void InitPainterHooks() {}
void InitRichImageTypes() {}

static int sSkinFlag;
int  SkinFlagValue::Get()      { return sSkinFlag; }
void SkinFlagValue::Set(int v) { sSkinFlag = v; }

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
