// A file selector that comes with a small button: put as a frame at the right edge of an edit
// field, the button opens the selector on the field's path and writes the chosen path back.
#pragma once

namespace Qel {

class FileSelButton : public FileSel {
public:
	enum { MODE_OPEN, MODE_SAVE, MODE_SELECTDIR };

	explicit FileSelButton(int mode = MODE_OPEN, const char *title = nullptr);

	// The button as a frame of the target, which becomes its parent.
	void Attach(Ctrl& target)               { target.AppendFrame(button); }
	void Detach();
	Button& GetButton()                     { return button; }

	Function<void()> OnSelected;

private:
	FrameRight<Button> button;
	String             buttonTitle;
	int                buttonMode;

	void OnPush();
};

} // namespace Qel
