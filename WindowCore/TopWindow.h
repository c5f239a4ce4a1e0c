// TopWindow: a ctrl that is a whole window of its own (dialogs, the main window, prompts):
// its modal run with a result code, the actions behind OK and Cancel, closing, activation
// and the remembered focus, navigation between its ctrls, background, title, icons and
// style flags. Opening, styling and placing its native window are the Win32 side's.
#pragma once

namespace Qel {

// Fills the rectangle with the face colour; one instance serves every window.
class DialogBackgroundCls : public Display {
public:
	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override;
};
const Display& DialogBackground();

// The look of every window's face: Null unless a skin gives it a value.
const Value& DialogFaceLook();
void         SetDialogFaceLook(const Value& look);

bool ReversedButtonOrder();
void SetReversedButtonOrder(bool b);
void ArrangeButtonPair(Ctrl& first, Ctrl& second);

class TopWindow : public Ctrl {
public:
	// Loop codes beside the system's IDOK, IDCANCEL, IDYES and IDNO (1, 2, 6, 7).
	enum { IDEXIT = 9999 };

	// Style flags.
	enum {
		MINIMIZE_BOX     = 0x01,
		MAXIMIZE_BOX     = 0x02,
		DIALOG_FRAME     = 0x04,
		RESIZABLE        = 0x08,
		TOOL_WINDOW      = 0x10,
		FRAMELESS        = 0x20,
		URGENT           = 0x40,
		CLOSE_IS_CANCEL  = 0x80,
	};

	// The record behind the buttons that end the loop with one code.
	class Abreak : public Pte<Abreak> {
	public:
		Abreak(int code, TopWindow& window) : code(code), window(window) {}

		void EndWith();
		void ConfirmAndEnd();
		void DiscardAndEnd();

		int        code;
		TopWindow& window;
	};

	TopWindow();

	int  RunModal(bool appModal = false);
	int  ExecuteModal();
	void EndModal(int code)              { EndLoop(code); }
	bool AcceptBreak(int code);
	void RejectBreak(int code);

	Abreak *FindAction(int code) const;
	Abreak& FindOrAddAction(int code);
	Function<void()> MakeBreakAction(int code);
	Function<void()> MakeAcceptAction(int code);
	Function<void()> MakeRejectAction(int code);
	TopWindow& SetBreakButton(Ctrl& ctrl, int code)  { ctrl.SetAction(MakeBreakAction(code)); return *this; }
	TopWindow& SetAcceptButton(Ctrl& ctrl, int code) { ctrl.SetAction(MakeAcceptAction(code)); return *this; }
	TopWindow& SetRejectButton(Ctrl& ctrl, int code) { ctrl.SetAction(MakeRejectAction(code)); return *this; }

	void Backup();
	void Restore();
	void CloseInLoop();

	TopWindow&     SetCaption(const String& text);
	TopWindow&     SetCaptionW(const WString& text);
	const WString& GetTitle() const      { return title; }

	TopWindow& AllowResize(bool b = true)   { return SetStyleFlag(RESIZABLE, b); }
	TopWindow& AllowMinimize(bool b = true) { return SetStyleFlag(MINIMIZE_BOX, b); }
	TopWindow& AllowMaximize(bool b = true) { return SetStyleFlag(MAXIMIZE_BOX, b); }
	TopWindow& SetToolWindow(bool b = true) { return SetStyleFlag(TOOL_WINDOW, b); }
	TopWindow& SetUrgent(bool b = true);
	TopWindow& SetFrameless(bool b = true);
	TopWindow& SetCloseIsCancel(bool b = true) { flags = b ? flags | CLOSE_IS_CANCEL : flags & ~CLOSE_IS_CANCEL; return *this; }
	byte       GetStyleFlags() const     { return flags; }

	TopWindow&   SetIcon(const Image& small);
	TopWindow&   SetLargeIcon(const Image& large);
	TopWindow&   SetIcons(const Image& small, const Image& large);
	const Image& GetIcon() const         { return icon; }
	const Image& GetLargeIcon() const    { return largeIcon; }
	void         InheritIcons();

	TopWindow& SetBackground(const DisplayedValue& v);
	TopWindow& SetBackgroundLook(const Value& (*look)());
	const DisplayedValue& GetBackground() const { return background; }

	void SetInitialFocus(Ctrl& ctrl);
	void FocusOnOpen();
	void InitialPlacement(Ctrl *owner);
	void MaximizeIfTooWide(int width);

	int  GetCentring() const             { return centring; }
	void SetCentring(int mode)           { centring = mode & 3; }
	int  GetWindowState() const          { return windowState; }
	void SetWindowState(int state)       { windowState = byte(state); }
	const Rect& GetNormalRect() const    { return normalRect; }
	void SetNormalRect(const Rect& r)    { normalRect = r; }
	bool IsFullScreen() const            { return fullScreen; }
	// Access keys are given to the ctrls that have none when the window opens (on by default).
	TopWindow& AssignAccessKeys(bool b = true) { autoAccessKeys = b; return *this; }
	bool AssignsAccessKeys() const       { return autoAccessKeys; }
	byte GetFlagByte() const             { return flagByte; }
	void SetFlagByte(byte b)             { flagByte = b; }

	// Run when the window is asked to close: CloseWindow by default.
	Function<void()>& WhenClose()        { return closeCallback; }

	// The Win32 side: styles, title, icons, opening and window states.
	void ApplyStyle();
	void ApplyTitle();
	void ReleaseIcons();
	void OpenWith(HWND owner);
	void OpenOver(Ctrl& ctrl);
	void OpenOverActive();
	void OpenUnowned();
	void MinimizeWindow(bool effect = true);
	void MaximizeWindow();
	void RestoreWindow(bool effect = true);
	void SetFullScreen(bool on);
	void SetStyle(dword style);
	void SetExStyle(dword exStyle);
	void ApplyTopMost(bool topMost, bool stayOnTop = false);
	bool WantsTopMost() const;
	void StreamPlacement(Stream& s, bool reminimize = false);
	dword GetNativeStyle() const         { return nativeStyle; }
	dword GetNativeExStyle() const       { return nativeExStyle; }
	void  SetNativeStyleWords(dword style, dword exStyle) { nativeStyle = style; nativeExStyle = exStyle; }
	HICON GetNativeIcon() const          { return nativeIcon; }
	HICON GetNativeLargeIcon() const     { return nativeLargeIcon; }
	void  SetNativeIcons(HICON small, HICON large) { nativeIcon = small; nativeLargeIcon = large; }

	LRESULT HandleWindowMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
	bool    ConfirmInput() override;
	void    DiscardInput() override;
	void    PaintView(Draw& w) override;
	void    WindowActivated() override;
	void    WindowDeactivated() override;
	bool    KeyInput(dword key, int count) override;
	void    ChildFocusGained() override;
	Size    MinimumSize() const override;
	Size    StandardSize() const override;
	bool    ShowsEnabled() const override;
	void    CloseWindow() override;
	String  Description() const override;
	void    NoteMinimumSize(Size sz) override;

	virtual void PrepareShutdown();

	~TopWindow() override;

private:
	Vector<Abreak *> actions;            // owned
	PteHandle<Ctrl>  remembered;
	String           backup;
	DisplayedValue   background;
	Size             minSize = Size(80, 20);
	byte             flagByte = 1;
	bool             fullScreen = false;
	bool             autoAccessKeys = true;
	byte             centring : 2 = 1;
	Rect             normalRect;
	WString          title;
	byte             flags = 0;
	byte             windowState = 2;
	Image            icon, largeIcon;
	const Value&   (*look)();
	dword            nativeStyle = 0, nativeExStyle = 0;
	HICON            nativeIcon = nullptr, nativeLargeIcon = nullptr;
	Function<void()> closeCallback;

	TopWindow& SetStyleFlag(int flag, bool b);
};

// Adds the window's frame sizes to a layout's size and notes the result as its minimum.
void ApplyLayoutSize(TopWindow& window, Size& size);
void ApplyLayoutSizeXY(TopWindow& window, int cx, int cy);

// Asks every open and enabled window to close, each once, when the session ends.
void ShutdownTopWindows();

} // namespace Qel
