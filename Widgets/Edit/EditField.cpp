// The edit field's text and value, selection, insertion, undo, commands and the geometry of
// its text line.
#include <Widgets/Widgets.h>

namespace Qel {

// Keeps a line of text together with cursor, anchor, scroll and a cache of prefix widths, and
// keeps these consistent through edits. An edit changes the text, marks the cached widths from
// that place on as stale, corrects the cursor, records the selection for data requests and ends in
// UpdateView, which clamps positions and scrolls the cursor into sight. Typed and pasted text
// passes through Insert, where filters and the length limit apply. Values enter and leave through
// converters. SaveUndo has to run before the text changes, as there is a single undo level.
int CharFilterNoControl(int c)
{
	return c >= 32 && c < 65536 ? c : 0;
}

EditField::EditField()
{
	Reset();
	menuCallback = [this](Bar& bar) { StandardMenu(bar); };
}

EditField::~EditField() = default;

void EditField::Reset()
{
	ReplaceText(WString());
	cursor = scroll = 0;
	ClearModified();
	anchor = -1;
	flags = AUTO_FORMAT;
	filter = CharFilterNoControl;
	convert = &GetNoConvert();
	inactiveConvert = nullptr;
	maxChars = INT_MAX;
	autoSizeMax = 0;
	charset = CHARSET_UTF8;
	SetStyle(EditFieldStyle::Default());
	PutFrame(0, edge);
	font = StdFont();
	prefixValid = 0;
	ink = Color();
	offeredLow = offeredHigh = -1;
}

EditField& EditField::Flag(int bit, bool b, bool repaint)
{
	flags = b ? flags | bit : flags & ~bit;
	// Password characters are measured as asterisks, so widths cached in the other mode no longer
	// hold.
	if(bit == PASSWORD)
		prefixValid = 0;
	if(repaint) {
		RefreshEdge();
		UpdateView(true);
	}
	return *this;
}

// Text and value.

void EditField::ReplaceText(const WString& s)
{
	// Setting the same text again leaves cursor, selection and scroll where the user has them.
	if(s.IsEqual(text)) {
		NoteEdit();
		return;
	}
	SetText(s);
	scroll = 0;
	// With the focus the new text is selected as a whole, so typing replaces it; without it the
	// field shows the start of the text.
	if(HasFocus()) {
		cursor = text.GetCount();
		anchor = 0;
	}
	else {
		cursor = 0;
		anchor = -1;
	}
	NoteSelection();
	NoteEdit();
	UpdateView(true);
}

void EditField::EraseAll()
{
	ReplaceText(WString());
	cursor = scroll = 0;
}

void EditField::PutValue(const Value& v)
{
	const Convert *c = !HasFocus() && inactiveConvert ? inactiveConvert : convert;
	ReplaceText(c->Format(v).GetWString());
}

Value EditField::FetchValue() const
{
	// Scanning uses convert even when inactiveConvert wrote the text, so convert must be able to
	// read the inactive format too.
	return convert->Scan(Value(text));
}

// Selection and cursor.

void EditField::NoteSelection()
{
	int l, h;
	if(GetSelection(l, h)) {
		offeredLow = l;
		offeredHigh = h;
	}
	else
		offeredLow = offeredHigh = -1;
}

void EditField::SelectRange(int l, int h)
{
	// An empty or reversed range just places the cursor at l; UpdateView then clamps it to the
	// text.
	if(l < h) {
		anchor = std::max(l, 0);
		cursor = std::min(h, text.GetCount());
	}
	else {
		anchor = -1;
		cursor = l;
	}
	NoteSelection();
	UpdateView(true);
}

bool EditField::GetSelection(int& l, int& h) const
{
	// An anchor equal to the cursor counts as no selection. The ends come out in order: anchor 7
	// and cursor 3 give 3 and 7.
	if(anchor >= 0 && anchor != cursor) {
		l = std::min(anchor, cursor);
		h = std::max(anchor, cursor);
		return true;
	}
	l = h = cursor;
	return false;
}

void EditField::SelectAll()
{
	anchor = 0;
	cursor = text.GetCount();
	NoteSelection();
	UpdateView(true);
}

void EditField::CollapseSelection()
{
	int l, h;
	if(GetSelection(l, h)) {
		cursor = l;
		anchor = -1;
		scroll = 0;
		NoteSelection();
		UpdateView(true);
	}
}

void EditField::MoveCursor(int pos, bool select)
{
	// Dropping a selection needs a repaint to clear its highlight, so its presence is noted before
	// the anchor changes.
	bool had = anchor >= 0;
	if(select) {
		if(anchor < 0)
			anchor = cursor;
	}
	else
		anchor = -1;
	cursor = pos;
	NoteSelection();
	UpdateView(had || select);
}

// Editing.

int EditField::Insert(int pos, const WString& s)
{
	if(!IsEditable())
		return 0;
	WString add;
	for(int i = 0; i < s.GetCount(); i++) {
		int c = s[i];
		// Input ends at the first control code other than a tab, so pasting two lines inserts the
		// first one.
		if(c < 32 && c != '\t')
			break;
		// A tab is filtered as a space and then added four times. Either filter may replace a
		// character, or drop it by returning 0.
		int f = filter(c == '\t' ? ' ' : c);
		if(!f)
			continue;
		int g = convert->Filter(f);
		if(!g)
			continue;
		if(charset != CHARSET_UTF8 && !UnicodeToByte(g, charset, 0))
			continue;
		add.Cat(g, c == '\t' ? 4 : 1);
	}
	// The sum is taken in 64 bits so it cannot overflow. Too long an insertion is refused as a
	// whole: with a limit of 10 and 8 characters present, adding 3 changes nothing and returns 0.
	if((int64)maxChars < (int64)text.GetCount() + add.GetCount()) {
		BeepExclamation();
		return 0;
	}
	pos = std::clamp(pos, 0, text.GetCount());
	text.Insert(pos, add);
	TextChangedFrom(pos);
	NoteEdit();
	// Neither the cursor nor the undo state is touched here; callers save undo first and advance
	// the cursor by this count.
	return add.GetCount();
}

void EditField::InsertChar(int c)
{
	if(!IsEditable())
		return;
	if((flags & INITIAL_CAPS) && cursor == 0 && text.IsEmpty())
		c = ToUpperChar(c);
	WString s;
	s.CatChar(c);
	cursor += Insert(cursor, s);
	UpdateView(true);
}

void EditField::InsertAtCursor(const WString& s)
{
	if(!IsEditable())
		return;
	// RemoveSelection has already saved undo when it returns true. Saving again would overwrite
	// that state with text that lacks the selection.
	if(!RemoveSelection())
		SaveUndo();
	cursor += Insert(cursor, s);
	UpdateView(true);
}

void EditField::RemoveChars(int pos, int count)
{
	if(!IsEditable())
		return;
	pos = std::clamp(pos, 0, text.GetCount());
	// With 5 characters, removing 9 from position 3 removes 2.
	count = std::clamp(count, 0, text.GetCount() - pos);
	text.Remove(pos, count);
	TextChangedFrom(pos);
	cursor = std::min(cursor, text.GetCount());
	SyncCaret();
	NoteEdit();
}

void EditField::SaveUndo()
{
	undoText = text;
	undoCursor = cursor;
	undoAnchor = anchor;
}

bool EditField::RemoveSelection()
{
	int l, h;
	if(!GetSelection(l, h)) {
		anchor = -1;
		NoteSelection();
		return false;
	}
	SaveUndo();
	// A read-only field keeps its text and just loses the selection; the result is still true.
	if(IsEditable()) {
		text.Remove(l, h - l);
		TextChangedFrom(l);
		cursor = std::min(cursor, text.GetCount());
		SyncCaret();
		NoteEdit();
	}
	cursor = l;
	anchor = -1;
	scroll = 0;
	NoteSelection();
	return true;
}

// Commands.

void EditField::Undo()
{
	if(!IsEditable())
		return;
	// Swapping, rather than copying back, lets a second Undo restore the undone text.
	std::swap(text, undoText);
	prefixValid = 0;
	std::swap(cursor, undoCursor);
	cursor = std::clamp(cursor, 0, text.GetCount());
	undoAnchor = anchor;
	anchor = -1;
	NoteSelection();
	EditAction();
	UpdateView(true);
}

void EditField::Cut()
{
	if(!IsEditable())
		return;
	Copy();
	RemoveSelection();
	RunAction();
	UpdateView(true);
}

void EditField::Copy()
{
	if(flags & PASSWORD)
		return;
	int l, h;
	if(!GetSelection(l, h)) {
		l = 0;
		h = text.GetCount();
	}
	ClearClipboard();
	AppendClipboardWString(text.Mid(l, h - l));
}

void EditField::Paste()
{
	if(!IsEditable())
		return;
	WString s = ReadClipboardWideText();
	// The callback edits the text in place before Insert applies its own filters and the length
	// limit.
	if(pasteFilter)
		pasteFilter(s);
	if(!RemoveSelection())
		SaveUndo();
	cursor += Insert(cursor, s);
	// The view is brought up to date before the action runs, and again afterwards because the
	// action may have changed the field.
	UpdateView(true);
	RunAction();
	UpdateView(true);
}

void EditField::Erase()
{
	if(!IsEditable())
		return;
	// Without a selection the whole text is selected first, so RemoveSelection empties the field
	// and saves undo in one go.
	if(!HasSelection()) {
		anchor = 0;
		cursor = text.GetCount();
	}
	RemoveSelection();
	UpdateView(true);
}

// Appearance.

EditField& EditField::SetStyle(const EditFieldStyle& s)
{
	style = &s;
	edge.Set(this, s.edge, s.activeEdge);
	SyncLayout(1);
	RefreshEdge();
	return *this;
}

EditField& EditField::SetFont(Font f)
{
	font = f;
	prefixValid = 0;
	UpdateView(true);
	return *this;
}

EditField& EditField::SetInk(Color c)
{
	ink = c;
	Invalidate();
	return *this;
}

EditField& EditField::SetNullText(const Image& icon, const char *t, Font f, Color c)
{
	nullIcon = icon;
	nullText = String(t).ToWString();
	nullText.CatChar(' ');
	nullFont = f;
	nullInk = c;
	Invalidate();
	return *this;
}

EditField& EditField::SetNullText(const char *t, Font f, Color c)
{
	return SetNullText(Image(), t, f, c);
}

EditField& EditField::SetNullText(const Image& icon, const char *t, Color c)
{
	// The italic font derives from the field's font at this moment; a later SetFont does not alter
	// it.
	return SetNullText(icon, t, Font(font).Italic(), c);
}

EditField& EditField::SetNullText(const char *t, Color c)
{
	return SetNullText(Image(), t, Font(font).Italic(), c);
}

void EditField::RefreshEdge()
{
	// There is no style until Reset reaches SetStyle.
	if(!style)
		return;
	// A skin writes the style in place: whether the edge follows the state is read anew.
	edge.Set(this, style->edge, style->activeEdge);
	Color paper = PaperColor();
	edge.SetColor(style->colorEdge, paper);
	if(paperCallback)
		paperCallback(paper);
	InvalidateFrame();
}

bool EditField::IsEdgeShown() const
{
	// Compared by address: Reset installs the field's own edge as frame 0, and another frame put
	// there makes this false.
	return &GetFrame(0) == &edge;
}

// Geometry.

int EditField::CharWidth(int c) const
{
	if(flags & PASSWORD)
		c = '*';
	else if(c < 32)
		c = 0x25AF;
	return font.GetCharWidth(c);
}

int EditField::TextWidth(const wchar *s, int n, bool password) const
{
	int w = 0;
	for(int i = 0; i < n; i++)
		w += font.GetCharWidth(password ? '*' : s[i] < 32 ? 0x25AF : s[i]);
	return w;
}

int EditField::PixelOffset(int n) const
{
	n = std::clamp(n, 0, text.GetCount());
	if(prefixValid == 0) {
		prefix.SetCount(1);
		prefix[0] = 0;
		prefixValid = 1;
	}
	// Measuring resumes at the last valid width. With prefixValid 4 and n = 6, characters 3 to 5
	// are measured and prefixValid becomes 7.
	if(n >= prefixValid) {
		prefix.SetCount(n + 1);
		int w = prefix[prefixValid - 1];
		for(int i = prefixValid - 1; i < n; i++)
			prefix[i + 1] = w += CharWidth(text[i]);
		prefixValid = n + 1;
	}
	return prefix[n];
}

int EditField::CharIndexAt(int x) const
{
	int a = scroll + x;
	if(a < 3)
		return 0;
	int n = text.GetCount();
	// Equal widths allow a division instead of the search. With w = 8 and a = 14 the result is (4
	// + 14 - 2) / 8 = 2. The minimum width of 1 avoids dividing by zero.
	if(flags & PASSWORD) {
		int w = std::max(font.GetCharWidth('*'), 1);
		return (int)std::min<int64>(n, ((int64)w / 2 + a - 2) / w);
	}
	// The prefix widths grow, so the first index whose middle lies right of a - 2 is found
	// by bisection.
	int lo = 0, hi = n;
	// The answer stays between lo and hi. With characters 10 wide, a - 2 = 14 gives index 1, and
	// 15, the middle of that character, gives 2.
	while(lo < hi) {
		int m = lo + (hi - lo) / 2;
		int left = PixelOffset(m);
		if(a - 2 < left + (PixelOffset(m + 1) - left) / 2)
			hi = m;
		else
			lo = m + 1;
	}
	return lo;
}

int EditField::TextTop() const
{
	return (ViewSize().cy - (font.GetAscent() + font.GetDescent()) + 1) / 2;
}

Rect EditField::CaretRect(int n) const
{
	int vh = ViewSize().cy;
	int h = font.GetAscent() + font.GetDescent();
	int x = PixelOffset(n) - scroll + font.GetLeftSpace('o') - font.GetRightSpace('o')
	        + (flags & NO_INNER_MARGIN ? 0 : 2);
	int y = TextTop();
	// Leaves equal space above and below: a view of 21 and a font height of 16 give top 3 and
	// height 15, with 3 left over.
	int cy = std::min(h, vh - 2 * ((vh - h + 1) / 2));
	return Rect(x, y, x + (IsUHDMode() ? 2 : 1), y + cy);
}

void EditField::SyncCaret()
{
	SetCaretFromRect(CaretRect(cursor));
}

void EditField::UpdateView(bool refresh)
{
	int n = text.GetCount();
	if(anchor > n)
		anchor = n;
	cursor = std::clamp(cursor, 0, n);
	if(autoSizeMax) {
		Rect pr = PlacedRect();
		// The width follows the text but stops at the parent's right edge and at autoSizeMax; the
		// lower bound keeps it from collapsing when the text is empty.
		int lower = std::min(pr.right - pr.left, GetStdFontSize().cx);
		int w = AddFrameSizes(PixelOffset(n) + 4, ViewSize().cy).cx;
		if(Ctrl *p = GetParent())
			w = std::min(w, p->ViewSize().cx - pr.left);
		w = std::min(std::max(w, lower), autoSizeMax);
		if(w != pr.right - pr.left)
			AnchorLeft(pr.left, w);
	}
	int width = ViewSize().cx - 2;
	if(width < 1)
		return;
	int x = PixelOffset(cursor);
	int m = std::max(font.GetRightSpace('o'), (font.GetAscent() + font.GetDescent()) / 5);
	// With width 100, x = 120 and m = 4, scroll goes from 0 to 25, the least that brings the
	// cursor and its margin inside.
	if(x + m >= scroll + width) {
		scroll = x + m - width + 1;
		RefreshEdge();
	}
	// Tested second, so in a view narrower than the margin the cursor's own position wins.
	if(x < scroll) {
		scroll = x;
		RefreshEdge();
	}
	if(refresh)
		RefreshEdge();
	SyncCaret();
}

Size EditField::MinimumSize() const
{
	return AddFrameSizes(10, font.GetAscent() + font.GetDescent() + (flags & NO_INNER_MARGIN ? 0 : 4));
}

int EditField::StdHeightFor(Font f)
{
	Size sz(0, 0);
	EditFieldEdgeFrame().FrameAddSize(sz);
	int h = f.GetAscent() + f.GetDescent();
	// A thicker frame leaves less to add: for a font height of 16, frame heights of 2, 4 and 6
	// give 20, 18 and 16.
	return h + (sz.cy < 3 ? 4 : sz.cy <= 4 ? 2 : 0);
}

int EditField::StdHeight()
{
	Size sz(10, StdHeightFor(StdFont()));
	EditFieldEdgeFrame().FrameAddSize(sz);
	return sz.cy;
}

void EditField::StateChanged(int reason)
{
	RefreshEdge();
}

void EditField::ArrangeChildren()
{
	// Starting from 0 makes UpdateView scroll just as far as the cursor needs at the new size.
	scroll = 0;
	UpdateView(true);
}

} // namespace Qel
