// A table shown as a drop-down list in a pop-up window under (or above) an owner ctrl. It
// closes itself and reports a choice through OnSelect, a dismissal through OnCancel.
#pragma once

namespace Qel {

class PopUpTable : public ArrayCtrl {
public:
	PopUpTable();
	~PopUpTable() override;

	void PopUp(Ctrl *owner, int x, int top, int bottom, int width);
	void PopUp(Ctrl *owner, int width);
	void PopUp(Ctrl *owner);
	void ClosePopup();
	void CancelPopup();
	void MakeSimpleList();

	PopUpTable& SetDropLines(int n)           { dropLines = n; return *this; }
	int         GetDropLines() const          { return dropLines; }
	bool        IsPopUpOpen() const           { return open; }
	Ctrl       *GetPopupWindow()              { return popup.IsEmpty() ? nullptr : &*popup; }

	// The drop-down frame's look; a skin may set it.
	static const Value& FrameLook();
	static void         SetFrameLook(const Value& look);

	void LeftRelease(Point p, dword keyflags) override;
	bool KeyInput(dword key, int count) override;

	Function<void()> OnCancel;
	Function<void()> OnSelect;

protected:
	// The pop-up window; the table is its only child while the list is shown.
	class Popup : public Ctrl {
	public:
		void CancelTracking() override;
		void WindowDeactivated() override;

		PopUpTable *table = nullptr;
	};

	void CancelTrackingPopup();

private:
	int          dropLines = 16;
	int          openGuard = 0;
	bool         open = false;
	One<Popup>   popup;

	void DoClose();
	void OpenWindow(Ctrl *owner);
};

} // namespace Qel
