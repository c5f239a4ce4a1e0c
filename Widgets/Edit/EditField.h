// The one-line text editor: its style record and skinnable look, the frame that draws a look
// around a ctrl with its two shared instances, the word operations over character arrays and
// the edit field itself (text bound to a value through a converter, selection, one level of
// undo, the editing commands, keys, focus reformatting and the geometry of its text line).
#pragma once

namespace Qel {

// Keeps the codes 32 to 65535 and rejects every code below 32.
int CharFilterNoControl(int c);

struct EditFieldStyle {
	Color paper;
	Color disabledPaper;
	Color focusPaper;
	Color invalidPaper;
	Color text;
	Color disabledText;
	Color selectedPaper;
	Color selectedText;
	Color unfocusedSelectedPaper;
	Color unfocusedSelectedText;
	Value edge[4];        // by the edge frame's state: normal, hot, focused, disabled
	Value colorEdge;
	bool  activeEdge = false;
	int   frameMargin = 0;

	static const EditFieldStyle& Default();
	static void                  SetDefault(const EditFieldStyle& s); // what skins write
	static const Value&          NormalEdge();                        // edge 0 of the default
};

// The look that the views of tables, lists and the rich-text view are framed with.
struct EditFieldLook {
	static const Value& Get();
	static void         Set(const Value& look);
};

// Draws a look around a ctrl: the look a function returns at each use, else a fixed one.
class LookFrame : public CtrlFrame {
public:
	explicit LookFrame(const Value& (*fn)() = nullptr) : lookFunction(fn) {}
	explicit LookFrame(const Value& look) : look(look) {}

	void FrameLayout(Rect& r) override;
	void FrameAddSize(Size& sz) override;
	void FramePaint(Draw& w, const Rect& r) override;

	LookFrame& SetLook(const Value& v)            { look = v; lookFunction = nullptr; return *this; }
	LookFrame& SetLookFunction(const Value& (*fn)()) { lookFunction = fn; return *this; }
	Value      GetLook() const                    { return lookFunction ? lookFunction() : look; }

private:
	const Value& (*lookFunction)() = nullptr;
	Value look;
};

CtrlFrame& EditFieldLookFrame();
CtrlFrame& EditFieldEdgeFrame();

// The colours of one character while painting; the owner may change them.
struct EditFieldHighlight : Moveable<EditFieldHighlight> {
	Color ink;
	Color paper;
	Color underline;
};

bool IsWordChar(int c);

// A character array with 64-bit positions and the word operations over it.
class TextArrayOps {
public:
	virtual int64 CharCount() const = 0;
	virtual int   CharAt(int64 i) const = 0; // 0 at the count
	virtual ~TextArrayOps() {}

	bool  FindWord(int64 pos, int64& l, int64& h) const;
	int64 RunStart(int64 pos) const;
	int64 RunEnd(int64 pos) const;
	// The same runs without the length limit, for removing words.
	int64 RunStartUnlimited(int64 pos) const;
	int64 RunEndUnlimited(int64 pos) const;
};

class EditField : public Ctrl, public TextArrayOps {
public:
	EditField();
	~EditField() override;

	void Reset();

	// Text and value.
	void           ReplaceText(const WString& s);
	const WString& GetText() const              { return text; }
	int            GetLength() const            { return text.GetCount(); }
	void           EraseAll();

	// Selection and cursor.
	void SelectRange(int l, int h);
	bool GetSelection(int& l, int& h) const;
	bool HasSelection() const                   { int l, h; return GetSelection(l, h); }
	void SelectAll();
	void CollapseSelection();
	void MoveCursor(int pos, bool select);
	int  GetCursor() const                      { return cursor; }
	int  GetAnchor() const                      { return anchor; }
	int  GetScroll() const                      { return scroll; }

	// Editing.
	int  Insert(int pos, const WString& s);
	void InsertChar(int c);
	void InsertAtCursor(const WString& s);
	void RemoveChars(int pos, int count);
	bool RemoveSelection();
	void SaveUndo();

	// Commands.
	void Undo();
	void Cut();
	void Copy();
	void Paste();
	void Erase();

	// Appearance.
	EditField& SetStyle(const EditFieldStyle& s);
	EditField& SetFont(Font f);
	EditField& SetInk(Color c);
	EditField& SetNullText(const Image& icon, const char *text, Font font, Color ink);
	EditField& SetNullText(const char *text, Font font, Color ink);
	EditField& SetNullText(const Image& icon, const char *text, Color ink = StyleDisabled());
	EditField& SetNullText(const char *text, Color ink = StyleDisabled());
	void       RefreshEdge();
	bool       IsEdgeShown() const;
	Color      PaperColor() const;
	Font       GetFont() const                  { return font; }
	const EditFieldStyle& GetStyle() const      { return *style; }

	// Flags and limits.
	EditField& SetPassword(bool b = true)       { return Flag(PASSWORD, b, true); }
	EditField& SetAutoFormat(bool b = true)     { return Flag(AUTO_FORMAT, b); }
	EditField& SetInitialCaps(bool b = true)    { return Flag(INITIAL_CAPS, b); }
	EditField& SetKeepSelection(bool b = true)  { return Flag(KEEP_SELECTION, b); }
	EditField& SetClickSelectsAll(bool b = true) { return Flag(CLICK_SELECTS_ALL, b); }
	EditField& SetNoPaper(bool b = true)        { return Flag(NO_PAPER, b, true); }
	EditField& SetAlignRightUnfocused(bool b = true) { return Flag(ALIGN_RIGHT_UNFOCUSED, b, true); }
	EditField& SetError(bool b = true)          { return Flag(ERROR_FLAG, b, true); }
	EditField& SetShowSpaces(bool b = true)     { return Flag(SHOW_SPACES, b, true); }
	EditField& SetNoInnerMargin(bool b = true)  { return Flag(NO_INNER_MARGIN, b, true); }
	bool       IsPassword() const               { return flags & PASSWORD; }
	EditField& SetMaxChars(int n)               { maxChars = n; return *this; }
	int        GetMaxChars() const              { return maxChars; }
	EditField& SetAutoSizeMax(int cx)           { autoSizeMax = cx; UpdateView(true); return *this; }
	EditField& SetCharset(byte cs)              { charset = cs; return *this; }
	EditField& SetFilter(int (*f)(int))         { filter = f ? f : CharFilterNoControl; return *this; }
	EditField& SetConvert(const Convert& c)     { convert = &c; RefreshEdge(); return *this; }
	EditField& SetInactiveConvert(const Convert *c) { inactiveConvert = c; return *this; }
	const Convert& GetConvert() const           { return *convert; }

	Function<void(Bar&)>                        menuCallback;
	Function<void()>                            enterCallback;
	Function<void(WString&)>                    pasteFilter;
	Function<void(Vector<EditFieldHighlight>&)> highlightCallback;
	Function<void(Color)>                       paperCallback;

	// Geometry of the text line.
	void UpdateView(bool refresh);
	int  PixelOffset(int n) const;
	int  TextWidth(const wchar *chars, int n, bool password) const;
	int  CharIndexAt(int x) const;
	int  TextTop() const;
	Rect CaretRect(int n) const;
	void SyncCaret();
	static int StdHeightFor(Font font);
	static int StdHeight();

	virtual void  HighlightText(Vector<EditFieldHighlight>& list);
	int64 CharCount() const override            { return text.GetCount(); }
	int   CharAt(int64 i) const override        { return i >= 0 && i < text.GetCount() ? text[int(i)] : 0; }

	void  PutValue(const Value& v) override;
	Value FetchValue() const override;
	void  PaintView(Draw& w) override;
	Image PointerImage(Point p, dword keyflags) override { return IBeamCursorImage(); }
	bool  KeyInput(dword key, int count) override;
	void  FocusGained() override;
	void  FocusLost() override;
	void  StateChanged(int reason) override;
	void  ArrangeChildren() override;
	Size  MinimumSize() const override;
	void  PointerEnter(Point p, dword keyflags) override;
	void  PointerLeave() override;
	void  LeftPress(Point p, dword keyflags) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	void  LeftDoubleClick(Point p, dword keyflags) override;
	void  LeftTripleClick(Point p, dword keyflags) override;
	void  MiddlePress(Point p, dword keyflags) override;
	void  RightPress(Point p, dword keyflags) override;
	void  CancelTracking() override;
	void  LeftDragStart(Point p, dword keyflags) override;
	void  DropOver(Point p, PasteClip& clip) override;
	void  DropAutoRepeat(Point p) override;
	void  DropLeave() override;
	String RenderSelectionData(const String& format) const override;

	void  StandardMenu(Bar& bar);

	enum {
		PASSWORD              = 0x0001,
		AUTO_FORMAT           = 0x0002,
		INITIAL_CAPS          = 0x0004,
		KEEP_SELECTION        = 0x0008,
		CLICK_SELECTS_ALL     = 0x0010,
		NO_PAPER              = 0x0020,
		ALIGN_RIGHT_UNFOCUSED = 0x0040,
		ERROR_FLAG            = 0x0080,
		SHOW_SPACES           = 0x0100,
		NO_INNER_MARGIN       = 0x0200,
	};

protected:
	const EditFieldStyle *style = nullptr;
	ActiveEdgeFrame       edge;
	WString               text;
	int                   scroll = 0;
	int                   cursor = 0;
	int                   anchor = -1;
	WString               undoText;
	int                   undoCursor = 0, undoAnchor = -1;
	int                 (*filter)(int) = CharFilterNoControl;
	const Convert        *convert = nullptr;
	const Convert        *inactiveConvert = nullptr;
	Font                  font;
	Color                 ink;
	WString               nullText;
	Color                 nullInk;
	Font                  nullFont = Font(0, 0);
	Image                 nullIcon;
	int                   maxChars = INT_MAX;
	int                   autoSizeMax = 0;
	byte                  charset = CHARSET_UTF8;
	int                   offeredLow = -1, offeredHigh = -1;
	Rect                  dropCaret = Rect(0, 0, 0, 0);
	bool                  pressedInSelection = false;
	bool                  keepSelectionForced = false; // while a drag or the context menu runs
	word                  flags = AUTO_FORMAT;

private:
	// Widths of the text's prefixes: prefix[i] is the width of the first i characters, valid
	// for i < prefixValid. Edits keep what lies before them, so typing at the end of a long
	// line measures one character, not the whole line.
	mutable Vector<int> prefix;
	mutable int         prefixValid = 0;

	EditField& Flag(int bit, bool b, bool repaint = false);
	int        CharWidth(int c) const;
	void       TextChangedFrom(int pos) { prefixValid = std::min(prefixValid, pos + 1); }
	void       NoteSelection();
	void       SetText(const WString& s) { text = s; prefixValid = 0; }
	void       PaintRun(Draw& w, int& x, int h, const wchar *s, int n, Color ink, Color paper,
	                    bool password, Font font, Color underline, bool showSpaces, int clip,
	                    int base) const;
	bool       RemoveKey(bool back, bool word);
};

} // namespace Qel
