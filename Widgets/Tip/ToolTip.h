// Tool tips: one shared tip window that shows the tip text of the ctrl under the pointer once
// the pointer rests on it, and at once while a tip was shown a moment ago; the rich-text pop-up
// that closes when it loses activation; and the description mode that shows a ctrl's
// description in that pop-up after a click with the help pointer.
#pragma once

namespace Qel {

class ToolTip : public Ctrl {
public:
	ToolTip();

	void          SetText(const String& s) { text = s; Invalidate(); }
	const String& GetText() const          { return text; }

	// Places the tip at p, moved inside the work area (p receives the place), and opens it
	// owned by the owner's window. False when the tip did not stay open through its opening.
	bool PopUp(Ctrl *owner, Point& p, bool animate);

	void PaintView(Draw& w) override;
	Size MinimumSize() const override;

private:
	String text; // a first byte 1 makes it rich text
};

ToolTip& SharedToolTip();

// The ctrl under the pointer: arms its tip, or shows it at once while tips show at once.
void SyncToolTip(Ctrl *ctrl);
void ShowToolTip();
void CloseToolTip();
bool IsToolTipShowMode();
Ctrl *GetToolTipCtrl();
// The mouse and state hooks that drive the tips; the widget library installs them once.
void InstallToolTipHooks();

// A small rich-text pop-up that closes as soon as it loses activation.
class QTFPopUp : public RichTextCtrl {
public:
	QTFPopUp();

	QTFPopUp& SetWidth(int cx)          { width = cx; return *this; }
	QTFPopUp& SetMaxHeight(int cy)      { maxheight = cy; return *this; }
	int       GetWidth() const          { return width; }
	int       GetMaxHeight() const      { return maxheight; }
	bool      IsOpen() const            { return open; }

	// Sized to its text, placed below the pointer, opened activated and focused.
	void PopUp(Ctrl *owner);
	void CloseIfOpen();

	void CancelTracking() override    { CloseIfOpen(); }
	void WindowDeactivated() override { CloseIfOpen(); }

private:
	int  width = 250;
	int  maxheight = 150;
	bool open = false;
};

// The shared pop-up of the description mode.
QTFPopUp& SharedDescriptionPopUp();
// Waits for a click with the help pointer and shows the description of what was clicked.
void PerformDescription();
// The description of the ctrl or of its nearest ancestor that has one.
String FindDescription(Ctrl *ctrl);

} // namespace Qel
