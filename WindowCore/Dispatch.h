// Input dispatch and focus: mouse events from a window to the right ctrl (clicks, repeats,
// drags, capture, cursors), keys to the focus ctrl and its parents, the focus and activation
// state with its notifications, the caret, hot keys and the painting switches.
#pragma once

namespace Qel {

// Mouse. The points are in the top ctrl's coordinates.
Image DispatchMousePress(Ctrl *top, int code, Point p, int delta);
Image RouteMouse(Ctrl *ctrl, int code, Point p, int delta);
Image MouseEventToCtrl(Ctrl *ctrl, int code, Point p, int delta);
Ctrl *ChildAtPoint(Ctrl *ctrl, Point& p, bool frameCoordinates);
Image DispatchWindowMouse(Ctrl *top, int code, Point p, int delta);

Ctrl *GetCaptureCtrl();
Ctrl *GetPointerCtrl();
bool  ReleaseCaptureCtrl();
dword GetKeyFlags();
void  KillMouseTimers();
void  SyncPointer();
void  RefreshCursor();
Image OverrideCursor(const Image& image);
Image GetOverrideCursor();
bool  IsWithinDoubleClickTime(dword tick);

void IgnoreMouseUntilRelease();
void IgnoreMouseIfPressed();
void EndIgnoredMouse();
void ResetMouseIgnore();
bool IsMouseIgnored();

// Shows the wait cursor while it lives.
class WaitCursor : NoCopy {
public:
	explicit WaitCursor(bool show = true);
	explicit WaitCursor(int& elapsed); // shown at once when elapsed >= 0
	~WaitCursor();

	void Show();

private:
	Image previous;
	bool  shown = false;
	int  *elapsed = nullptr;
	dword start = 0;
};

// Keys and focus.
bool   DispatchKey(dword key, int count);
String KeyCodeText(dword key);
void   SetAccessKeysShown(Ctrl *ctrl, bool shown);
void   RefreshAccessKeys(Ctrl *ctrl);
bool   SetFocusCore(Ctrl *ctrl, bool activate);
void   ActivateTopCtrl(Ctrl *top);
void   ActivateTopCtrlIfNew(Ctrl *top);
void   DeactivateTopCtrl(Ctrl *top);
void   SyncActiveTopCtrl(Ctrl *top);
void   ProcessDeferredFocus();
void   SyncFocus();
void   RefreshCaret();
void   CaretBlinkTick();
bool   IsCaretPhaseOn();
Ctrl      *GetFocusCtrl();
Ctrl      *GetFocusWindowCtrl();
Ctrl      *GetLastFocusWindowCtrl();
Ctrl      *GetCaretCtrl();
void       ForgetCaretCtrl();
Ctrl      *GetLastEventCtrl();
void       SetLastEventCtrl(Ctrl *ctrl);
Ctrl      *GetActiveTopCtrl();
TopWindow *GetActiveTopWindow();
bool       GetSkipNextKeyUp();
void       SetSkipNextKeyUp(bool b);

// Work left by a dying ctrl that held the focus: its parent takes it after the message.
void SetDeferredFocus(Ctrl *ctrl);

int  RegisterHotKeyCallback(dword key, const Function<void()>& callback);
void UnregisterHotKeyCallback(int id);
bool CallHotKey(int id);             // false for an id without callback
void UnregisterAllHotKeys();
bool IsAltNumpadKey(int vk);

int KeyboardDelayMs();
int KeyboardRepeatMs();

// Painting switches.
void SetAlwaysBackPaint(bool b);
bool IsAlwaysBackPaint();
void AlwaysBackPaintOnLargeMemory();
void SetNeverBackPaint(bool b);
bool IsNeverBackPaint();
void SetPaintDebugDelay(int ms);
bool DefaultFullBackPaint();

} // namespace Qel
