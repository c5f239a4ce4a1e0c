/*
 * Keeps directory entries as File records packed in the Values of a ColumnList, and is itself the
 * Display that draws them. Records go in through Add, Insert and Set and are unpacked again for
 * painting, searching, sorting and renaming. A rename begins with a press on the entry already
 * under the cursor: LeftPress sets a timed call, StartEdit lays the one edit field over the name,
 * and OkEdit hands the old and new names to WhenRename without changing the record. Insert, Set
 * and Sort drop a waiting call first, because the item under the cursor may no longer be the one
 * pressed.
 */
#include <Widgets/Widgets.h>

namespace Qel {

FileList::FileList()
{
	iconwidth = IsUHDMode() ? 32 : 16;
	// The row leaves room for the 16 or 32 pixel icon with a little to spare, and grows when the
	// standard font needs more.
	SetItemHeight(std::max(StdFont().GetAscent() + StdFont().GetDescent() + StdFont().GetExternalLeading(),
	                       IsUHDMode() ? 34 : 17));
	SetDisplay(*this);
	edit.SetFrame(ThinInsetBorderFrame());
	edit.Hide();
	*this << edit;
}

FileList::~FileList()
{
	// The timed call captures this, so one left waiting could run StartEdit on a destroyed list.
	KillTimedCallsOf(this, 0);
}

FileList::File FileList::Make(const String& name, const Image& icon, Font font, Color ink,
                              bool isdir, int64 length, Time time, Color extink,
                              const String& desc, Font descfont, Value data, Color underline,
                              bool reserved, bool hiddenitem)
{
	File f;
	f.isdir = isdir;
	f.reserved = reserved;
	f.hiddenitem = hiddenitem;
	f.icon = icon;
	f.name = name;
	f.font = font;
	f.ink = ink;
	f.length = length;
	f.time = time;
	// A null extink paints the whole name in one ink.
	f.extink = IsNull(extink) ? ink : extink;
	f.desc = desc;
	f.descfont = descfont;
	f.data = data;
	f.underline = underline;
	return f;
}

// Id 0 is the one LeftPress uses, so this drops a rename still waiting; an editor already open
// stays open.
void FileList::CancelStart()
{
	KillTimedCallsOf(this, 0);
}

void FileList::Add(const String& name, const Image& icon, Font font, Color ink, bool isdir,
                   int64 length, Time time, Color extink, const String& desc, Font descfont,
                   Value data, Color underline, bool reserved, bool hiddenitem)
{
	File f = Make(name, icon, font, ink, isdir, length, time, extink, desc, descfont, data,
	              underline, reserved, hiddenitem);
	// Whether a directory can be selected is settled here, so SelectDir has to be set before the
	// list is filled.
	ColumnList::Add(name, RawToValue(f), CanSelect(f, true));
}

void FileList::Insert(int i, const String& name, const Image& icon, Font font, Color ink,
                      bool isdir, int64 length, Time time, Color extink, const String& desc,
                      Font descfont, Value data, Color underline, bool reserved, bool hiddenitem)
{
	CancelStart();
	File f = Make(name, icon, font, ink, isdir, length, time, extink, desc, descfont, data,
	              underline, reserved, hiddenitem);
	ColumnList::Insert(i, name, RawToValue(f), CanSelect(f, true));
}

void FileList::Set(int i, const String& name, const Image& icon, Font font, Color ink,
                   bool isdir, int64 length, Time time, Color extink, const String& desc,
                   Font descfont, Value data, Color underline, bool reserved, bool hiddenitem)
{
	CancelStart();
	File f = Make(name, icon, font, ink, isdir, length, time, extink, desc, descfont, data,
	              underline, reserved, hiddenitem);
	ColumnList::Set(i, name, RawToValue(f), CanSelect(f, true));
}

// Passes false to CanSelect, so a directory added as a ready record is not selectable even under
// SelectDir.
void FileList::Add(const File& f)
{
	ColumnList::Add(f.name, RawToValue(f), CanSelect(f, false));
}

void FileList::Set(int i, const File& f)
{
	CancelStart();
	ColumnList::Set(i, f.name, RawToValue(f), CanSelect(f, false));
}

void FileList::SetIcon(int i, const Image& icon)
{
	// Get gives a const reference to the stored record, so the change is made on a copy and put
	// back through Set.
	File f = Get(i);
	f.icon = icon;
	Set(i, f);
}

const FileList::File& FileList::Get(int i) const
{
	return ValueToRaw<File>(GetValue(i));
}

String FileList::GetCurrentName() const
{
	return IsCursor() ? Get(GetCursor()).name : String();
}

int FileList::Find(const char *name) const
{
	for(int i = 0; i < GetCount(); i++)
		if(Get(i).name == name)
			return i;
	return -1;
}

bool FileList::FindSetCursor(const char *name)
{
	int i = Find(name);
	if(i < 0)
		return false;
	SetCursor(i);
	return true;
}

bool FileList::FileOrder::operator()(const Value& a, const Value& b) const
{
	return (*order)(ValueToRaw<File>(a), ValueToRaw<File>(b));
}

void FileList::Sort(const Order& order)
{
	CancelStart();
	// Sorting moves items to other indices, so the cursor is carried over by name; among equal
	// names it lands on the first.
	String current = GetCurrentName();
	bool hadCursor = IsCursor();
	FileOrder fo;
	fo.order = &order;
	ColumnList::Sort(fo);
	if(hadCursor)
		FindSetCursor(current);
}

void FileList::SortBy(int kind)
{
	Sort(FileListSort(kind));
}

// Case folded to upper case, as `sort -f` orders names.
static int CompareNoCase(const String& a, const String& b)
{
	int n = std::min(a.GetLength(), b.GetLength());
	for(int i = 0; i < n; i++) {
		int ca = a[i] >= 'a' && a[i] <= 'z' ? a[i] - 32 : a[i];
		int cb = b[i] >= 'a' && b[i] <= 'z' ? b[i] - 32 : b[i];
		if(ca != cb)
			return ca < cb ? -1 : 1;
	}
	return a.GetLength() < b.GetLength() ? -1 : a.GetLength() > b.GetLength();
}

// The directory and ".." tests return before the descending bit is looked at, so both stay on top
// in either direction. Two ".." entries compare false both ways, as a strict order requires.
bool FileListSort::operator()(const FileList::File& a, const FileList::File& b) const
{
	if(a.isdir != b.isdir)
		return a.isdir;
	bool ua = a.name == "..", ub = b.name == "..";
	if(ua || ub)
		return ua && !ub;
	int cmp = 0;
	switch(kind & 0x7FFF) {
	case 1: {
		// Only the part from the last dot counts: "a.tar.gz" compares as ".gz". Names with a dot
		// come before names without one when ascending.
		const char *ea = strrchr(a.name, '.'), *eb = strrchr(b.name, '.');
		if(ea && eb)
			cmp = CompareNoCase(String(ea), String(eb));
		else if(ea || eb)
			cmp = ea ? -1 : 1;
		break;
	}
	case 2:
		cmp = a.time < b.time ? -1 : b.time < a.time;
		break;
	case 3:
		cmp = a.length < b.length ? -1 : a.length > b.length;
		break;
	}
	// Equal keys fall back to the name, and this tie is reversed by the descending bit too. Names
	// that differ only in case stay equivalent.
	if(cmp == 0)
		cmp = CompareNoCase(a.name, b.name);
	return kind & 0x8000 ? cmp > 0 : cmp < 0;
}

void FileList::PaintEntry(Draw& w, const Rect& r, const Value& q, Color ink, Color paper,
                          dword style) const
{
	const File& f = ValueToRaw<File>(q);
	Color fink = f.ink, fext = f.extink;
	// The highlight replaces both of the record's inks, so the extension stays readable on the
	// selected paper. Otherwise the record's inks are used and the ink passed in is ignored.
	if((style & (1 | 4)) && (style & 2)) {
		paper = StyleHighlight();
		fink = fext = StyleHighlightText();
	}
	(void)ink;
	Size sz = r.GetSize();
	w.FillRect(r, paper);
	if(!f.icon.IsEmpty())
		w.DrawImage(r.left + 2, r.top + (sz.cy - f.icon.GetHeight()) / 2, f.icon);
	int fcy = f.font.GetAscent() + f.font.GetDescent();
	// The text offset uses iconwidth and not the image's own width, so names line up even where an
	// icon is missing. With iconwidth 16 and a row 200 wide, the text starts at 20 and has 178,
	// ending 2 short of the edge.
	PaintFileEntry(w, r.left + iconwidth + 4, r.top + (sz.cy - fcy) / 2,
	               sz.cx - iconwidth - 6, f.name, f.isdir, f.font, fink, fext, f.desc,
	               f.descfont, justname, f.underline);
}

Size FileList::EntrySize(const Value& q) const
{
	const File& f = ValueToRaw<File>(q);
	// Covers the 6 pixels that PaintEntry keeps around the text, plus one: a name 50 wide with
	// iconwidth 16 gives 73.
	int cx = MeasureString(f.name, f.font).cx + 7 + iconwidth;
	if(!f.desc.IsEmpty())
		cx += MeasureString(f.desc, f.descfont).cx + f.font.GetAscent() + f.font.GetDescent();
	return Size(cx, GetItemHeight());
}

void FileList::StartEdit()
{
	if(!IsCursor())
		return;
	const File& f = Get(GetCursor());
	Rect r = GetItemRect(GetCursor());
	int fcy = f.font.GetAscent() + f.font.GetDescent();
	r.left += iconwidth + 2;
	r.top += (GetItemHeight() - fcy - 4) / 2;
	r.bottom = r.top + fcy + 2;
	edit.SetFont(f.font);
	edit.PlaceRect(r);
	WString name = f.name.ToWString();
	edit.ReplaceText(name);
	edit.Show();
	edit.TakeFocus();
	// The offset counts bytes while the field selects characters, so the part before the extension
	// is converted to get its length. Typing then replaces the base name and keeps the extension.
	int ext = int(FindFileExtension(f.name) - f.name.Begin());
	edit.SelectRange(0, String(f.name.Begin(), ext).ToWString().GetCount());
}

void FileList::EndEdit()
{
	CancelStart();
	// Focus is read before hiding, which can take it away. The list takes it back only if the
	// editor had it, so focus the user moved elsewhere is left alone.
	bool focus = edit.HasFocus();
	edit.Hide();
	if(focus)
		TakeFocus();
}

// The old name comes from the cursor, so this must run before the cursor moves. The field is
// hidden by now but still holds its text.
void FileList::OkEdit()
{
	EndEdit();
	if(IsCursor())
		WhenRename(Get(GetCursor()).name, edit.GetText().ToString());
}

void FileList::LeftPress(Point p, dword keyflags)
{
	bool wasEditing = edit.IsVisible();
	// An open rename is finished before the base class handles the press, since that may move the
	// cursor to another entry.
	if(wasEditing)
		OkEdit();
	int before = GetCursor();
	ColumnList::LeftPress(p, keyflags);
	CancelStart();
	// Only a plain press on the entry that already had the cursor arms the rename, and the press
	// that closed an editor does not. The 750 ms wait leaves time for another press to cancel it.
	if(!wasEditing && renaming && before >= 0 && before == GetCursor() && ColumnList::GetItem(p) == before
	   && !HoldsCapture() && !(keyflags & (K_SHIFT | K_CTRL)))
		SetTimedCallOf(this, 750, [this] { StartEdit(); }, 0);
}

// The caller passes ch in upper case, as only the name's first character is folded here. The
// search stops at the end of the list; wrapping is left to KeyInput.
bool FileList::FindChar(int from, int ch)
{
	for(int i = std::max(from, 0); i < GetCount(); i++) {
		WString name = Get(i).name.ToWString();
		if(name.GetCount() && ToUpperChar(name[0]) == ch) {
			ClearSelection();
			SetCursor(i);
			return true;
		}
	}
	return false;
}

bool FileList::KeyInput(dword key, int count)
{
	if(edit.IsVisible()) {
		if(key == K_ENTER) {
			OkEdit();
			return true;
		}
		if(key == K_ESCAPE) {
			EndEdit();
			return true;
		}
	}
	if(accelkeys && key <= 255) {
		int c = ToUpperChar((int)key);
		if((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
			// Searching from after the cursor makes repeated presses step through matching names;
			// the second search wraps to the top. The key counts as handled even when nothing
			// matches.
			if(!FindChar(GetCursor() + 1, c))
				FindChar(0, c);
			return true;
		}
	}
	return ColumnList::KeyInput(key, count);
}

} // namespace Qel
