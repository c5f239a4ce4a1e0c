// The edit field: the insert pipeline, undo, keys, selection, geometry against GDI in the
// same process, painting, and the value editors over converters.
#include "WidgetFixtures.h"

using namespace Qel;

namespace {

WString W(const char *s) { return String(s).ToWString(); }
std::string S(const WString& s) { return s.ToString().Begin(); }

// A field with a view of 200 x 20 pixels and the given text, the cursor at its end.
struct Field : EditField {
	explicit Field(const char *s = "", int cx = 204) {
		PlaceRect(Rect(0, 0, cx, 24));
		ReplaceText(W(s));
		MoveCursor(GetLength(), false);
	}
	std::string Text() const { return S(GetText()); }
	void Key(dword key, int count = 1) { KeyInput(key, count); }
	void Type(const char *s) { for(; *s; s++) Key(byte(*s)); }
};

TEST(EditFieldInsert, FiltersCutsAndLimits)
{
	struct Case { const char *text, *insert; int (*filter)(int); int maxChars; const char *result; };
	const Case cases[] = {
		{ "", "ab\ncd", nullptr, INT_MAX, "ab" },          // only the first line
		{ "x", "\nab", nullptr, INT_MAX, "x" },            // a leading line break inserts nothing
		{ "", "a\tb", nullptr, INT_MAX, "a    b" },        // a tab stands for four spaces
		{ "", "1\t2", CharFilterDigit, INT_MAX, "12" },    // which a digit filter drops
		{ "abcd", "ef", nullptr, 5, "abcd" },              // refused whole past the limit
		{ "abc", "de", nullptr, 5, "abcde" },
	};
	for(const Case& c : cases) {
		Field f(c.text);
		if(c.filter)
			f.SetFilter(c.filter);
		f.SetMaxChars(c.maxChars);
		f.InsertAtCursor(W(c.insert));
		EXPECT_EQ(f.Text(), c.result) << c.insert;
	}
}

TEST(EditFieldInsert, TypedCharactersStopAtTheLimit)
{
	Field f("abcd");
	f.SetMaxChars(5);
	f.Type("ef");
	EXPECT_EQ(f.Text(), "abcde");
	EXPECT_EQ(f.GetCursor(), 5);
}

TEST(EditFieldInsert, ConverterFilterAndCharset)
{
	EditInt e;
	e.PlaceRect(Rect(0, 0, 100, 24));
	e.InsertAtCursor(W("1a2-"));
	EXPECT_EQ(S(e.GetText()), "12-");
	Field f;
	f.SetCharset((byte)CharsetByName("windows-1252"));
	f.InsertAtCursor(String("a\xd0\x96" "b").ToWString()); // U+0416 has no cp1252 byte
	EXPECT_EQ(f.Text(), "ab");
}

TEST(EditFieldUndo, UndoAndRedoAlternate)
{
	Field f("ab");
	f.Type("c");
	f.Undo();
	EXPECT_EQ(f.Text(), "ab");
	f.Undo();
	EXPECT_EQ(f.Text(), "abc");
	// ReplaceText leaves the slot alone.
	f.ReplaceText(W("zz"));
	f.Undo();
	EXPECT_EQ(f.Text(), "ab");
}

TEST(EditFieldUndo, PasteOfALeadingLineBreakStillFillsTheSlot)
{
	Field f("ab");
	f.Type("c");
	f.InsertAtCursor(W("\nx"));
	EXPECT_EQ(f.Text(), "abc");
	f.Undo();                      // back to the state before the empty paste: unchanged
	EXPECT_EQ(f.Text(), "abc");
}

TEST(EditFieldKeys, MovesSelectionAndRemoval)
{
	Field f("hello world");
	f.Key(K_HOME);
	f.Key(K_SHIFT | K_RIGHT, 1);
	f.Key(K_SHIFT | K_RIGHT, 1);
	int l, h;
	ASSERT_TRUE(f.GetSelection(l, h));
	EXPECT_EQ(l, 0);
	EXPECT_EQ(h, 2);
	f.Key(K_LEFT);                 // one left of the cursor, not to the selection's start
	EXPECT_EQ(f.GetCursor(), 1);
	EXPECT_FALSE(f.HasSelection());
	f.Key(K_CTRL | K_RIGHT);
	EXPECT_EQ(f.GetCursor(), 5);
	f.Key(K_END);
	f.Key(K_CTRL | K_BACKSPACE);
	EXPECT_EQ(f.Text(), "hello ");
	f.Key(K_HOME);
	f.Key(K_DELETE);
	EXPECT_EQ(f.Text(), "ello ");
	f.Key(K_BACKSPACE);            // at 0: nothing, but handled
	EXPECT_TRUE(f.KeyInput(K_BACKSPACE, 1));
	EXPECT_EQ(f.Text(), "ello ");
	EXPECT_FALSE(f.KeyInput(K_UP, 1));
}

TEST(EditFieldKeys, WordRunsStopAtTenThousandCharacters)
{
	std::string many(10001, 'a');
	Field f(many.c_str());
	f.Key(K_CTRL | K_LEFT);
	EXPECT_EQ(f.GetCursor(), 10001);
	f.Key(K_CTRL | K_BACKSPACE);
	EXPECT_EQ(f.GetLength(), 0);
	Field g(std::string(10000, 'a').c_str());
	g.Key(K_CTRL | K_LEFT);
	EXPECT_EQ(g.GetCursor(), 0);
}

TEST(EditFieldKeys, EnterOnlyWithACallback)
{
	Field f("x");
	EXPECT_FALSE(f.KeyInput(K_ENTER, 1));
	int runs = 0;
	f.enterCallback = [&] { runs++; };
	EXPECT_TRUE(f.KeyInput(K_ENTER, 1));
	EXPECT_EQ(runs, 1);
}

TEST(EditFieldKeys, ReadOnlyFieldsMoveButDoNotEdit)
{
	Field f("abc");
	f.SetEditable(false);
	f.Type("x");
	f.Key(K_BACKSPACE);
	f.Key(K_CTRL | K_VIRTUAL | 'Z');
	EXPECT_EQ(f.Text(), "abc");
	f.Key(K_HOME);
	EXPECT_EQ(f.GetCursor(), 0);
}

TEST(EditFieldText, ReplacingWithTheSameTextKeepsTheSelection)
{
	Field f("abcdef");
	f.SelectRange(1, 3);
	f.ClearModified();
	f.ReplaceText(W("abcdef"));
	EXPECT_TRUE(f.IsModifiedFlag());
	int l, h;
	ASSERT_TRUE(f.GetSelection(l, h));
	EXPECT_EQ(l, 1);
	EXPECT_EQ(h, 3);
}

TEST(EditFieldText, FocusLossKeepsTextTheConverterRejects)
{
	EditInt e;
	e.PlaceRect(Rect(0, 0, 100, 24));
	e.ReplaceText(W("12a"));       // set directly: the typed path would drop the letter
	e.FocusLost();
	EXPECT_EQ(S(e.GetText()), "12a");
	EXPECT_TRUE(e.FetchValue().IsError());
}

TEST(EditFieldClipboard, PasswordsNeverReachTheClipboard)
{
	AppendClipboardWString(W("before"));
	ClearClipboard();
	AppendClipboardWString(W("before"));
	Field f("secret");
	f.SetPassword();
	f.SelectAll();
	f.Copy();
	EXPECT_EQ(S(ReadClipboardWideText()), "before");
	f.Cut();                       // removes without copying
	EXPECT_EQ(f.Text(), "");
	EXPECT_EQ(S(ReadClipboardWideText()), "before");
	Field g("plain");
	g.SelectRange(1, 3);
	g.Copy();
	EXPECT_EQ(S(ReadClipboardWideText()), "la");
	g.Key(K_END);
	g.Paste();
	EXPECT_EQ(g.Text(), "plainla");
}

// The caret and the hit test agree with GDI's extent of the same prefix in the same font.
TEST(EditFieldGeometry, CaretAndHitTestAgreeWithGdi)
{
	const char *text = "Wiki/The_quick brown fox, 1234!";
	for(Font font : { Font(Font::SANSSERIF, 13), Font(Font::SERIF, 20).Bold(), Font(Font::MONOSPACE, 11) }) {
		Field f(text, 1000);
		f.SetFont(font);
		HDC dc = CreateCompatibleDC(nullptr);
		HGDIOBJ old = SelectObject(dc, GetCachedHFont(font, 0));
		WString w = f.GetText();
		int shift = font.GetLeftSpace('o') - font.GetRightSpace('o') + 2;
		for(int n = 0; n <= w.GetCount(); n++) {
			SIZE sz;
			GetTextExtentPoint32W(dc, w.Begin(), n, &sz);
			EXPECT_EQ(f.PixelOffset(n), sz.cx) << n;
			EXPECT_EQ(f.CaretRect(n).left, sz.cx + shift) << n;
			if(n < w.GetCount()) {
				SIZE next;
				GetTextExtentPoint32W(dc, w.Begin(), n + 1, &next);
				// Just left and right of the middle of character n.
				int mid = 2 + sz.cx + (next.cx - sz.cx) / 2;
				if(mid - 1 >= 3) {
					EXPECT_EQ(f.CharIndexAt(mid - 1), n) << n;
				}
				EXPECT_EQ(f.CharIndexAt(mid + 1), n + 1) << n;
			}
		}
		SelectObject(dc, old);
		DeleteDC(dc);
	}
}

TEST(EditFieldGeometry, TinyAndHugeViewsNeitherScrollNorOverflow)
{
	for(int cx : { 0, 1, 2 }) {
		Field f("some text that is long", cx);
		f.Key(K_END);
		EXPECT_EQ(f.GetScroll(), 0) << cx;
		f.CharIndexAt(INT_MAX / 2);
		f.CharIndexAt(-INT_MAX / 2);
	}
	Field p("abc", 30000);
	p.SetPassword();
	EXPECT_EQ(p.CharIndexAt(INT_MAX - 10), 3);
	EXPECT_EQ(p.CharIndexAt(INT_MIN + 10), 0);
	Field e("");
	EXPECT_EQ(e.CharIndexAt(1000000), 0);
	// A narrow view scrolls just as far as the cursor needs.
	Field n("abcdefghijklmnopqrstuvwxyz", 40);
	n.Key(K_END);
	EXPECT_GT(n.GetScroll(), 0);
	Rect c = n.CaretRect(n.GetCursor());
	EXPECT_LE(c.left, n.ViewSize().cx);
	n.Key(K_HOME);
	EXPECT_EQ(n.GetScroll(), 0);
}

TEST(EditFieldPaint, ControlCharactersPasswordsAndInvalidPaper)
{
	Field tab;
	tab.ReplaceText(W("a\tb"));
	Field box;
	box.ReplaceText(String("a\xe2\x96\xaf" "b").ToWString());
	Size sz = tab.GetSize();
	auto paint = [&](EditField& f) { return QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { f.DrawCtrl(w); }); };
	Image a = paint(tab), b = paint(box);
	EXPECT_EQ(memcmp(a.Begin(), b.Begin(), a.GetLength() * sizeof(RGBA)), 0);

	Field pw("12345");
	pw.SetPassword();
	Field stars("*****");
	Image c = paint(pw), d = paint(stars);
	EXPECT_EQ(memcmp(c.Begin(), d.Begin(), c.GetLength() * sizeof(RGBA)), 0);
	Field blank;
	Image e = paint(blank);
	EXPECT_NE(memcmp(c.Begin(), e.Begin(), c.GetLength() * sizeof(RGBA)), 0); // the stars show

	EditInt bad;
	bad.PlaceRect(Rect(0, 0, 100, 24));
	bad.ReplaceText(W("12a"));
	bad.SetNoPaper();
	EXPECT_EQ(bad.PaperColor(), EditFieldStyle::Default().invalidPaper);
	bad.Disable();
	EXPECT_EQ(bad.PaperColor(), Color());
}

// A field in an open window frames itself after a skin switch as a field made under the new
// skin does, whether its edge follows its state there (the synthetic skins) or not (the host
// skin): the disabled and read-only looks come and go with the skin.
TEST(EditFieldPaint, ASkinSwitchFramesTheFieldAsTheNewSkinDoes)
{
	InitWindowSystem(GetModuleHandleA(nullptr));
	SetSkin(HostPlatformSkin);
	ASSERT_FALSE(EditFieldStyle::Default().activeEdge);
	auto states = [](Field (&f)[3]) {
		for(Field& q : f)
			q.SetWantsFocus(false); // no focus look, no caret
		f[1].Disable();
		f[2].SetEditable(false);
	};
	TopWindow win;
	win.PlaceRect(Rect(20, 20, 260, 120));
	Field open[3];
	states(open);
	for(int i = 0; i < 3; i++) {
		open[i].PlaceAt(10, 10 + 30 * i, 204, 24);
		win.AppendChild(open[i]);
	}
	win.OpenUnowned();
	QelTest::PumpFor(50);
	const char *name[] = {"enabled", "disabled", "read-only"};
	for(void (*skin)() : {DarkSkin, HostPlatformSkin}) {
		SetSkin(skin);
		Field fresh[3];
		states(fresh);
		for(int i = 0; i < 3; i++) {
			Size sz = open[i].GetSize();
			auto paint = [&](EditField& f) { return QelTest::Painted(sz.cx, sz.cy, [&](Draw& w) { f.DrawCtrl(w); }); };
			Image a = paint(open[i]), b = paint(fresh[i]);
			ASSERT_EQ(a.GetSize(), b.GetSize());
			EXPECT_EQ(memcmp(a.Begin(), b.Begin(), a.GetLength() * sizeof(RGBA)), 0)
				<< name[i] << (skin == DarkSkin ? ", Dark" : ", host");
		}
	}
	win.CloseWindow();
}

TEST(EditValue, StringLimitsAndSpinSteps)
{
	EditString s;
	s.SetMaxLength(3);
	s.ReplaceText(W("abcd"));
	EXPECT_TRUE(s.FetchValue().IsError());
	s.SetMaxLength(4);
	EXPECT_EQ(s.FetchValue().GetString(), "abcd");

	struct Case { int value, step; int up, down; };
	const Case cases[] = { { 7, 5, 10, 0 }, { -7, 5, 0, -10 }, { 0, 1, 1, -1 } };
	for(const Case& c : cases) {
		EditIntSpin e;
		e.PlaceRect(Rect(0, 0, 100, 24));
		e.SetStep(c.step);
		e.PutValue(c.value);
		e.Increment();
		EXPECT_EQ(e.FetchValue().GetInt(), c.up) << c.value;
		e.PutValue(c.value);
		e.Decrement();
		EXPECT_EQ(e.FetchValue().GetInt(), c.down) << c.value;
	}
	EditIntSpin top;
	top.SetMinMax(0, 10);
	top.PutValue(10);
	int actions = 0;
	top.SetAction([&] { actions++; });
	top.Increment();
	EXPECT_EQ(top.FetchValue().GetInt(), 10);
	EXPECT_EQ(actions, 0);
	EditIntSpin empty;
	empty.Increment();
	EXPECT_EQ(empty.FetchValue().GetInt(), 0);
}

} // namespace

namespace {

// The standard menu as a key scanner sees it: each item's keys and whether it is enabled.
std::string MenuKeys(EditField& f)
{
	Bar::ScanKeys scan;
	f.StandardMenu(scan);
	std::string s;
	for(const Bar::ScanKeys::KeyItem& item : scan.GetKeyItems()) {
		s += item.enabled ? "+" : "-";
		s += std::to_string(item.keys.GetCount());
	}
	return s;
}

TEST(EditFieldMenu, ItemsKeysAndEnablingFollowTheField)
{
	Field f("abc");
	ClearClipboard();
	// Undo, Cut, Copy, Paste, Erase, Select all.
	EXPECT_EQ(MenuKeys(f), "+2-2-2-2+1+1");
	f.SelectRange(0, 2);
	AppendClipboardWString(W("z"));
	EXPECT_EQ(MenuKeys(f), "+2+2+2+2+1+1");
	f.SetEditable(false);
	EXPECT_EQ(MenuKeys(f), "-2-2+2-2-1+1");
	// The keys reach the commands through the menu, also on a read-only field.
	f.KeyInput(K_CTRL | K_VIRTUAL | 'C', 1);
	EXPECT_EQ(S(ReadClipboardWideText()), "ab");
	f.KeyInput(K_CTRL | K_VIRTUAL | 'A', 1);
	int l, h;
	ASSERT_TRUE(f.GetSelection(l, h));
	EXPECT_EQ(h - l, 3);
	f.SetEditable(true);
	f.KeyInput(K_CTRL | K_VIRTUAL | 'X', 1);
	EXPECT_EQ(f.Text(), "");
	f.KeyInput(K_SHIFT | K_INSERT, 1);
	EXPECT_EQ(f.Text(), "abc");
	f.KeyInput(K_ALT | K_BACKSPACE, 1);   // Undo of the paste
	EXPECT_EQ(f.Text(), "");
}

} // namespace
