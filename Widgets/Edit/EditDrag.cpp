// The edit field's drag and drop: the selection dragged out as text, text dropped in with a
// drop caret and automatic scrolling near the edges, and the selection offered as data.
#include <Widgets/Widgets.h>

namespace Qel {

// Runs both ends of a text drag. The source side renders the selection, waits in StartDrag and
// afterwards removes the moved characters; the target side draws a drop caret while the pointer
// hovers and inserts once the clip's text is accepted. When one field is both, DropOver removes
// the selection itself and sets the action to 1, so the source does not remove it a second time.
// Data requested later comes from the range that NoteSelection recorded, not from the live cursor
// and anchor.
void EditField::LeftDragStart(Point p, dword)
{
	if((flags & PASSWORD) || HoldsCapture())
		return;
	int i = std::min(CharIndexAt(p.x), text.GetCount());
	int l, h;
	// A drag starts only from a press on the selection, both ends included.
	if(!GetSelection(l, h) || i < l || i > h)
		return;
	WString sel = text.Mid(l, h - l);
	Size sz(126, 106);
	if(IsUHDMode())
		sz = Size(2 * sz.cx, 2 * sz.cy);
	ImageDraw w(sz);
	w.DrawWString(0, 0, sel, StdFont(), DefaultInk);
	// The alpha layer is black where the picture is transparent and white on the glyphs, so the
	// text shows without a background.
	w.AlphaDraw().FillRect(0, 0, sz.cx, sz.cy, Color(0, 0, 0));
	w.AlphaDraw().DrawWString(0, 0, sel, StdFont(), Color(255, 255, 255));
	ClipDataMap data;
	PutClipboardTextFormats(data, sel);
	// FocusLost would drop the selection when the target takes the focus; the flag prevents that,
	// and its earlier value returns after the drag.
	bool keep = keepSelectionForced;
	keepSelectionForced = true;
	// The drop can run code that destroys this field, so no member may be touched until the handle
	// has been checked.
	PteHandle<Ctrl> self(this);
	int action = StartDrag(data, w.ToImage(), 3);
	if(!self)
		return;
	keepSelectionForced = keep;
	if(action == 2 && IsEditable()) {
		CollapseSelection();
		SaveUndo();
		int n = text.GetCount();
		// The text may have become shorter during the drag. With l = 6, h = 9 and 4 characters
		// left, l becomes 4 and nothing is removed.
		l = std::min(l, n);
		text.Remove(l, std::min(h, n) - l);
		TextChangedFrom(l);
		cursor = std::min(cursor, text.GetCount());
		anchor = -1;
		NoteSelection();
		NoteEdit();
		scroll = 0;
		UpdateView(true);
		RunAction();
	}
}

void EditField::DropOver(Point p, PasteClip& clip)
{
	if(!IsEditable())
		return;
	int i = CharIndexAt(p.x);
	if(AcceptsClipText(clip)) {
		SaveUndo();
		WString s = GetClipText(clip);
		bool fromHere = GetDragSourceCtrl() == this;
		int l, h;
		if(GetSelection(l, h)) {
			if(l <= i && i < h) {
				// Dropped into its own selection: it replaces the selection, and a drag from
				// this field has nothing left to remove.
				RemoveSelection();
				if(fromHere)
					clip.SetAction(1);
				i = l;
			}
			else if(clip.IsMove() && fromHere) {
				RemoveSelection();
				clip.SetAction(1);
				// Removing the selection moves what lies behind it: with 2 to 5 selected, a drop
				// at 8 goes in at 5.
				if(h <= i)
					i -= h - l;
			}
		}
		int n = Insert(i, s);
		ForceFocus();
		if(n) {
			// Insert may have filtered characters out, so the new selection spans the n characters
			// really added, not the length of s.
			anchor = std::max(i, 0);
			cursor = std::min(i + n, text.GetCount());
		}
		else {
			cursor = i;
			anchor = -1;
		}
		NoteSelection();
		UpdateView(true);
		RunAction();
	}
	else if(clip.IsAccepted()) {
		int left = PixelOffset(i) - scroll - font.GetRightSpace('o') + 2;
		int top = TextTop();
		Rect r(left, top, left + 1, top + std::min(font.GetAscent() + font.GetDescent(), ViewSize().cy - 2 * top));
		if(r != dropCaret) {
			InvalidateFrameRect(dropCaret);
			InvalidateFrameRect(r);
			dropCaret = r;
		}
	}
}

void EditField::DropAutoRepeat(Point p)
{
	if(!IsEditable())
		return;
	int w = ViewSize().cx;
	// A view 60 wide scrolls within 10 pixels of either edge, one 300 wide within 16.
	int margin = std::min(w / 6, 16);
	int to = scroll;
	if(p.x > w - margin)
		to += 3;
	else if(p.x < margin)
		to -= 3;
	int all = PixelOffset(text.GetCount());
	to = std::clamp(to, 0, std::max(all - w + 2, 0));
	if(to != scroll) {
		scroll = to;
		Invalidate();
		SyncCaret();
	}
}

void EditField::DropLeave()
{
	InvalidateFrameRect(dropCaret);
	dropCaret = Rect(0, 0, 0, 0);
}

String EditField::RenderSelectionData(const String& format) const
{
	int n = text.GetCount();
	// The recorded range can be stale after the text has changed, so it is checked against the
	// present length.
	if((flags & PASSWORD) || offeredLow < 0 || offeredHigh < 0 || offeredLow > n || offeredHigh > n)
		return String();
	int l = std::min(offeredLow, offeredHigh), h = std::max(offeredLow, offeredHigh);
	return RenderClipFormatData(format.Begin(), text.Mid(l, h - l));
}

} // namespace Qel
