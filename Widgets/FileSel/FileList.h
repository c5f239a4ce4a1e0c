// The file selector's list of directory entries: a column list whose items carry a file
// record each, painted as icon and name with the extension in its own ink, renamed in place
// by a second click, sorted directories first, and searched by first letter.
#pragma once

namespace Qel {

class FileList : public ColumnList, public Display {
public:
	struct File {
		bool   isdir = false;
		bool   reserved = false;     // carried only
		bool   hiddenitem = false;
		Image  icon;
		String name;
		Font   font;
		Color  ink;
		int64  length = 0;
		Time   time;
		Color  extink;
		String desc;
		Font   descfont;
		Value  data;
		Color  underline;            // Null: none
	};

	class Order {
	public:
		virtual bool operator()(const File& a, const File& b) const = 0;
		virtual ~Order() {}
	};

	FileList();
	~FileList() override;

	void Add(const String& name, const Image& icon = Image(), Font font = StdFont(),
	         Color ink = StyleText(), bool isdir = false, int64 length = 0, Time time = Time(),
	         Color extink = Color(), const String& desc = String(), Font descfont = StdFont(),
	         Value data = Value(), Color underline = Color(), bool reserved = false,
	         bool hiddenitem = false);
	void Insert(int i, const String& name, const Image& icon = Image(), Font font = StdFont(),
	            Color ink = StyleText(), bool isdir = false, int64 length = 0, Time time = Time(),
	            Color extink = Color(), const String& desc = String(), Font descfont = StdFont(),
	            Value data = Value(), Color underline = Color(), bool reserved = false,
	            bool hiddenitem = false);
	void Set(int i, const String& name, const Image& icon = Image(), Font font = StdFont(),
	         Color ink = StyleText(), bool isdir = false, int64 length = 0, Time time = Time(),
	         Color extink = Color(), const String& desc = String(), Font descfont = StdFont(),
	         Value data = Value(), Color underline = Color(), bool reserved = false,
	         bool hiddenitem = false);
	void Add(const File& f);
	void Set(int i, const File& f);
	void SetIcon(int i, const Image& icon);

	const File& Get(int i) const;
	String      GetCurrentName() const;
	int         Find(const char *name) const;
	bool        FindSetCursor(const char *name);

	void Sort(const Order& order);
	void SortBy(int kind);                 // FileListSort's kind and flag

	void StartEdit();
	void EndEdit();
	void OkEdit();
	bool IsEdit() const                   { return edit.IsVisible(); }
	bool FindChar(int from, int ch);

	FileList& SetIconWidth(int cx)        { iconwidth = cx; Refresh(); return *this; }
	int       GetIconWidth() const        { return iconwidth; }
	FileList& Renaming(bool b = true)     { renaming = b; return *this; }
	FileList& JustName(bool b = true)     { justname = b; Refresh(); return *this; }
	FileList& AccelKeys(bool b = true)    { accelkeys = b; return *this; }
	FileList& SelectDir(bool b = true)    { selectdir = b; return *this; }

	Function<void(const String&, const String&)> WhenRename;   // old name, new name

	virtual void PaintEntry(Draw& w, const Rect& r, const Value& q, Color ink, Color paper,
	                        dword style) const;
	virtual Size EntrySize(const Value& q) const;

	void Paint(Draw& w, const Rect& r, const Value& q, Color ink, Color paper, dword style) const override
	                                      { PaintEntry(w, r, q, ink, paper, style); }
	Size GetStdSize(const Value& q) const override { return EntrySize(q); }
	void LeftPress(Point p, dword keyflags) override;
	bool KeyInput(dword key, int count) override;

private:
	struct FileOrder : ValueOrder {
		const Order *order;
		bool operator()(const Value& a, const Value& b) const override;
	};

	int       iconwidth;
	EditField edit;
	bool      renaming = false;
	bool      justname = false;
	bool      accelkeys = false;
	bool      selectdir = false;

	void Refresh()                        { Invalidate(); }
	void CancelStart();
	bool CanSelect(const File& f, bool consultSelectDir) const { return !f.isdir || (consultSelectDir && selectdir); }
	static File Make(const String& name, const Image& icon, Font font, Color ink, bool isdir,
	                 int64 length, Time time, Color extink, const String& desc, Font descfont,
	                 Value data, Color underline, bool reserved, bool hiddenitem);
};

// The selector's order: kind 0 name, 1 extension, 2 last change, 3 size, with bit 15 for
// descending; directories always first, ".." before everything.
struct FileListSort : FileList::Order {
	int kind = 0;

	FileListSort(int kind = 0) : kind(kind) {}
	bool operator()(const FileList::File& a, const FileList::File& b) const override;
};

// Draws a name at (x, y) into width: the part up to and with the last dot in ink, the
// extension in extink, a description after it where there is room; a name too wide loses
// its leading folders behind "..\" or its middle behind "...". Directories have no
// extension; justname shows only what follows the last separator.
void PaintFileEntry(Draw& w, int x, int y, int width, const String& name, bool isdir, Font font,
                    Color ink, Color extink, const String& desc, Font descfont, bool justname,
                    Color underline);

} // namespace Qel
