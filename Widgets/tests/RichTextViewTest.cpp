// The rich-text view against the rich-text engine: zoom and fit to width, the scroll range of
// the layout, vertical centring, what it paints, labels, its value, the text it copies and
// where its links go by default.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Paragraphs of words long enough to wrap, the tenth of them labelled "middle".
String LongQtf(int paragraphs = 100) {
	String qtf;
	for(int i = 0; i < paragraphs; i++) {
		String para = Sprintf("Paragraph %d with words that run on across the line and wrap again", i);
		if(i + 1 < paragraphs)
			para += "&";
		qtf += i == 10 ? "[:middle: " + para + "]" : para;
	}
	return qtf;
}

struct View : RichTextView {
	View(Size sz = Size(400, 300)) { PlaceRect(Rect(0, 0, sz.cx, sz.cy)); }
};

TEST(RichTextView, FitToWidthLaysOutAtThePageWidthAndScalesToTheView) {
	View v;
	v.SetQtf(LongQtf());
	Size sz = v.ViewSize();
	EXPECT_EQ(v.GetZoom(), Zoom(sz.cx, 3968));
	EXPECT_EQ(v.TextWidth(), 3968);
	int total = v.GetText().GetHeightOnPage(Rect(0, 0, 3968, INT_MAX)).y;
	EXPECT_EQ(v.GetScrollBar().GetTotalSize(), total);
	EXPECT_EQ(v.GetScrollBar().GetPageSize(), IntMulDiv(sz.cy, 3968, sz.cx));
	EXPECT_EQ(v.ContentHeight(), IntMulDiv(total, sz.cx, 3968));

	// Twice as wide: the same lines, drawn twice as large.
	v.PlaceRect(Rect(0, 0, 400 + sz.cx, 300));
	EXPECT_EQ(v.GetZoom(), Zoom(2 * sz.cx, 3968));
	EXPECT_EQ(v.GetScrollBar().GetTotalSize(), total);
	EXPECT_EQ(v.ContentHeight(), IntMulDiv(total, 2 * sz.cx, 3968));

	v.SetPageWidth(1000);
	EXPECT_EQ(v.TextWidth(), 1000);
	EXPECT_GT(v.GetScrollBar().GetTotalSize(), total); // narrower page, more lines
}

TEST(RichTextView, AFixedZoomBreaksLinesAtTheViewWidth) {
	View v;
	v.SetQtf(LongQtf());
	v.SetZoom(Zoom(1, 4));
	Size sz = v.ViewSize();
	EXPECT_EQ(v.GetZoom(), Zoom(1, 4));
	EXPECT_EQ(v.TextWidth(), 4 * sz.cx);
	int narrow = v.GetScrollBar().GetTotalSize();
	EXPECT_EQ(narrow, v.GetText().GetHeightOnPage(Rect(0, 0, 4 * sz.cx, INT_MAX)).y);
	EXPECT_EQ(v.GetScrollBar().GetPageSize(), 4 * sz.cy);
	v.PlaceRect(Rect(0, 0, 800, 300));
	EXPECT_EQ(v.TextWidth(), 4 * v.ViewSize().cx);
	EXPECT_LT(v.GetScrollBar().GetTotalSize(), narrow); // wider page, fewer lines

	v.SetAllMargins(10);
	EXPECT_EQ(v.TextWidth(), 4 * (v.ViewSize().cx - 20));
	EXPECT_EQ(v.GetScrollBar().GetPageSize(), 4 * (v.ViewSize().cy - 20));
}

TEST(RichTextView, ReplacingTheTextScrollsToTheTopAndClearsTheSelection) {
	View v;
	v.SetQtf(LongQtf());
	v.ScrollTo(300);
	v.SetSelection(3, 40);
	EXPECT_EQ(v.GetScrollPosition(), 300);
	EXPECT_EQ(v.GetSelectionStart(), 3);
	EXPECT_EQ(v.GetSelectionEnd(), 40);
	v.SetQtf("short");
	EXPECT_EQ(v.GetScrollPosition(), 0);
	EXPECT_EQ(v.GetSelectionStart(), 0);
	EXPECT_EQ(v.GetSelectionEnd(), 0);
	v.Clear();
	EXPECT_EQ(v.GetText().TextLength(), 0);
	EXPECT_EQ(v.GetScrollBar().GetTotalSize(), 0);
}

TEST(RichTextView, ASelectionIsClampedToTheText) {
	View v;
	v.SetQtf("abc&def");
	v.SetSelection(100, -5);
	EXPECT_EQ(v.GetSelectionStart(), 0);
	EXPECT_EQ(v.GetSelectionEnd(), 7);
}

TEST(RichTextView, CopiedTextHasCrLfLineBreaks) {
	View v;
	v.SetQtf("first line&second [* bold] line&third");
	EXPECT_EQ(v.SelectionText(), WString(L"first line\r\nsecond bold line\r\nthird"));
	v.SetSelection(6, 17);
	EXPECT_EQ(v.SelectionText(), WString(L"line\r\nsecond"));
	v.SetSelection(17, 6); // either way round
	EXPECT_EQ(v.SelectionText(), WString(L"line\r\nsecond"));

	v.Copy();
	EXPECT_EQ(ReadClipboardWideText(), WString(L"line\r\nsecond"));
	EXPECT_EQ(v.RenderSelectionData("wtext"), RenderClipFormatData("wtext", WString(L"line\r\nsecond")));
}

TEST(RichTextView, ItsValueIsQtfThatReadsBackToTheSameText) {
	View v;
	EXPECT_TRUE(v.FetchValue().IsNull());
	v.PutValue(Value(String("plain [* bold] and [^https://example.org/^ a link]&second")));
	Value q = v.FetchValue();
	ASSERT_FALSE(q.IsNull());
	RichText back = ParseQtf(q.ToString().Begin());
	EXPECT_EQ(back.ExtractPlainText(false), v.GetText().ExtractPlainText(false));
	EXPECT_EQ(back.PositionInfo(17).format.char_format.link, "https://example.org/");
	EXPECT_TRUE(back.PositionInfo(7).format.char_format.font.IsBold());
}

TEST(RichTextView, GotoLabelScrollsToTheLabelledParagraph) {
	View v;
	v.SetQtf(LongQtf());
	Vector<RichIndexEntry> labels = v.GetText().GatherIndexEntries(v.PageRect(), 0);
	ASSERT_EQ(labels.GetCount(), 1);
	ASSERT_GT(labels[0].pos.y, 0);
	EXPECT_TRUE(v.GotoLabel("middle", true));
	EXPECT_EQ(v.GetScrollPosition(), labels[0].pos.y);
	EXPECT_EQ(v.GetHighlight(), labels[0].position);
	// The top line of the view is now the labelled paragraph.
	int top = v.PositionAtPoint(Point(5, 2));
	EXPECT_EQ(v.GetText().PositionInfo(top).pos_in_para, top - labels[0].position);

	EXPECT_FALSE(v.GotoLabel("nowhere", true));
	EXPECT_TRUE(IsNull(v.GetHighlight()));
	EXPECT_EQ(v.GetScrollPosition(), labels[0].pos.y);
	v.GotoLabel("middle", false);
	EXPECT_TRUE(IsNull(v.GetHighlight()));
}

TEST(RichTextView, AShortTextIsCentredAndClicksMapWithTheSameOffset) {
	View v;
	v.SetZoom(Zoom(1, 4));
	v.SetQtf("one line");
	v.SetVCenter();
	int total = v.GetScrollBar().GetTotalSize(), page = v.GetScrollBar().GetPageSize();
	ASSERT_LT(total, page);
	EXPECT_EQ(v.CenterOffset(), (page - total) / 2);
	int middle = v.ViewSize().cy / 2;
	EXPECT_EQ(v.PositionAtPoint(Point(1, 2)), -1);   // above the centred line
	EXPECT_EQ(v.PositionAtPoint(Point(1, middle)), 0);
	EXPECT_EQ(v.PositionAtPoint(Point(v.ViewSize().cx - 2, middle)), 8);
	EXPECT_EQ(v.PositionAtPoint(Point(1, v.ViewSize().cy - 2)), -1);
	v.SetVCenter(false);
	EXPECT_EQ(v.CenterOffset(), 0);
	EXPECT_EQ(v.PositionAtPoint(Point(1, 2)), 0);
}

// The view's pixels are the engine's painting of the same text at the view's zoom, moved up
// by the scroll position.
TEST(RichTextView, PaintsWhatTheEngineLaysOut) {
	View v(Size(300, 200));
	v.SetQtf("[@(200.0.0) Red words] and [$(0.0.200)@(255.255.255) white on blue] " + LongQtf(60));
	v.ScrollTo(60); // the coloured words cut in half
	Size sz = v.ViewSize();
	Image shown = Painted(sz.cx, sz.cy, [&](Draw& w) { v.PaintView(w); });
	Image engine = Painted(sz.cx, sz.cy, [&](Draw& w) {
		w.PushOffset(0, -IntMulDiv(60, v.GetZoom().m, v.GetZoom().d));
		RichPaintInfo pi;
		pi.zoom = v.GetZoom();
		SimplePageDraw pw(w);
		v.GetText().Paint(pw, v.PageRect(), pi);
		w.PopState();
	}, StylePaper());
	int differ = 0, ink = 0;
	for(int y = 0; y < sz.cy; y++)
		for(int x = 0; x < sz.cx; x++) {
			differ += At(shown, x, y) != At(engine, x, y);
			ink += At(shown, x, y) != StylePaper();
		}
	EXPECT_EQ(differ, 0);
	EXPECT_GT(ink, 500);
}

// A picture whose declared size is absurd paints in the view, through the object cache as views
// paint them, and its place stays where the declared size puts it.
TEST(RichTextView, ObjectsOfAbsurdSizesPaint) {
	ImageBuffer b(4, 4);
	for(int y = 0; y < 4; y++)
		for(int x = 0; x < 4; x++)
			b[y][x] = RGBA{10, 20, 30, 255};
	String packed = Base64Encode(StoreImageAsString(Image(b)));
	for(const char *size : {"1*1000000000", "6*1000000000", "100000*100000", "30000*30000"})
		for(Zoom z : {Zoom(1, 1), Zoom(1, 6)}) {
			View v(Size(300, 200));
			v.SetZoom(z);
			v.SetQtf(Sprintf("ab@@image:%s(%s)cd", size, packed.Begin()));
			Size sz = v.ViewSize();
			Image shown = Painted(sz.cx, sz.cy, [&](Draw& w) { v.PaintView(w); });
			EXPECT_EQ(shown.GetSize(), sz);
			EXPECT_EQ(v.PositionAtPoint(Point(2, 2)), 0) << size;
			EXPECT_GT(v.GetScrollBar().GetTotalSize(), 30000 - 1) << size;
		}
}

// Over tables nested in header rows a pointer move asked the layout again at every level; now
// once the view has painted, moving and painting again lay no table out.
TEST(RichTextView, PointerMovesOverNestedTablesLayNothingOut) {
	std::string qtf;
	for(int i = 0; i < 16; i++)
		qtf += "{{1h1 ";
	qtf += "x";
	for(int i = 0; i < 16; i++)
		qtf += "}}";
	View v(Size(300, 200));
	v.SetQtf(qtf.c_str());
	Size sz = v.ViewSize();
	Painted(sz.cx, sz.cy, [&](Draw& w) { v.PaintView(w); });
	int64 n = TableLayoutCount();
	for(Point p : {Point(10, 10), Point(150, 60), Point(290, 5)}) {
		v.PointerMove(p, 0);
		v.PointerImage(p, 0);
	}
	Painted(sz.cx, sz.cy, [&](Draw& w) { v.PaintView(w); });
	EXPECT_EQ(TableLayoutCount(), n);
}

intptr_t RecordOpen(const wchar *url);
Vector<String> sOpened;
intptr_t RecordOpen(const wchar *url) {
	sOpened.Add(WString(url).ToString());
	return 33;
}

TEST(RichTextView, TheDefaultLinkActionOpensOnlyWebAddresses) {
	ShellOpener__ old = SetShellOpener__(RecordOpen);
	sOpened.Clear();
	View v;
	for(const char *link : {"https://example.org/a", "HTTP://example.org/b", "file:///c:/windows/notepad.exe",
	                        "notepad.exe", "javascript:alert(1)", "#label"})
		v.WhenLink(link);
	SetShellOpener__(old);
	ASSERT_EQ(sOpened.GetCount(), 2);
	EXPECT_EQ(sOpened[0], "https://example.org/a");
	EXPECT_EQ(sOpened[1], "HTTP://example.org/b");
}

TEST(RichTextCtrl, IsATransparentFramelessViewAtTheScreenZoom) {
	RichTextCtrl c;
	c.PlaceRect(Rect(0, 0, 300, 100));
	EXPECT_TRUE(c.IsTransparent());
	EXPECT_EQ(&c.GetFrame(0), &GetNullFrame());
	EXPECT_TRUE(c.GetScrollBar().IsAutoHide());
	EXPECT_EQ(c.GetZoom(), Zoom(1, 1));
	c.PutValue(Value(String("Some [* words]")));
	Zoom z = *RichTextZoomValue();
	EXPECT_EQ(c.GetScrollBar().GetLineSize(), 100 * z.m / z.d);
	// The text itself is scaled: a 100-dot font becomes one of screen pixels.
	EXPECT_EQ(c.GetText().PositionInfo(0).format.char_format.font.GetHeight(), z * 100);
	EXPECT_FALSE(c.GetScrollBar().IsVisible());
	EXPECT_EQ(c.GetScrollBar().GetTotalSize(), c.GetText().GetHeightOnPage(c.PageRect()).y);
}

} // namespace
