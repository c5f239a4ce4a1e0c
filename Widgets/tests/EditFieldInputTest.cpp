// The edit field in an open window, driven by real input through the test's X server
// (xdotool): the cursor and the selection by click, Shift+click, double and triple click and
// drag; text dragged within a field, between fields and onto a read-only one; and the rules
// of a drop as a table of cases.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>

using namespace Qel;
using namespace QelTest;

namespace {

const Point ORIGIN(100, 100); // the window's client area on the screen

struct FieldsWindow : TopWindow {
	EditField a, b, readOnly;

	FieldsWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 400, ORIGIN.y + 160));
		SetCentring(0);
		SetCaption("Fields");
		int y = 10;
		for(EditField *e : {&a, &b, &readOnly}) {
			e->PlaceRect(Rect(10, y, 390, y + EditField::StdHeight()));
			AppendChild(*e);
			y += 40;
		}
		readOnly.SetEditable(false);
	}
	~FieldsWindow() override { CloseWindow(); }
};

// Runs a host script while this thread answers window messages: a drag runs the system's
// drag loop on this thread while xdotool moves the pointer, and X clients that read the
// clipboard are answered by the clipboard's owner here.
int ShellPumping(PeerFolder& folder, const String& script, String *output = nullptr) {
	std::atomic<bool> done = false;
	int code = -1;
	Thread t;
	t.Run([&] {
		code = folder.Shell(script, output);
		done = true;
	});
	while(!done) {
		ProcessEvents();
		MsgWaitForMultipleObjects(0, NULL, FALSE, 5, QS_ALLINPUT);
	}
	t.Wait();
	PumpFor(100);
	return code;
}

struct EditFieldInput : ::testing::Test {
	PeerFolder   folder{"edit-input"};
	FieldsWindow w;

	void SetUp() override {
		w.a.ReplaceText(WString(L"alpha beta gamma"));
		w.b.ReplaceText(WString(L"one two"));
		w.readOnly.ReplaceText(WString(L"fixed"));
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocusWithin(); }));
		PumpFor(100);
	}
	void Xdo(const String& args) {
		ASSERT_EQ(ShellPumping(folder, "xdotool " + args), 0) << args.Begin();
	}
	// The screen point just before character i of a field, at the middle of its height.
	String At(EditField& e, int i) const {
		Rect r = e.ScreenViewRect();
		int x = e.PixelOffset(i) - e.GetScroll() + 2;
		return IntToString(r.left + x) + " " + IntToString((r.top + r.bottom) / 2);
	}
	// A drag with the left button through the given points, slowly enough for the drag loop.
	void Drag(const String& from, const String& to) {
		Xdo("mousemove " + from + " mousedown 1 sleep 0.2 mousemove_relative 4 0 sleep 0.2 mousemove_relative 6 0"
		    " sleep 0.2 mousemove " + to + " sleep 0.3 mousemove_relative 1 0 sleep 0.3 mouseup 1 sleep 0.3");
	}
	// Right-clicks the field at character i and, once the context menu shows, clicks its item
	// of the given text; the texts of the menu's items go to items.
	void FromMenu(EditField& e, int i, const char *item, String *items = nullptr) {
		Thread clicker;
		String point, names;
		SetTimedCall(500, [&] {
			for(Ctrl *q : GetTopCtrls())
				if(MenuBar *m = dynamic_cast<MenuBar *>(q))
					for(int k = 0; k < m->GetItemCount(); k++) {
						MenuItemBase& it = m->GetItem(k);
						names += it.GetText() + ";";
						if(it.GetText() == item) {
							Rect r = it.ScreenRect();
							point = IntToString((r.left + r.right) / 2) + " " + IntToString((r.top + r.bottom) / 2);
						}
					}
			clicker.Run([&] { folder.Shell(point.IsEmpty() ? String("xdotool key Escape") : "xdotool mousemove " + point + " click 1"); });
		});
		Xdo("mousemove " + At(e, i) + " click 3");
		clicker.Wait();
		PumpFor(200);
		EXPECT_FALSE(point.IsEmpty()) << item << " not in " << names.Begin();
		if(items)
			*items = names;
	}
	// What X clients read from the clipboard; Wine hands a change over some time after it.
	String XClipboard(const String& want) {
		String out;
		for(int i = 0; i < 100; i++) {
			ShellPumping(folder, "xclip -o -selection clipboard -t UTF8_STRING 2>&1", &out);
			if(out == want)
				break;
			ShellPumping(folder, "sleep 0.05");
		}
		return out;
	}
	String Selected(EditField& e) const {
		int l, h;
		return e.GetSelection(l, h) ? e.GetText().Mid(l, h - l).ToString() : String();
	}
};

} // namespace

TEST_F(EditFieldInput, ClicksPlaceTheCursorAndShiftClickExtends) {
	Xdo("mousemove " + At(w.a, 6) + " click 1");
	EXPECT_TRUE(w.a.HasFocus());
	EXPECT_EQ(w.a.GetCursor(), 6);
	EXPECT_FALSE(w.a.HasSelection());
	Xdo("mousemove " + At(w.a, 10) + " keydown shift click 1 keyup shift");
	EXPECT_EQ(Selected(w.a), "beta");
	Xdo("mousemove " + At(w.a, 2) + " keydown shift click 1 keyup shift"); // from the same anchor
	EXPECT_EQ(Selected(w.a), "pha ");
	// A click into another field moves the focus and places its cursor there.
	Xdo("mousemove " + At(w.b, 4) + " click 1");
	EXPECT_TRUE(w.b.HasFocus());
	EXPECT_EQ(w.b.GetCursor(), 4);
	EXPECT_FALSE(w.b.HasSelection());
}

TEST_F(EditFieldInput, DoubleClickSelectsAWordAndTripleClickAll) {
	Xdo("mousemove " + At(w.a, 8) + " click 1 sleep 1");
	Xdo("click --repeat 2 --delay 80 1");
	EXPECT_EQ(Selected(w.a), "beta "); // the word with the space after it
	Xdo("sleep 1 click --repeat 3 --delay 80 1");
	EXPECT_EQ(Selected(w.a), "alpha beta gamma");
	// On a space: nothing.
	Xdo("sleep 1 mousemove " + At(w.b, 3) + " click 1 sleep 1 click --repeat 2 --delay 80 1");
	EXPECT_FALSE(w.b.HasSelection());
}

TEST_F(EditFieldInput, ADragOutsideTheSelectionSelects) {
	Xdo("mousemove " + At(w.a, 6) + " click 1");
	Xdo("mousemove " + At(w.a, 11) + " mousedown 1 sleep 0.1 mousemove " + At(w.a, 14) + " sleep 0.1 mousemove " +
	    At(w.a, 16) + " sleep 0.1 mouseup 1");
	EXPECT_EQ(Selected(w.a), "gamma");
	EXPECT_EQ(w.a.GetCursor(), 16);
	// A press inside the selection and a release without moving collapses it there.
	Xdo("mousemove " + At(w.a, 13) + " click 1");
	EXPECT_FALSE(w.a.HasSelection());
	EXPECT_EQ(w.a.GetCursor(), 13);
}

TEST_F(EditFieldInput, TextDraggedToAnotherFieldMovesThere) {
	w.a.ForceFocus();
	w.a.SelectRange(6, 10); // "beta"
	PumpFor(50);
	Drag(At(w.a, 8), At(w.b, 4));
	EXPECT_EQ(w.b.GetText(), WString(L"one betatwo"));
	EXPECT_EQ(Selected(w.b), "beta"); // the dropped text is selected
	EXPECT_TRUE(w.b.HasFocus());
	EXPECT_EQ(w.a.GetText(), WString(L"alpha  gamma"));
	EXPECT_TRUE(GetOverrideCursor().IsEmpty());

	// Within a field: after the selection the text lands shifted by the selection's length,
	// and nothing is removed afterwards.
	w.b.SelectRange(0, 4); // "one "
	PumpFor(50);
	Drag(At(w.b, 2), At(w.b, 11));
	EXPECT_EQ(w.b.GetText(), WString(L"betatwoone "));
	EXPECT_EQ(Selected(w.b), "one ");

	// Onto a read-only field: nothing changes anywhere.
	Drag(At(w.b, 8), At(w.readOnly, 2));
	EXPECT_EQ(w.readOnly.GetText(), WString(L"fixed"));
	EXPECT_EQ(w.b.GetText(), WString(L"betatwoone "));
}

// DropOver by itself, with the clip as a drop from another program or from a ctrl of this
// one offers it.
namespace {

// A paste clip whose data is a text in "wtext", as the drop of a drag from elsewhere.
struct TextClip {
	Ctrl         window; // not open: the drag reaches no ctrl through it
	UDataObject *obj = new UDataObject;
	UDropTarget  target{&window};
	explicit TextClip(const char *text) {
		PutClipboardTextFormats(obj->data, String(text).ToWString());
		DWORD effect = DROPEFFECT_COPY;
		target.DragEnter(obj, 0, POINTL{-10000, -10000}, &effect); // keeps the data
	}
	~TextClip() { target.DragLeave(); obj->Release(); }
	PasteClip Clip(int action, bool paste = true) {
		PasteClip c;
		c.source = &target;
		c.paste = paste;
		c.allowed = 3;
		c.action = byte(action);
		return c;
	}
};

} // namespace

TEST(EditFieldDrop, TheDropRules) {
	InitWindowSystem(GetModuleHandleA(nullptr));
	struct Case {
		const char *text;
		int         l, h;     // the selection before, none when equal
		int         at;       // the character under the drop point
		int         action;   // the clip's action
		const char *result;
		int         actionAfter;
		int         selL, selH;
	} cases[] = {
		{"abcdef", 0, 0, 3, 1, "abcXYdef", 1, 3, 5},      // no selection: inserted, selected
		{"abcdef", 1, 3, 4, 1, "abcdXYef", 1, 4, 6},      // outside the selection, from elsewhere
		{"abcdef", 1, 3, 2, 1, "aXYdef", 1, 1, 3},        // inside it: it is replaced
		{"abcdef", 1, 3, 5, 2, "abcdeXYf", 2, 5, 7},      // a move from another ctrl is left alone
		{"abcdef", 0, 0, 6, 1, "abcdefXY", 1, 6, 8},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.result);
		EditField e;
		e.ReplaceText(String(c.text).ToWString());
		e.PlaceRect(Rect(0, 0, 300, 20));
		if(c.l != c.h)
			e.SelectRange(c.l, c.h);
		TextClip t("XY");
		PasteClip clip = t.Clip(c.action);
		e.DropOver(Point(e.PixelOffset(c.at) + 2, 5), clip);
		EXPECT_TRUE(clip.IsAccepted());
		EXPECT_EQ(e.GetText().ToString(), c.result);
		EXPECT_EQ(clip.GetAction(), c.actionAfter);
		int l, h;
		EXPECT_TRUE(e.GetSelection(l, h));
		EXPECT_EQ(l, c.selL);
		EXPECT_EQ(h, c.selH);
	}
	// Hovering inserts nothing; read-only fields do not accept at all.
	EditField e;
	e.ReplaceText(WString(L"abc"));
	TextClip t("XY");
	PasteClip hover = t.Clip(1, false);
	e.DropOver(Point(5, 5), hover);
	EXPECT_TRUE(hover.IsAccepted());
	EXPECT_EQ(e.GetText(), WString(L"abc"));
	e.SetEditable(false);
	PasteClip drop = t.Clip(1);
	e.DropOver(Point(5, 5), drop);
	EXPECT_FALSE(drop.IsAccepted());
	EXPECT_EQ(e.GetText(), WString(L"abc"));
	// The offered selection renders in the formats asked for, never from a password field.
	e.SelectRange(1, 3);
	EXPECT_EQ(e.RenderSelectionData("text"), "bc");
	EXPECT_EQ(e.RenderSelectionData("wtext"), String("b\0c\0", 4));
	e.SetPassword();
	EXPECT_EQ(e.RenderSelectionData("text"), "");
}

TEST_F(EditFieldInput, TheContextMenuActsOnTheSelectionAndTheClipboard) {
	w.a.ForceFocus();
	w.a.SelectRange(6, 10); // "beta"
	PumpFor(50);
	String items;
	FromMenu(w.a, 8, "Copy", &items);
	EXPECT_EQ(items, "Undo;Cut;Copy;Paste;Erase;Select all;");
	EXPECT_EQ(XClipboard("beta"), "beta");
	EXPECT_EQ(Selected(w.a), "beta"); // the menu kept the selection
	EXPECT_TRUE(w.a.HasFocus());

	FromMenu(w.a, 8, "Cut");
	EXPECT_EQ(w.a.GetText(), WString(L"alpha  gamma"));
	EXPECT_EQ(XClipboard("beta"), "beta");
	FromMenu(w.a, 8, "Undo");
	EXPECT_EQ(w.a.GetText(), WString(L"alpha beta gamma"));

	ASSERT_EQ(ShellPumping(folder, "printf XY | xclip -selection clipboard -i >/dev/null 2>&1"), 0);
	PumpFor(300);
	w.a.SelectRange(11, 16); // "gamma"
	FromMenu(w.a, 13, "Paste");
	EXPECT_EQ(w.a.GetText(), WString(L"alpha beta XY"));

	FromMenu(w.a, 3, "Select all");
	EXPECT_EQ(Selected(w.a), "alpha beta XY");
	FromMenu(w.a, 3, "Erase");
	EXPECT_EQ(w.a.GetText(), WString());
}
