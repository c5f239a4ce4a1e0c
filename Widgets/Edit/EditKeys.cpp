// The edit field's keys, focus reformatting, and the word runs of character arrays.
#include <Widgets/Widgets.h>

namespace Qel {

// Turns keys into cursor moves and edits, finds the character runs that word moves and word
// removal work on, and reformats the text when the focus changes. KeyInput tries cursor moves
// first, then editing keys if the field is editable, and last the accelerators of the context
// menu. Runs are found through CharCount and CharAt, so they work on any character array, not just
// this field. On focus changes the text is scanned and formatted again, and text that does not
// scan is left as typed.
bool IsWordChar(int c)
{
	return (c >= '0' && c <= '9') || c == '_' || IsLetterChar(c);
}

// There are just two classes, so spaces and punctuation together form one run.
static bool Alike(int a, int b)
{
	return IsWordChar(a) == IsWordChar(b);
}

// Runs longer than this are left alone by the cursor keys, which stay responsive that way.
static const int64 RUN_LIMIT = 10000;

int64 TextArrayOps::RunStartUnlimited(int64 pos) const
{
	if(pos <= 0)
		return 0;
	// The character before pos sets the class. In "foo, bar", position 5 leads back to 3, across
	// the space and the comma.
	int c = CharAt(pos - 1);
	while(pos > 0 && Alike(CharAt(pos - 1), c))
		pos--;
	return pos;
}

int64 TextArrayOps::RunEndUnlimited(int64 pos) const
{
	int64 n = CharCount();
	// The character at pos sets the class here: from 0 in "foo, bar" the run ends at 3. At the end
	// of the text pos comes back unchanged.
	int c = CharAt(pos);
	while(pos < n && Alike(CharAt(pos), c))
		pos++;
	return pos;
}

int64 TextArrayOps::RunStart(int64 pos) const
{
	if(pos <= 0)
		return 0;
	int c = CharAt(pos - 1);
	int64 p = pos;
	while(p > 0 && Alike(CharAt(p - 1), c)) {
		// An overlong run gives back the starting position, so the cursor stays put instead of
		// stopping midway; a run of exactly 10000 is still crossed.
		if(pos - p >= RUN_LIMIT)
			return pos;
		p--;
	}
	return p;
}

int64 TextArrayOps::RunEnd(int64 pos) const
{
	int64 n = CharCount();
	int c = CharAt(pos);
	int64 p = pos;
	while(p < n && Alike(CharAt(p), c)) {
		if(p - pos >= RUN_LIMIT)
			return pos;
		p++;
	}
	return p;
}

bool TextArrayOps::FindWord(int64 pos, int64& l, int64& h) const
{
	if(!IsWordChar(CharAt(pos)))
		return false;
	int64 n = CharCount();
	l = pos;
	while(l > 0 && IsWordChar(CharAt(l - 1)))
		l--;
	h = pos;
	while(h < n && IsWordChar(CharAt(h)))
		h++;
	// Spaces after the word belong to it: in "one two", position 1 gives 0 to 4. On false, l and h
	// are left unset.
	while(h < n && CharAt(h) == ' ')
		h++;
	return true;
}

// Backspace and Delete, by character or by run.
bool EditField::RemoveKey(bool back, bool word)
{
	// A selection uses up the key, and nothing beyond it is removed. This method does not check
	// for a read-only field itself; KeyInput does so before calling it.
	if(!RemoveSelection()) {
		int n = text.GetCount();
		if(back ? cursor > 0 : cursor < n) {
			// Saved only when there is something to remove, so Delete at the end of the text keeps
			// the earlier undo state.
			SaveUndo();
			int from = cursor, to = cursor;
			if(back)
				from = word ? (int)RunStartUnlimited(cursor) : cursor - 1;
			else
				to = word ? (int)RunEndUnlimited(cursor) : cursor + 1;
			text.Remove(from, to - from);
			TextChangedFrom(from);
			cursor = from;
			NoteEdit();
		}
	}
	RunAction();
	UpdateView(true);
	return true;
}

// The context menu, whose accelerators are also the field's editing keys.
void EditField::StandardMenu(Bar& bar)
{
	bool editable = IsEditable();
	bool selection = HasSelection();
	bar.AddItem(editable, TranslateText("Undo"), [this] { Undo(); })
	   .SetAccelKey(K_ALT | K_BACKSPACE).SetAccelKey(K_CTRL | K_VIRTUAL | 'Z');
	bar.AddSeparator();
	bar.AddItem(editable && selection, TranslateText("Cut"), CtrlImg::ImageAt(33), [this] { Cut(); })
	   .SetAccelKey(K_SHIFT | K_DELETE).SetAccelKey(K_CTRL | K_VIRTUAL | 'X');
	bar.AddItem(selection, TranslateText("Copy"), CtrlImg::ImageAt(34), [this] { Copy(); })
	   .SetAccelKey(K_CTRL | K_INSERT).SetAccelKey(K_CTRL | K_VIRTUAL | 'C');
	bar.AddItem(editable && IsClipboardTextAvailable(), TranslateText("Paste"), CtrlImg::ImageAt(36),
	            [this] { Paste(); })
	   .SetAccelKey(K_SHIFT | K_INSERT).SetAccelKey(K_CTRL | K_VIRTUAL | 'V');
	// In an editable field KeyInput handles a plain Delete before it consults the menu, so there
	// the key removes one character or the selection.
	bar.AddItem(editable, TranslateText("Erase"), CtrlImg::ImageAt(38), [this] { Erase(); })
	   .SetAccelKey(K_DELETE);
	bar.AddSeparator();
	bar.AddItem(!text.IsEmpty(), TranslateText("Select all"), CtrlImg::ImageAt(32), [this] { SelectAll(); })
	   .SetAccelKey(K_CTRL | K_VIRTUAL | 'A');
}

bool EditField::KeyInput(dword key, int count)
{
	bool select = key & K_SHIFT;
	// Shift is masked out so that one case serves both moving and selecting. This comes before the
	// editable check, so a read-only field can still be navigated and selected.
	switch(key & ~K_SHIFT) {
	case K_END:   MoveCursor(text.GetCount(), select); return true;
	case K_HOME:  MoveCursor(0, select); return true;
	case K_LEFT:  MoveCursor(std::max(cursor - 1, 0), select); return true;
	case K_RIGHT: MoveCursor(std::min(cursor + 1, text.GetCount()), select); return true;
	case K_CTRL | K_LEFT:  MoveCursor((int)RunStart(cursor), select); return true;
	case K_CTRL | K_RIGHT: MoveCursor((int)RunEnd(cursor), select); return true;
	}
	if(IsEditable()) {
		if(key == K_ENTER) {
			// Without a callback Enter is reported as unhandled.
			if(!enterCallback)
				return false;
			enterCallback();
			return true;
		}
		// The whole key is compared here, so Shift+Delete matches no case and goes on to the menu
		// as Cut.
		switch(key) {
		case K_BACKSPACE:
		case K_SHIFT | K_BACKSPACE:  return RemoveKey(true, false);
		case K_DELETE:               return RemoveKey(false, false);
		case K_CTRL | K_BACKSPACE:   return RemoveKey(true, true);
		case K_CTRL | K_DELETE:      return RemoveKey(false, true);
		}
		if((key >= 32 && key < 65536) || key == (K_SHIFT | K_SPACE)) {
			int c = key == (K_SHIFT | K_SPACE) ? ' ' : (int)key;
			// Undo is saved once ahead of the loop, which makes a repeated key a single undo step.
			if(!RemoveSelection())
				SaveUndo();
			for(int i = 0; i < std::max(count, 1); i++)
				InsertChar(c);
			RunAction();
			return true;
		}
	}
	return menuCallback && Bar::DispatchKey(menuCallback, key);
}

// Focus.

void EditField::FocusGained()
{
	// Without an inactiveConvert there is no separate unfocused format to convert back from, so
	// this is skipped.
	if((flags & AUTO_FORMAT) && IsEditable() && !text.IsEmpty() && inactiveConvert) {
		Value v = convert->Scan(Value(text));
		if(!v.IsError()) {
			WString s = convert->Format(v).GetWString();
			if(!s.IsEqual(text)) {
				// SetText leaves cursor and anchor alone, unlike ReplaceText, hence the clamp that
				// follows.
				SetText(s);
				cursor = std::min(cursor, text.GetCount());
			}
		}
	}
	if(!(flags & KEEP_SELECTION) && !keepSelectionForced && !HasSelection()) {
		anchor = 0;
		cursor = text.GetCount();
	}
	NoteSelection();
	UpdateView(true);
	RefreshEdge();
}

void EditField::FocusLost()
{
	// A field whose text is being dragged keeps it as it is: the move's removal afterwards
	// takes the characters at the positions they had when the drag began.
	if((flags & AUTO_FORMAT) && IsEditable() && !text.IsEmpty() && GetDragSourceCtrl() != this) {
		Value v = convert->Scan(Value(text));
		if(!v.IsError()) {
			// The text takes its unfocused format here, and FocusGained turns it back with
			// convert.
			const Convert *c = inactiveConvert ? inactiveConvert : convert;
			WString s = c->Format(v).GetWString();
			if(!s.IsEqual(text))
				SetText(s);
		}
	}
	if(!(flags & KEEP_SELECTION) && !keepSelectionForced) {
		anchor = -1;
		scroll = 0;
		cursor = 0;
		NoteSelection();
	}
	// If the selection was kept, the cursor may lie beyond the end of a shorter reformatted text.
	cursor = std::min(cursor, text.GetCount());
	RefreshEdge();
}

} // namespace Qel
