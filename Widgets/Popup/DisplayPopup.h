// The pop-up that shows the whole content of an item (a table cell, a list entry) over the
// item when it is too small for it and the mouse rests on it. It never takes the focus and
// hands clicks and wheel turns on to its owner.
#pragma once

namespace Qel {

class DisplayPopup : public Ctrl {
public:
	DisplayPopup();
	~DisplayPopup() override;

	// The owner reports the item under the mouse, its rectangle in the owner's view.
	void ShowItem(Ctrl *owner, const Rect &item, const Value &value, const Display *display, Color ink,
	              Color paper, dword style, int margin = 0);
	void Dismiss();
	void Resync();
	bool IsOpen() const { return IsWindowOpen(); }
	bool HasMouse() const;
	Point ToOwner(Point p) const;
	DisplayPopup &CenterVertically(bool b = true) {
		centerVertically = b;
		return *this;
	}

	Rect GetScreenItem() const { return screenItem; }
	Ctrl *GetOwnerCtrl() const { return owner; }

	// Every pop-up whose owner is open, brought into line with its item.
	static void SyncAll();

	void PaintView(Draw &w) override;
	void PointerMove(Point p, dword keyflags) override;
	void LeftPress(Point p, dword keyflags) override;
	void LeftDoubleClick(Point p, dword keyflags) override;
	void LeftDragStart(Point p, dword keyflags) override;
	void LeftRelease(Point p, dword keyflags) override;
	void RightPress(Point p, dword keyflags) override;
	void WheelTurn(Point p, int delta, dword keyflags) override;
	void PointerLeave() override;

private:
	DisplayPopup *prev = nullptr; // the process-wide list of pop-ups
	DisplayPopup *next = nullptr;
	PteHandle<Ctrl> owner;
	Rect item = Rect(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
	Rect screenItem = Rect(INT_NULL, INT_NULL, INT_NULL, INT_NULL);
	Value value;
	Color paper;
	Color ink;
	dword style = 0;
	const Display *display = nullptr; // not owned; none: nothing to show
	int margin = 0;
	bool centerVertically = false;
};

} // namespace Qel
