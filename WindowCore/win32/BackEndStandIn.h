// Stand-ins behind the final names of the Win32 side's services until they land: the back
// end's construction and input steps, the null frame, cursors and key states, timed
// callbacks, the full release of the GUI lock, skin pieces, package initialisers, the drop
// target, the native child host and the system clipboard.
#pragma once

namespace Qel {

void BackEndInitCtrl(Ctrl& ctrl);
void BackEndDropInput(Ctrl& ctrl);
void ClearPaintingFlag();

Image   ArrowCursorImage();
Image   WaitCursorImage();
HCURSOR ImageToCursor(const Image& image, bool asCursor = true);
bool    IsLeftButtonDown();
bool    IsRightButtonDown();
bool    IsMiddleButtonDown();
bool    IsAltDown();

void InitTimedCallQueue();
void SetTimedCall(int delay, const Function<void()>& cb, const void *id = nullptr);
void KillTimedCalls(const void *id);
void KillTimedCallRange(const void *from, const void *to);
bool HasTimedCall(const void *id);
void RunDueTimedCalls(int now);

int  LeaveGuiLockFully();
void EnterGuiLockLevels(int levels);

void PaintLook(Draw& w, const Rect& r, const Value& look, int margin = -1);
void SetRichTextZoom(int m, int d);
void InitPainterHooks();
void InitRichImageTypes();

class SkinFlagValue {
public:
	static int  Get();
	static void Set(int v);
};

IDropTarget *CreateDropTarget(Ctrl *ctrl);

// Hosts a native child window of its own.
class DHCtrl : public Ctrl {
public:
	DHCtrl();
};

void ClearClipboard();
void AppendClipboard(const char *format, const String& data);
void AppendClipboardRender(const char *format, const Value& data, ClipRenderFn render);
void RenderAllClipboardFormats();
void RenderClipboardFormat(UINT format);
void ForgetClipboardRenders();

} // namespace Qel
