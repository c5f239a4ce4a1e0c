// The rich-text view's input: links under the pointer, selection by mouse and keys, the
// repaint of a changed selection, and copying it as plain text with CR-LF line breaks.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Mouse and key handlers move two text positions, anchor and cursor, and SyncSelection turns them
// into the ordered, clamped pair selstart and selend that copying reads. A press outside a link
// captures the pointer; while it is held, moves shift only the cursor end. Hit tests and scrolling
// compare text points with caret boxes measured against PageRect, so both must stay in that space.
// Handlers scroll to the cursor before SyncSelection, whose repaint bands depend on the scroll
// position.
bool IsWordCharacter(int c) {
	return (c >= '0' && c <= '9') || IsLetterChar(c);
}

} // namespace

String RichTextView::LinkAt(int pos, Point tp) const {
	RichPosInfo f = text.PositionInfo(pos);
	// An object answers for itself and takes the point relative to its own top left corner.
	if(f.chr == -1) {
		RichCaret c = text.CaretAt(pos, PageRect());
		return f.object.GetType().TextAtCtx(f.object.GetData(), f.object.GetSize(),
		                                     Point(tp.x - c.left, tp.y - c.top), nullptr);
	}
	if(f.chr == 10)
		return String();
	RichCaret c = text.CaretAt(pos, PageRect());
	// A point outside the character's box gives no link, even when pos was found from that same
	// point.
	bool inside = tp.x >= c.left && tp.x < c.right && tp.y >= c.top && tp.y < c.bottom;
	return inside ? f.format.char_format.link : String();
}

Image RichTextView::PointerImage(Point p, dword) {
	int pos = PositionAtPoint(p);
	if(WhenLink && pos >= 0 && !LinkAt(pos, ToTextPoint(p)).IsEmpty())
		return HandCursorImage();
	return HoldsCapture() ? IBeamCursorImage() : ArrowCursorImage();
}

void RichTextView::LeftPress(Point p, dword keyflags) {
	int pos = PositionAtPoint(p);
	if(pos < 0) {
		cursor = anchor = 0;
		return;
	}
	String link = LinkAt(pos, ToTextPoint(p));
	// A press on a link ends here, leaving the cursor, the selection and the capture as they were.
	if(!link.IsEmpty()) {
		if(WhenLink)
			WhenLink(link);
		return;
	}
	cursor = pos;
	// With Shift the old anchor stays, so the press extends the selection instead of starting one.
	if(!(keyflags & K_SHIFT))
		anchor = pos;
	SyncSelection();
	ForceFocus();
	GrabPointer();
}

void RichTextView::PointerMove(Point p, dword) {
	int pos = PositionAtPoint(p);
	// Runs before the capture test, so hovering is reported too, with a negative position where
	// there is no text.
	if(WhenMouseMove)
		WhenMouseMove(pos);
	if(!HoldsCapture())
		return;
	if(pos < 0) {
		// Dragged above or below the text: the selection runs to its start or its end.
		Point tp = ToTextPoint(p);
		pos = tp.y < 0 ? 0 : text.TextLength();
	}
	cursor = pos;
	RichCaret c = text.CaretAt(pos, PageRect());
	scrollbar.MakeVisible(c.top, c.bottom - c.top);
	SyncSelection();
}

void RichTextView::LeftAutoRepeat(Point p, dword keyflags) {
	// MakeVisible may have scrolled, so the same point can now lie over other text and a still
	// pointer keeps selecting.
	PointerMove(p, keyflags);
}

void RichTextView::LeftDoubleClick(Point p, dword) {
	int pos = PositionAtPoint(p);
	if(pos < 0)
		return;
	WString plain = text.ExtractPlainText(false);
	int n = plain.GetLength();
	// The plain text is indexed by text position, which relies on one character per position.
	if(pos >= n || !IsWordCharacter(plain[pos]))
		return;
	anchor = pos;
	while(anchor > 0 && IsWordCharacter(plain[anchor - 1]))
		anchor--;
	cursor = pos;
	while(cursor < n && IsWordCharacter(plain[cursor]))
		cursor++;
	// Trailing spaces join the word: in "one two  x" a double click at 5 gives anchor 4 and cursor
	// 9.
	while(cursor < n && plain[cursor] == ' ')
		cursor++;
	SyncSelection();
	ForceFocus();
}

void RichTextView::LeftTripleClick(Point p, dword) {
	int pos = PositionAtPoint(p);
	if(pos < 0)
		return;
	RichPosInfo f = text.PositionInfo(pos);
	anchor = pos - f.pos_in_para;
	// The extra 1 takes in the paragraph's end: pos 12 with pos_in_para 4 and para_length 10
	// selects 8 to 19. SyncSelection cuts this back at the end of the text.
	cursor = anchor + f.para_length + 1;
	SyncSelection();
	ForceFocus();
}

void RichTextView::RightPress(Point, dword) {
	MenuBar::RunPopupMenu(GetActiveTopCtrl(), [this](Bar& bar) {
		bar.AddItem(selstart < selend, TranslateText("Copy"), CtrlImg::copy(), [this] { Copy(); })
		   .SetAccelKey(K_CTRL | K_VIRTUAL | 'C');
	}, GetPointerPos());
}

void RichTextView::SetSelection(int anchorPos, int cursorPos) {
	anchor = anchorPos;
	cursor = cursorPos;
	SyncSelection();
}

// Only the bands between the old and the new ends repaint, unless an end moved into another
// table cell, where the selection's shape changes as a whole.
void RichTextView::SyncSelection() {
	int len = text.TextLength();
	int l = std::clamp(std::min(anchor, cursor), 0, len);
	int h = std::clamp(std::max(anchor, cursor), 0, len);
	if(l == selstart && h == selend)
		return;
	auto sameCell = [&](int a, int b) {
		RichPosInfo x = text.PositionInfo(a), y = text.PositionInfo(b);
		return x.table_number == y.table_number && x.cell == y.cell && x.level == y.level &&
		       x.parent_table_number == y.parent_table_number;
	};
	// Must run while selstart and selend still hold the old ends. Going from 5-9 to 5-12 repaints
	// around 5 and from 9 to 12.
	if(sameCell(l, selstart) && sameCell(h, selend)) {
		RefreshRange(l, selstart);
		RefreshRange(h, selend);
	}
	else
		Invalidate();
	selstart = l;
	selend = h;
}

void RichTextView::RefreshRange(int a, int b) {
	int len = text.TextLength();
	// One position more on each side, kept within the text; the band spans the view's width
	// because the range may cross lines.
	RichCaret c1 = text.CaretAt(std::max(0, std::min(a, b) - 1), PageRect());
	RichCaret c2 = text.CaretAt(std::min(len, std::max(a, b) + 1), PageRect());
	int dy = CenterOffset() - scrollbar.GetPosition();
	int y1 = margin.top + ToPixels(c1.top + dy), y2 = margin.top + ToPixels(c2.bottom + dy) + 1;
	InvalidateFrameRect(Rect(0, y1, ViewSize().cx, y2)); // view coordinates
}

bool RichTextView::MoveCursor(int pos) {
	// Still true, so Shift+Left at position 0 counts as handled and goes no further.
	if(pos < 0 || pos > text.TextLength())
		return true;
	cursor = pos;
	RichCaret c = text.CaretAt(pos, PageRect());
	scrollbar.MakeVisible(c.top, c.bottom - c.top);
	SyncSelection();
	return true;
}

bool RichTextView::KeyInput(dword key, int) {
	switch(key) {
	case K_SHIFT | K_INSERT:
	case K_CTRL | K_VIRTUAL | 'C':
		Copy();
		return true;
	case K_SHIFT | K_LEFT:
		return MoveCursor(cursor - 1);
	case K_SHIFT | K_RIGHT:
		return MoveCursor(cursor + 1);
	case K_SHIFT | K_UP:
	case K_SHIFT | K_DOWN: {
		RichCaret c = text.CaretAt(cursor, PageRect());
		return MoveCursor(text.VerticalMove(cursor, c.left, PageRect(), key == (K_SHIFT | K_UP) ? -1 : 1));
	}
	}
	return scrollbar.VertKey(key, true);
}

WString RichTextView::SelectionText() const {
	// With nothing selected the whole text is taken.
	if(selstart >= selend)
		return text.ExtractPlainText(true);
	// Line breaks gain their CR only after the cut, since added characters would shift the indexes
	// away from text positions.
	WString plain = text.ExtractPlainText(false);
	int from = std::clamp(selstart, 0, plain.GetLength());
	int count = std::clamp(selend - selstart, 0, plain.GetLength() - from);
	WString part = plain.Mid(from, count);
	WStringBuffer out;
	for(int i = 0; i < part.GetLength(); i++) {
		if(part[i] == '\n')
			out.Cat(wchar(13));
		out.Cat(part[i]);
	}
	return WString(out);
}

void RichTextView::Copy() {
	ClearClipboard();
	AppendClipboardWString(SelectionText());
}

String RichTextView::RenderSelectionData(const String& format) const {
	return RenderClipFormatData(format.Begin(), SelectionText());
}

} // namespace Qel
