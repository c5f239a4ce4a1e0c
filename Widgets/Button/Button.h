// Push controls: the press state machine every pressed-and-released control shares, and the
// push button with its styles and the window roles that answer Enter and Escape.
#pragma once

namespace Qel {

// Visual states, the index of every per-state array of the button styles.
enum { CTRL_NORMAL = 0, CTRL_HOT = 1, CTRL_PRESSED = 2, CTRL_DISABLED = 3 };

// Tracks a press from pointer or keyboard to its release and runs the click through PerformClick.
// A push that is cancelled, or whose control is no longer editable at release, ends without a
// click.
class Pusher : public Ctrl {
public:
	Pusher();

	Pusher& AssignLabel(const char *text);
	Pusher& SetFont(Font f);
	Pusher& SetClickFocus(bool b = true) { clickFocus = b; return *this; }

	String  GetLabel() const             { return label; }
	Font    GetFont() const              { return font; }
	int     GetAccessKey() const         { return accessKey; }
	bool    IsPushed() const             { return pushed || keyPushed; }
	bool    IsKeyPushed() const          { return keyPushed; }
	int     VisualState() const;

	void KeyPush();
	bool FinishPush();
	void DropPush();
	void ClickVisually();

	// Runs when a push starts, before any click.
	Function<void()> pressCallback;
	// Runs on pointer auto-repeat and on each further KeyPush while the key is held.
	Function<void()> repeatCallback;

	void   CancelTracking() override;
	void   PointerMove(Point p, dword keyflags) override;
	void   LeftPress(Point p, dword keyflags) override;
	void   LeftAutoRepeat(Point p, dword keyflags) override;
	void   LeftRelease(Point p, dword keyflags) override;
	void   PointerLeave() override;
	bool   KeyInput(dword key, int count) override;
	void   FocusGained() override;
	void   FocusLost() override;
	bool   ShortcutKey(dword key) override;
	dword  UsedAccessKeys() const override;
	void   DistributeAccessKeys(dword used) override;
	void   StateChanged(int reason) override;
	String Description() const override { return label; }

	virtual void RefreshPushState()  { Invalidate(); }
	virtual void RefreshFocusState() { Invalidate(); }
	// The point where a completed push becomes a click, so overriding it changes what mouse and
	// keys do alike.
	virtual void PerformClick()      { RunAction(); }

protected:
	void EndPush();   // both bits cleared and the push state refreshed, no click

	// Follows the pointer during a captured drag: off outside the control, on again inside.
	bool   pushed : 1 = false;
	// Set by KeyPush together with pushed; kept apart so that losing the focus ends only keyboard
	// pushes.
	bool   keyPushed : 1 = false;
	bool   clickFocus : 1 = false;
	// Zero means none, and only then does DistributeAccessKeys choose one.
	int    accessKey = 0;
	String label;
	Font   font = StdFont();
};

// One look of a button, its arrays indexed by the CTRL_ states.
struct ButtonStyle {
	Value look[4];
	Color imageColor[4];
	Color textColor[4];
	Point pressOffset = Point(0, 0);
	// Inset of the focus rectangle from each side: 3 in a view 100 wide draws it 94 wide.
	int   focusMargin = 0;
	int   overPaint = 0;
	Font  font = Font(0, 0);
	Image okImage, cancelImage, exitImage;
	bool  transparent = false;
	// Lets a focused button borrow the OkDefault style.
	bool  focusAsDefault = false;

	static const ButtonStyle& Normal();
	static const ButtonStyle& OkDefault();
	static const ButtonStyle& Edge();
	static const ButtonStyle& LeftEdge();
	static const ButtonStyle& ScrollArrow();
	static const ButtonStyle& Bare();
	static Color NormalImageColor(int i) { return Normal().imageColor[i]; }
};

class Button : public Pusher {
public:
	// OK answers Enter, CANCEL answers Escape and EXIT answers both.
	enum Role { NONE = 0, OK = 1, CANCEL = 2, EXIT = 3 };

	Button();

	Button& MakeOk();
	Button& MakeCancel();
	Button& MakeExit();
	Button& UseStyle(const ButtonStyle& s);
	Button& AutoStyle();
	Button& UseImage(const Image& img);
	Button& UseLabelImage(const Image& img);

	int                GetRole() const  { return role; }
	const Image&       GetImage() const { return image; }
	const ButtonStyle& ActualStyle() const;
	const ButtonStyle& PlacementStyle() const;

	void  PaintView(Draw& w) override;
	int   PaintMargin() const override   { return ActualStyle().overPaint; }
	void  PointerEnter(Point p, dword keyflags) override { Invalidate(); }
	void  PointerLeave() override;
	bool  KeyInput(dword key, int count) override;
	void  FocusGained() override;
	void  FocusLost() override;
	bool  ShortcutKey(dword key) override;
	dword UsedAccessKeys() const override;
	void  DistributeAccessKeys(dword used) override;
	void  ArrangeChildren() override;

private:
	Button& TakeRole(int r, const Image ButtonStyle::*roleImage);
	void    RefreshOkButtons();

	// Null means ActualStyle chooses one; a set style is not owned.
	const ButtonStyle *style = nullptr;
	Image              image;
	// When set, the image is painted in the style's imageColor for the current state.
	bool               monoImage = false;
	byte               role = NONE;
};

} // namespace Qel
