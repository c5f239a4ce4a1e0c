// The rich-text view in an open window, driven by real input through the test's X server
// (xdotool): selecting by drag, by clicks and by Shift with the arrows, copying to the
// clipboard (read back in the process and by xclip), links handed to their handler, the
// wheel and the keys scrolling, labels, size tracking, and what the screen shows.
#include "WidgetFixtures.h"
#include "Fixtures.h"

#include <atomic>
#include <functional>

using namespace Qel;
using namespace QelTest;

namespace {

const Point ORIGIN(100, 100); // the window's client area on the screen
const Zoom  ZOOM(1, 6);       // a 100-dot font is about 16 pixels high

// The view, remembering the key codes the window core gives it.
struct KeyedView : RichTextView {
	Vector<dword> keys;
	bool KeyInput(dword key, int count) override {
		keys.Add(key);
		return RichTextView::KeyInput(key, count);
	}
};

struct ViewWindow : TopWindow {
	KeyedView view;

	ViewWindow() {
		InitWindowSystem(GetModuleHandleA(nullptr));
		PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 400, ORIGIN.y + 300));
		SetCentring(0);
		SetCaption("Rich text");
		view.AnchorFill();
		AppendChild(view);
		view.SetZoom(ZOOM);
	}
	~ViewWindow() override { CloseWindow(); }
};

// Runs a host script while this thread answers window messages, so that X clients that ask
// the clipboard owner are answered.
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
	ProcessEvents();
	return code;
}

struct RichTextViewInput : ::testing::Test {
	PeerFolder folder{"richtext-input"};
	ViewWindow w;
	KeyedView& v = w.view;

	void SetUp() override {
		SetWheelScrollLines(3);
		w.OpenUnowned();
		ASSERT_TRUE(WaitFor([&] { return w.HasFocus() || w.HasFocusWithin(); }));
		PumpFor(100);
	}
	void Xdo(const String& args) {
		ASSERT_EQ(folder.Shell("xdotool " + args), 0) << args.Begin();
		PumpFor(150);
	}
	// The screen point of a view point.
	String At(Point p) const {
		Rect r = v.ScreenViewRect();
		return IntToString(r.left + p.x) + " " + IntToString(r.top + p.y);
	}
	// The view point at the middle of the caret box of a text position.
	Point PointOf(int pos) const {
		RichCaret c = v.GetText().CaretAt(pos, v.PageRect());
		Zoom z = v.GetZoom();
		return Point(z * ((c.left + c.right) / 2),
		             z * ((c.top + c.bottom) / 2 - v.GetScrollPosition() + v.CenterOffset()));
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
	// Runs xdotool on another thread while this one answers the messages: a menu's own loop
	// runs inside them.
	void XdoPumping(const String& args) {
		ASSERT_EQ(ShellPumping(folder, "xdotool " + args), 0) << args.Begin();
		PumpFor(150);
	}
	// The view as the X server shows it.
	Image Screenshot(const char *name) {
		Rect r = v.ScreenViewRect();
		String file = String(name) + ".png";
		EXPECT_EQ(folder.Shell(Sprintf("import -window root -crop %dx%d+%d+%d +repage %s", r.GetSize().cx, r.GetSize().cy,
		                               r.left, r.top, file.Begin())), 0);
		return LoadImageFile(folder(file.Begin()));
	}
};

// Pixels that differ between two pictures of the same size.
int Differing(const Image& a, const Image& b) {
	int n = 0;
	for(int y = 0; y < a.GetHeight(); y++)
		for(int x = 0; x < a.GetWidth(); x++)
			n += At(a, x, y) != At(b, x, y);
	return n;
}

const char *THREE = "first line&second [* bold] line&third line";

TEST_F(RichTextViewInput, ADragSelectsAndCtrlCCopiesCrLfText) {
	v.SetQtf(THREE);
	PumpFor(100);
	// From the "l" of "line" in the first paragraph to the space in the third.
	Xdo("mousemove " + At(PointOf(6)) + " mousedown 1");
	Xdo("mousemove " + At(PointOf(20)) + " sleep 0.05 mousemove " + At(PointOf(33)));
	Xdo("mouseup 1");
	EXPECT_EQ(v.GetSelectionStart(), 6);
	EXPECT_EQ(v.GetSelectionEnd(), 33);
	EXPECT_TRUE(v.HasFocus());
	// Only the bands the selection passed over were repainted, and they show it.
	Size sz = v.ViewSize();
	Image selected = Screenshot("selected");
	EXPECT_EQ(Differing(selected, Painted(sz.cx, sz.cy, [&](Draw& d) { v.PaintView(d); })), 0);
	Xdo("key ctrl+c");
	EXPECT_EQ(ReadClipboardWideText().ToString(), "line\r\nsecond bold line\r\nthird");
	// Wine's bridge to X turns each CR-LF into a bare LF.
	EXPECT_EQ(XClipboard("line\nsecond bold line\nthird"), "line\nsecond bold line\nthird");
}

TEST_F(RichTextViewInput, ShiftWithTheArrowsExtendsTheSelection) {
	v.SetQtf(THREE);
	PumpFor(100);
	Xdo("mousemove " + At(PointOf(2)) + " click 1");
	EXPECT_EQ(v.GetCursor(), 2);
	EXPECT_EQ(v.GetSelectionEnd() - v.GetSelectionStart(), 0);
	Xdo("key shift+Right shift+Right shift+Right");
	EXPECT_EQ(v.GetSelectionStart(), 2);
	EXPECT_EQ(v.GetSelectionEnd(), 5);
	Xdo("key shift+Down");
	EXPECT_EQ(v.GetSelectionStart(), 2);
	int down = v.GetSelectionEnd();
	EXPECT_GE(down, 11);   // on the second line
	EXPECT_LE(down, 19);
	Xdo("key shift+Left");
	EXPECT_EQ(v.GetSelectionEnd(), down - 1);
	Xdo("key shift+Insert");
	EXPECT_EQ(ReadClipboardWideText().ToString(), v.SelectionText().ToString());
	EXPECT_TRUE(v.SelectionText().ToString().StartsWith("rst line\r\n")) << v.SelectionText().ToString().Begin();

	// Shift+click extends from the anchor; a click without Shift starts afresh.
	Xdo("mousemove " + At(PointOf(30)) + " keydown shift click 1 keyup shift");
	EXPECT_EQ(v.GetSelectionStart(), 2);
	EXPECT_EQ(v.GetSelectionEnd(), 30);
	Xdo("mousemove " + At(PointOf(25)) + " click 1");
	EXPECT_EQ(v.GetSelectionStart(), 25);
	EXPECT_EQ(v.GetSelectionEnd(), 25);

	// Below the text: the cursor and the anchor go back to the start, the selection stays.
	v.SetSelection(3, 8);
	Vector<int> moves;
	v.WhenMouseMove = [&](int pos) { moves.Add(pos); };
	Xdo("mousemove " + At(Point(20, 200)) + " click 1");
	EXPECT_EQ(v.GetCursor(), 0);
	EXPECT_EQ(v.GetAnchor(), 0);
	EXPECT_EQ(v.GetSelectionStart(), 3);
	EXPECT_EQ(v.GetSelectionEnd(), 8);
	Xdo("mousemove " + At(PointOf(12)));
	ASSERT_FALSE(moves.IsEmpty());
	EXPECT_EQ(moves[0], -1); // below the text
	EXPECT_EQ(moves.Top(), 12);
}

TEST_F(RichTextViewInput, DoubleAndTripleClicksSelectAWordAndAParagraph) {
	v.SetQtf("alpha beta  gamma, delta&next");
	PumpFor(100);
	Xdo("mousemove " + At(PointOf(7)) + " click --repeat 2 --delay 80 1");
	EXPECT_EQ(v.GetSelectionStart(), 6);   // "beta" and both spaces after it
	EXPECT_EQ(v.GetSelectionEnd(), 12);
	PumpFor(600);
	Xdo("mousemove " + At(PointOf(17)) + " click --repeat 2 --delay 80 1"); // the comma: no word
	EXPECT_EQ(v.GetSelectionStart(), v.GetSelectionEnd());
	PumpFor(600);
	Xdo("mousemove " + At(PointOf(20)) + " click --repeat 3 --delay 80 1");
	EXPECT_EQ(v.GetSelectionStart(), 0);
	EXPECT_EQ(v.GetSelectionEnd(), 25);
	EXPECT_EQ(v.SelectionText().ToString(), "alpha beta  gamma, delta\r\n");
}

intptr_t RecordOpen(const wchar *url);
Vector<String> sOpened;
intptr_t RecordOpen(const wchar *url) {
	sOpened.Add(WString(url).ToString());
	return 33;
}

TEST_F(RichTextViewInput, AClickOnALinkGoesToTheHandlerAndLeavesTheSelection) {
	v.SetQtf("see [^https://example.org/page^ the page] or [^file:///c:/windows/notepad.exe^ a program]");
	PumpFor(100);
	Vector<String> links;
	v.WhenLink = [&](const String& link) { links.Add(link); };
	v.SetSelection(0, 3);
	Xdo("mousemove " + At(PointOf(8)) + " click 1");
	ASSERT_EQ(links.GetCount(), 1);
	EXPECT_EQ(links[0], "https://example.org/page");
	EXPECT_EQ(v.GetSelectionStart(), 0);
	EXPECT_EQ(v.GetSelectionEnd(), 3);
	EXPECT_FALSE(v.HasFocus());
	// Beside the link: a plain click.
	Xdo("mousemove " + At(PointOf(1)) + " click 1");
	EXPECT_EQ(links.GetCount(), 1);
	EXPECT_EQ(v.GetSelectionEnd(), 1);

	// The default action opens web addresses only, here in a stand-in for the browser.
	ShellOpener__ old = SetShellOpener__(RecordOpen);
	sOpened.Clear();
	v.WhenLink = [](const String& link) { OpenWebLink(link); };
	Xdo("mousemove " + At(PointOf(10)) + " click 1");
	Xdo("mousemove " + At(PointOf(22)) + " click 1");
	SetShellOpener__(old);
	ASSERT_EQ(sOpened.GetCount(), 1);
	EXPECT_EQ(sOpened[0], "https://example.org/page");
}

String Paragraphs(int n) {
	String qtf;
	for(int i = 0; i < n; i++) {
		String p = Sprintf("[@(%d.%d.%d) Paragraph %d] in its own colour", i * 37 % 200, i * 91 % 200, 40, i);
		if(i + 1 < n)
			p += "&";
		qtf += i == 40 ? "[:forty: " + p + "]" : p;
	}
	return qtf;
}

TEST_F(RichTextViewInput, TheWheelKeysAndLabelsScrollWhatTheScreenShows) {
	v.SetQtf(Paragraphs(80));
	PumpFor(200);
	Size sz = v.ViewSize();
	auto engine = [&] { return Painted(sz.cx, sz.cy, [&](Draw& d) { v.PaintView(d); }); };
	Image first = Screenshot("top");
	ASSERT_EQ(first.GetSize(), sz);
	EXPECT_EQ(Differing(first, engine()), 0);

	Xdo("mousemove " + At(Point(100, 100)) + " click 5");
	EXPECT_TRUE(WaitFor([&] { return v.GetScrollPosition() == 300; }));
	Xdo("click 4 click 4");
	EXPECT_TRUE(WaitFor([&] { return v.GetScrollPosition() == 0; }));
	Xdo("click 1");   // the view takes the focus on a click
	Xdo("key Down Down");
	EXPECT_EQ(v.GetScrollPosition(), 200);
	Xdo("key Next");
	EXPECT_EQ(v.GetScrollPosition(), 200 + v.GetScrollBar().PageStep());
	Xdo("key End");
	EXPECT_EQ(v.GetScrollPosition(), v.GetScrollBar().GetTotalSize() - v.GetScrollBar().GetPageSize());
	PumpFor(200);
	EXPECT_EQ(Differing(Screenshot("end"), engine()), 0);

	ASSERT_TRUE(v.GotoLabel("forty", true));
	PumpFor(300);
	Vector<RichIndexEntry> labels = v.GetText().GatherIndexEntries(v.PageRect(), 0);
	ASSERT_EQ(labels.GetCount(), 1);
	EXPECT_EQ(v.GetScrollPosition(), labels[0].pos.y);
	Image forty = Screenshot("forty");
	EXPECT_EQ(Differing(forty, engine()), 0);
	// The top line is paragraph 40's, highlighted.
	EXPECT_EQ(v.PositionAtPoint(Point(2, 2)), labels[0].position);
	EXPECT_NE(Differing(forty, Painted(sz.cx, sz.cy, [&](Draw& d) {
		RichPaintInfo pi;
		pi.zoom = v.GetZoom();
		d.PushOffset(0, -(v.GetZoom() * v.GetScrollPosition()));
		SimplePageDraw pw(d);
		v.GetText().Paint(pw, v.PageRect(), pi);
		d.PopState();
	}, StylePaper())), 0);
}

TEST_F(RichTextViewInput, ResizingPaintsObjectsAsBoxesUntilItSettles) {
	v.SetQtf(THREE);
	PumpFor(100);
	w.PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 360, ORIGIN.y + 280));
	PumpFor(20);
	EXPECT_TRUE(v.IsSizeTracking());
	EXPECT_TRUE(WaitFor([&] { return !v.IsSizeTracking(); }, 1000));
	v.SetLazy(false);
	w.PlaceRect(Rect(ORIGIN.x, ORIGIN.y, ORIGIN.x + 400, ORIGIN.y + 300));
	PumpFor(20);
	EXPECT_FALSE(v.IsSizeTracking());
}

// The local menu of a right click: one item, "Copy" with the copy picture and the Ctrl+C
// accelerator in the form the window core delivers that key, enabled only over a selection.
TEST_F(RichTextViewInput, TheLocalMenuCopiesTheSelection) {
	v.SetQtf(THREE);
	PumpFor(100);
	v.keys.Clear();
	Xdo("mousemove " + At(PointOf(2)) + " click 1 key ctrl+c");
	dword ctrlc = 0;
	for(dword k : v.keys)
		if((k & K_CTRL) && !(k & K_KEYUP) && (k & 0xFFFF) == 'C')
			ctrlc = k;
	ASSERT_NE(ctrlc, 0u);
	ClearClipboard();
	AppendClipboardText("before");
	ASSERT_EQ(ReadClipboardWideText().ToString(), "before");

	struct Seen {
		int    items = -1;
		String text;
		bool   enabled = false;
		dword  accel = 0;
		Image  icon;
	};
	// While the menu runs its own loop, a timed call looks at it and has xdotool choose its item
	// (or press a key there).
	auto run = [&](const String& choose) {
		Seen seen;
		Thread chooser;
		SetTimedCall(600, [&] {
			MenuBar *menu = nullptr;
			for(Ctrl *q = GetFocusCtrl(); q && !menu; q = q->GetParent())
				menu = dynamic_cast<MenuBar *>(q);
			if(!menu)
				return;
			seen.items = menu->GetItemCount();
			MenuItemBase& item = menu->GetItem(0);
			seen.text = item.GetText();
			seen.enabled = item.IsItemEnabled();
			seen.accel = item.GetAccelKey();
			if(MenuItem *mi = dynamic_cast<MenuItem *>(&item))
				seen.icon = mi->GetIcon();
			Rect r = item.ScreenRect();
			String at = IntToString((r.left + r.right) / 2) + " " + IntToString((r.top + r.bottom) / 2);
			String shot;
			if(const char *keep = getenv("QEL_SCREENSHOT_DIR"))
				shot = String("import -window root ") + keep + "/richtext-menu.png; ";
			chooser.Run([&, at, shot] { folder.Shell(shot + "xdotool mousemove " + at + " " + choose); });
		}, &seen);
		XdoPumping("mousemove " + At(PointOf(25)) + " click 3");
		KillTimedCalls(&seen);
		chooser.Wait();
		PumpFor(200);
		return seen;
	};

	// No selection: the item is there but disabled, and choosing it copies nothing.
	v.SetSelection(0, 0);
	Seen off = run("click 1 sleep 0.3 key Escape");
	EXPECT_EQ(off.items, 1);
	EXPECT_EQ(off.text, "Copy");
	EXPECT_FALSE(off.enabled);
	EXPECT_EQ(ReadClipboardWideText().ToString(), "before");

	v.SetSelection(6, 17);
	Seen on = run("click 1");
	EXPECT_EQ(on.items, 1);
	EXPECT_TRUE(on.enabled);
	EXPECT_EQ(on.accel, ctrlc);
	EXPECT_EQ(on.accel, 0x30043u);
	EXPECT_TRUE(on.icon.IsSame(CtrlImg::ImageAt(34)));
	EXPECT_EQ(ReadClipboardWideText().ToString(), "line\r\nsecond");
	EXPECT_EQ(XClipboard("line\nsecond"), "line\nsecond");
	EXPECT_EQ(v.GetSelectionStart(), 6); // the right click left the selection alone
	EXPECT_EQ(v.GetSelectionEnd(), 17);
}

// A selection dragged over the three paragraphs, checked on the screen pixel by pixel against
// the picture before it: inside the selection every pixel is inverted once, outside none
// changed. At 1:6 and zoomed in beyond 2:1, from inside the first line and from the second.
TEST_F(RichTextViewInput, ASelectionOverThreeParagraphsInvertsExactlyItsPart) {
	struct Case { Zoom zoom, text; int from; } cases[] = {
		{ZOOM, Zoom(1, 1), 6}, {ZOOM, Zoom(1, 1), 13}, {Zoom(3, 1), Zoom(1, 18), 6}, {Zoom(3, 1), Zoom(1, 18), 13},
	};
	const int to = 33; // in the third paragraph
	for(const Case& c : cases) {
		String name = Sprintf("zoom %d/%d from %d", c.zoom.m, c.zoom.d, c.from);
		v.SetZoom(c.zoom);
		v.SetQtf(THREE, c.text); // a 16-pixel font at 3:1
		PumpFor(200);
		Size sz = v.ViewSize();
		Image before = Screenshot("unselected");
		Xdo("mousemove " + At(PointOf(c.from)) + " mousedown 1");
		Xdo("mousemove " + At(PointOf(25)) + " sleep 0.05 mousemove " + At(PointOf(to)));
		Xdo("mouseup 1");
		ASSERT_EQ(v.GetSelectionStart(), c.from) << name.Begin();
		ASSERT_EQ(v.GetSelectionEnd(), to) << name.Begin();
		Image after = Screenshot("selected");
		if(const char *keep = getenv("QEL_SCREENSHOT_DIR"))
			folder.Shell(Sprintf("cp unselected.png %s/richtext-%d-%d-%d-before.png; cp selected.png "
			                     "%s/richtext-%d-%d-%d-after.png", keep, c.zoom.m, c.zoom.d, c.from, keep,
			                     c.zoom.m, c.zoom.d, c.from));
		ASSERT_EQ(before.GetSize(), sz);
		ASSERT_EQ(after.GetSize(), sz);
		Zoom z = v.GetZoom();
		auto caret = [&](int pos) { return v.GetText().CaretAt(pos, v.PageRect()); };
		int right = z * v.PageRect().right;
		// Each paragraph is one line: the part of it inside the selection.
		struct Line { int first, start, end; } lines[] = {
			{0, c.from <= 10 ? z * caret(c.from).left : right, right},
			{11, c.from <= 11 ? 0 : z * caret(c.from).left, right},
			{28, 0, z * caret(to).left},
		};
		int wrong = 0;
		for(const Line& l : lines) {
			RichCaret k = caret(l.first);
			for(int y = z * k.top; y < z * k.bottom; y++)
				for(int x = 0; x < sz.cx; x++) {
					RGBA a = before[y][x], b = after[y][x];
					bool inverted = a.r == 255 - b.r && a.g == 255 - b.g && a.b == 255 - b.b;
					bool same = a.r == b.r && a.g == b.g && a.b == b.b;
					wrong += x >= l.start && x < l.end ? !inverted : !same;
				}
		}
		EXPECT_EQ(wrong, 0) << name.Begin();
		v.SetSelection(0, 0);
	}
}

} // namespace
