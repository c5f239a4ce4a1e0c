// The edit field's mouse: the cursor placed and the selection made by clicks and drags, words
// and the whole text by double and triple clicks, the middle button's paste, the context menu
// and the hot edge.
#include <Widgets/Widgets.h>

namespace Qel {

void EditField::LeftPress(Point p, dword keyflags)
{
	int i = CharIndexAt(p.x);
	if(!HasFocus()) {
		ForceFocus();
		if(flags & CLICK_SELECTS_ALL) {
			SelectAll();
			return;
		}
		bool had = anchor >= 0;
		scroll = 0;
		anchor = -1;
		cursor = i;
		NoteSelection();
		UpdateView(had);
	}
	pressedInSelection = false;
	int l, h;
	if(GetSelection(l, h) && l <= i && i < h) {
		// Either a drag of the selection or a release that collapses it follows.
		pressedInSelection = true;
		return;
	}
	GrabPointer();
	if(keyflags & K_SHIFT) {
		if(anchor < 0)
			anchor = cursor;
	}
	else
		anchor = -1;
	cursor = i;
	NoteSelection();
	UpdateView(true);
}

void EditField::PointerMove(Point p, dword)
{
	if(!HoldsCapture())
		return;
	if(anchor < 0)
		anchor = cursor;
	cursor = CharIndexAt(p.x);
	NoteSelection();
	UpdateView(true);
}

void EditField::LeftRelease(Point p, dword)
{
	int i = CharIndexAt(p.x);
	int l, h;
	if(GetSelection(l, h) && l <= i && i < h && !HoldsCapture() && pressedInSelection) {
		anchor = -1;
		cursor = i;
		NoteSelection();
	}
	UpdateView(true);
	pressedInSelection = false;
}

void EditField::LeftDoubleClick(Point, dword)
{
	int64 l, h;
	if(FindWord(cursor, l, h))
		SelectRange((int)l, (int)h);
}

void EditField::LeftTripleClick(Point, dword)
{
	anchor = 0;
	cursor = text.GetCount();
	NoteSelection();
	UpdateView(true);
}

void EditField::MiddlePress(Point p, dword keyflags)
{
	if(!IsEditable())
		return;
	PasteClip clip; // the system clipboard
	if(!AcceptsClipText(clip))
		return;
	WString s = GetClipText(clip);
	if(pasteFilter)
		pasteFilter(s);
	pressedInSelection = false;
	LeftPress(p, keyflags);
	// A middle click pastes; it starts no drag selection.
	ReleasePointer();
	InsertAtCursor(s);
	RunAction();
	UpdateView(true);
}

void EditField::RightPress(Point, dword)
{
	// The focus moves to the menu while it runs: the selection stays for its commands.
	keepSelectionForced = true;
	BarBuilder menu = menuCallback;
	PteHandle<Ctrl> self(this);
	MenuBar::RunPopupMenu(GetActiveTopCtrl(), menu, GetPointerPos());
	if(!self)
		return;
	ForceFocus();
	keepSelectionForced = false;
}

void EditField::PointerEnter(Point, dword)
{
	edge.SetHot(true);
	RefreshEdge();
}

void EditField::PointerLeave()
{
	edge.SetHot(false);
	RefreshEdge();
}

void EditField::CancelTracking()
{
	keepSelectionForced = false;
	pressedInSelection = false;
	if(dropCaret.right > dropCaret.left)
		InvalidateFrameRect(dropCaret);
	dropCaret = Rect(0, 0, 0, 0);
}

} // namespace Qel
