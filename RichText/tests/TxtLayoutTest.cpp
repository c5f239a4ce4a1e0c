// Layout of whole texts over pages: positions, the page-break rules, the layout caches,
// tables (column edges, moved and kept rows, repeated headers, natural width), headers and
// footers with the page fields, and caret / hit-test round trips through tables.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

#include <plugin/png/PNG.h>

using namespace Qel;
using QelTest::SpyDraw;

namespace {

const Font kFont(Font::SANSSERIF, 100);

int LineHeight(Font f = kFont) {
	return f.GetAscent() + f.GetDescent() + f.GetExternalLeading();
}

RichPara Para(const char *text) {
	RichPara p;
	RichCharFormat f;
	f.font = kFont;
	p.format.char_format = f;
	p.CatCString(text, f);
	return p;
}

RichLayoutContext Context(const RichText& t, Rect page, PagePos at = PagePos(0, 0)) {
	RichLayoutContext rc;
	rc.Init(t, page, at, t.GetHeaderText(), t.GetFooterText());
	return rc;
}

struct Pages : PageDraw {
	SpyDraw page[8];
	Draw& PageAt(int i) override { return page[i]; }
	std::wstring Text(int i) const {
		std::wstring s;
		for(const QelTest::TextCall& t : page[i].texts)
			s += t.text;
		return s;
	}
};

RichTxt CellText(const char *text) {
	RichTxt t;
	t.AddPara(Para(text), RichStyleMap());
	return t;
}

// A table of the given relative widths, cells holding their row and column, no frame.
RichTable Grid(std::initializer_list<int> widths, int rows, int grid = 4) {
	RichTable t;
	for(int w : widths)
		t.AddColumn(w);
	for(int r = 0; r < rows; r++)
		for(int c = 0; c < (int)widths.size(); c++) {
			String s = FormatTwo("r%dc%d", r, c);
			t.SetPick(r, c, CellText(s));
		}
	RichTableFormat f = t.GetFormat();
	f.frame_width = 0;
	f.grid_width = grid;
	t.SetFormat(f);
	return t;
}

} // namespace

TEST(TxtLayout, PositionsCountAnEndAfterEveryPart) {
	RichText doc;
	doc.Cat(Para("abc"));
	doc.Cat(Para("defg"));
	EXPECT_EQ(doc.TextLength(), 8);
	Rect page(0, 0, 5000, 7000);
	RichCaret end1 = doc.CaretAt(3, page);
	RichCaret start2 = doc.CaretAt(4, page);
	EXPECT_EQ(end1.top, 0);
	EXPECT_EQ(start2.top, LineHeight());
	EXPECT_EQ(start2.left, 0);
	EXPECT_EQ(doc.PositionAt(0, PagePos(0, 100000), page), 8); // below the text: its length
	EXPECT_EQ(doc.GetHeightOnPage(page), PagePos(0, 2 * LineHeight()));
}

TEST(TxtLayout, PageBreakRules) {
	int h = LineHeight();
	int w = kFont.GetCharWidth('a') * 3 + kFont.GetCharWidth(' ');
	struct Case { const char *what; bool orphan, keepnext, newpage; int starty; PagePos end; } cases[] = {
		// Three lines with room for two: the next-to-last goes over with the last.
		{"widow", false, false, false, 8 * h, PagePos(1, 2 * h)},
		{"orphans allowed", true, false, false, 8 * h, PagePos(1, h)},
		// Room for one line: a first line never stays alone.
		{"orphan", false, false, false, 9 * h, PagePos(1, 3 * h)},
		{"page break before", false, false, true, 0, PagePos(1, 3 * h)},
	};
	for(const Case& c : cases) {
		RichText doc;
		RichPara p = Para("aaa bbb ccc");
		p.format.orphan_control = c.orphan;
		p.format.new_page = c.newpage;
		doc.Cat(p);
		RichLayoutContext rc = Context(doc, Rect(0, 0, w, 10 * h), PagePos(0, c.starty));
		EXPECT_EQ(doc.LayoutToEnd(rc), c.end) << c.what;
	}
	// Keep with next: the paragraph goes over with the next one's first line.
	RichText k;
	RichPara a = Para("aaa");
	a.format.keep_with_next = true;
	k.Cat(a);
	k.Cat(Para("bbb"));
	RichLayoutContext rc = Context(k, Rect(0, 0, w, 10 * h), PagePos(0, 9 * h));
	RichLayoutContext begin;
	k.AdvancePart(0, rc, begin);
	EXPECT_EQ(begin.py, PagePos(1, 0));
	// An endless page places everything whole and ignores page breaks.
	RichText e;
	RichPara b = Para("aaa bbb ccc");
	b.format.new_page = true;
	e.Cat(b);
	RichLayoutContext endless = Context(e, Rect(0, 0, w, 30000), PagePos(0, 29990));
	EXPECT_EQ(e.LayoutToEnd(endless), PagePos(0, 29990 + 3 * h));
	// The space after an overflowing paragraph is not carried over.
	RichText s;
	RichPara c = Para("aaa");
	c.format.space_after = 5 * h;
	s.Cat(c);
	s.Cat(Para("bbb"));
	RichLayoutContext sc = Context(s, Rect(0, 0, w, 10 * h), PagePos(0, 8 * h));
	EXPECT_EQ(s.LayoutToEnd(sc), PagePos(1, h));
}

TEST(TxtLayout, LayingOutTwiceAtOneWidthFormatsNothing) {
	RichText doc;
	for(int i = 0; i < 20; i++)
		doc.Cat(Para("some words to break into lines"));
	Rect page(0, 0, 1500, 7000);
	doc.GetHeightOnPage(page);
	int64 n = ParaMeasureCount();
	doc.GetHeightOnPage(page);
	EXPECT_EQ(ParaMeasureCount(), n);
	doc.GetHeightOnPage(Rect(0, 0, 1400, 7000));
	EXPECT_EQ(ParaMeasureCount(), n + 20);
}

TEST(TxtLayout, ColumnEdgesAndInnerEdges) {
	RichText doc;
	doc.AddTable(Grid({1, 1, 2}, 1));
	RichLayoutContext rc = Context(doc, Rect(0, 0, 400, 7000));
	const RichTable::Layout& l = doc.GetTable(0).GetLayout(rc);
	const Vector<RichTable::CellLayout>& c = l.row[0].cell;
	int want[3][4] = {{0, 100, 0, 98}, {100, 200, 102, 198}, {200, 400, 202, 400}};
	for(int i = 0; i < 3; i++) {
		EXPECT_EQ(c[i].left, want[i][0]);
		EXPECT_EQ(c[i].right, want[i][1]);
		EXPECT_EQ(c[i].innerleft, want[i][2]);
		EXPECT_EQ(c[i].innerright, want[i][3]);
	}
	EXPECT_EQ(&doc.GetTable(0).GetLayout(rc), &l); // a cache hit
}

TEST(TxtLayout, TableCacheNoticesEveryKey) {
	RichTable t = Grid({1, 1}, 2);
	RichLayoutContext rc;
	RichText owner;
	rc.Init(owner, Rect(0, 0, 2000, 7000), PagePos(0, 0), nullptr, nullptr);
	EXPECT_EQ(t.GetLayout(rc).row.GetCount(), 2);
	t.SetPick(2, 0, CellText("new")); // a row added without invalidating
	t.Normalize();
	EXPECT_EQ(t.GetLayout(rc).row.GetCount(), 3);
}

TEST(TxtLayout, RowsMoveKeepAndRepeatHeaders) {
	int h = LineHeight();
	int cellh = h + 15 + 15; // the default cell margins
	// A row whose first line would land on the next page moves whole and has no grid above.
	{
		RichText doc;
		doc.AddTable(Grid({1}, 3));
		int ph = 2 * cellh + 4 + cellh / 2;
		RichLayoutContext rc = Context(doc, Rect(0, 0, 2000, ph));
		const RichTable::Layout& l = doc.GetTable(0).GetLayout(rc);
		EXPECT_EQ(l.row[2].py, PagePos(1, 0));
		EXPECT_TRUE(l.row[2].first);
		EXPECT_EQ(l.pyend, PagePos(1, cellh));
	}
	// Keep together: laid out again from the top of the next page.
	{
		RichText doc;
		RichTable t = Grid({1}, 3);
		RichTableFormat f = t.GetFormat();
		f.keep = true;
		t.SetFormat(f);
		doc.AddTable(std::move(t));
		RichLayoutContext rc = Context(doc, Rect(0, 0, 2000, 10 * cellh), PagePos(0, 8 * cellh));
		const RichTable::Layout& l = doc.GetTable(0).GetLayout(rc);
		EXPECT_EQ(l.row[0].py.page, 1);
		EXPECT_EQ(l.pyend.page, 1);
	}
	// Two header rows that fit: every following page's body starts below them and a grid.
	{
		RichText doc;
		RichTable t = Grid({1}, 12);
		RichTableFormat f = t.GetFormat();
		f.header_rows = 2;
		t.SetFormat(f);
		doc.AddTable(std::move(t));
		RichLayoutContext rc = Context(doc, Rect(0, 0, 2000, 5 * cellh + 20));
		const RichTable::Layout& l = doc.GetTable(0).GetLayout(rc);
		EXPECT_TRUE(l.headervalid);
		EXPECT_EQ(l.page.top, 2 * cellh + 4 + 4);
		for(int r = 0; r < l.row.GetCount(); r++) {
			if(l.row[r].first && r) {
				EXPECT_EQ(l.row[r].py.y, l.page.top) << r;
			}
		}
		Pages pages;
		doc.Paint(pages, Rect(0, 0, 2000, 5 * cellh + 20), RichPaintInfo());
		EXPECT_NE(pages.Text(1).find(L"r0c0"), std::wstring::npos); // repeated on page 2
		EXPECT_NE(pages.Text(1).find(L"r1c0"), std::wstring::npos);
	}
}

TEST(TxtLayout, NaturalWidths) {
	auto object_cell = [](int w) {
		RichTxt t;
		RichPara p;
		RichObject o("test object", "data");
		o.SetSize(Size(w, 10));
		p.CatObject(o, RichCharFormat());
		t.AddPara(p, RichStyleMap());
		return t;
	};
	RichTable t;
	t.AddColumn(1);
	t.AddColumn(3);
	t.SetPick(0, 0, object_cell(50));
	t.SetPick(0, 1, object_cell(90));
	RichCellFormat cf;
	cf.margin = Rect(0, 0, 0, 0);
	t.SetFormat(0, 0, cf);
	t.SetFormat(0, 1, cf);
	RichTableFormat f = t.GetFormat();
	f.grid_width = 0;
	t.SetFormat(f);
	RichText doc;
	doc.Cat(Para("a"));
	doc.AddTable(std::move(t));
	EXPECT_EQ(doc.GetWidth(), 200); // ceil(4 * 50 / 1) beats ceil(4 * 90 / 3)
}

TEST(TxtLayout, HeadersAndFootersWithPageFields) {
	int h = LineHeight();
	RichText doc;
	for(int i = 0; i < 5; i++) {
		RichPara p = Para("page");
		p.format.new_page = i > 0;
		doc.Cat(p);
	}
	doc.SetHeaderQtf("[A100 Head {:VALUE:PAGENUMBER:}]");
	doc.SetFooterQtf("[A100 of {:VALUE:PAGECOUNT:}]");
	Rect page(0, 0, 3000, 10 * h);
	EXPECT_EQ(doc.GetHeightOnPage(page).page, 4);
	Pages pages;
	doc.Paint(pages, page, RichPaintInfo());
	EXPECT_NE(pages.Text(4).find(L"Head 5"), std::wstring::npos);
	EXPECT_NE(pages.Text(0).find(L"of 5"), std::wstring::npos);
	// The body starts below the header.
	int hh = ParseQtf("[A100 Head 999991]").GetHeightAtWidth(3000);
	RichCaret c = doc.CaretAt(0, page);
	EXPECT_EQ(c.top, hh);

	// Header and footer taller than 4/5 of the page: neither is applied.
	RichText tall;
	tall.Cat(Para("x"));
	tall.SetHeaderQtf("a&b&c");
	int th = ParseQtf("a&b&c").GetHeightAtWidth(3000);
	RichLayoutContext fits = Context(tall, Rect(0, 0, 3000, th * 5 / 4 + 1));
	EXPECT_EQ(fits.headercy, th);
	RichLayoutContext rc = Context(tall, Rect(0, 0, 3000, th * 5 / 4 - 1));
	EXPECT_EQ(rc.headercy, 0);
	EXPECT_EQ(rc.page.top, 0);
	tall.SetHeaderQtf("");
	EXPECT_EQ(tall.GetHeaderText(), nullptr);
}

TEST(TxtLayout, CaretsThroughTablesHitTheirPositionsBack) {
	RichText doc = ParseQtf("[A100 before&]{{1:2:1 a b c||dd ee||f::+1 g||h||i}}[A100 after and more words]");
	Rect page(0, 0, 1200, 100000);
	int n = doc.TextLength();
	for(int pos = 0; pos <= n; pos++) {
		RichCaret c = doc.CaretAt(pos, page);
		if(c.right <= c.left)
			continue; // ends of paragraphs and cells have no width to aim at
		int at = doc.PositionAt((c.left + c.right) / 2, PagePos(c.page, (c.top + c.bottom) / 2), page);
		EXPECT_EQ(at, pos) << pos;
	}
	// Vertical moves stay inside the text and step through the table.
	int p = 0, steps = 0;
	while(p >= 0 && steps < 50) {
		int q = doc.VerticalMove(p, 10, page, 1);
		if(q < 0)
			break;
		EXPECT_GT(doc.CaretAt(q, page).top, doc.CaretAt(p, page).top - 1);
		p = q;
		steps++;
	}
	EXPECT_GT(steps, 2);
}

// Every position whose caret has a width is found again at the middle of its caret: in cells
// shorter than their row, centred or bottom-aligned, spanning rows, and in nested tables.
TEST(TxtLayout, TablePositionsAreHitWhereTheirCaretsStand) {
	const char *cases[] = {
		"{{1:1 a&b&c||x||p||q}}",
		"{{1:1 a&b&c&d::v x||y::^ z&w}}",
		"{{1:1:1 a&b&c&d::+1 tall||e::! f||g}}",
		"{{1:1 a&b&c&d&e||{{1:1 x||y&z}}}}",
		"before&{{2:1 [A100 words in a wide cell]||x}}&after",
	};
	for(const char *qtf : cases)
		for(int width : {1200, 3968}) {
			RichText doc = ParseQtf(qtf);
			Rect page(0, 0, width, INT_MAX);
			for(int pos = 0; pos <= doc.TextLength(); pos++) {
				RichCaret c = doc.CaretAt(pos, page);
				if(c.right <= c.left)
					continue;
				int at = doc.PositionAt((c.left + c.right) / 2, PagePos(c.page, (c.top + c.bottom) / 2), page);
				EXPECT_EQ(at, pos) << qtf << " at width " << width;
			}
		}
	// Below the text of a short cell the cell still answers: with its text's end.
	RichText doc = ParseQtf("{{1:1 a&b&c&d&e||x}}");
	Rect page(0, 0, 3968, INT_MAX);
	RichCaret e = doc.CaretAt(9, page); // "e", the last line of the tall cell
	RichCaret x = doc.CaretAt(12, page);
	ASSERT_GT(e.top, x.bottom);
	RichPosInfo f = doc.PositionInfo(doc.PositionAt(x.left, PagePos(0, e.top), page));
	EXPECT_EQ(f.cell, Point(1, 0));
	EXPECT_EQ(f.chr, 10);
}

TEST(TxtLayout, ColumnEdgesOfANestedTableInAShortCell) {
	RichText doc = ParseQtf("{{1:1 a&b&c&d&e||{{1:1 x||y}}}}");
	Rect page(0, 0, 3968, INT_MAX);
	RichCaret x = doc.CaretAt(10, page), y = doc.CaretAt(12, page);
	ASSERT_EQ(x.top, y.top);
	int edge = y.left - 25 - 4 / 2; // the second cell's text starts after its margin and half a grid
	RichHotSpot h = doc.HotPos(edge, PagePos(0, (x.top + x.bottom) / 2), 20, page);
	EXPECT_EQ(h.table, 2);
	EXPECT_EQ(h.column, 0);
}

// Tables in header rows were laid out again for every pass of the table around them, and so
// twice more at each level. Each table is laid out a few times at most, and a query or a
// second layout of the same text lays out nothing.
TEST(TxtLayout, TablesNestedInHeaderRowsLayOutInLinearTime) {
	for(int depth : {16, 64}) // 64 is the markup's limit
		for(bool paged : {false, true}) {
			std::string qtf;
			for(int i = 0; i < depth; i++)
				qtf += "{{1h1 ";
			for(int i = 0; paged && i < 30; i++)
				qtf += "a line&";
			qtf += "x";
			for(int i = 0; i < depth; i++)
				qtf += "}}";
			RichText doc = ParseQtf(qtf.c_str());
			int tables = doc.GetTableCount();
			EXPECT_EQ(tables, depth);
			Rect page = paged ? Rect(0, 0, 20000, 3000) : Rect(0, 0, 3968, INT_MAX);
			int64 n = TableLayoutCount();
			PagePos end = doc.GetHeightOnPage(page);
			EXPECT_EQ(end.page > 0, paged);
			// Fatal: the next text would take forever where this one took too many.
			ASSERT_LE(TableLayoutCount() - n, 3 * tables) << depth << (paged ? " paged" : "");
			n = TableLayoutCount();
			doc.GetHeightOnPage(page);
			RichCaret c = doc.CaretAt(0, page);
			doc.PositionAt(c.left, PagePos(c.page, c.top), page);
			ASSERT_EQ(TableLayoutCount(), n) << depth << (paged ? " paged" : "");
		}
}

TEST(TxtLayout, PaintsPagesIntoImages) {
	// Paragraph formats, tabs, justification, bullets and numbering, a header and a footer
	// with page fields, and a table with a header row and spans, over several pages.
	String qtf = "[A100 {:VALUE:PAGENUMBER:} / {:VALUE:PAGECOUNT:}]";
	RichText doc = ParseQtf(
		"[* Title&]"
		"[# Justified text that runs over several lines so that the spaces between its words "
		"are widened to both margins; the last line stays ragged.&]"
		"[~800~2000 Tab-|dots-|right&]"
		"[o A round bullet&][oO2 A square bullet&][N1m.; First&][N1m.; Second&]"
		"{{1:2:1 [* Head]||[* Span]||[* C]::-1 x||||::+1 y||z||w||v}}&"
		"[A100 end of the first part]&^^[A100 second page]");
	doc.SetHeaderQtf(qtf);
	doc.SetFooterQtf("[> " + qtf + "]");
	Zoom z(96, 600);
	Size psz(600, 400);
	Rect page(0, 0, psz.cx * 600 / 96, psz.cy * 600 / 96);
	int count = doc.GetHeightOnPage(page).page + 1;
	ASSERT_GE(count, 2);
	struct ImagePages : PageDraw {
		OwnerArray<ImageDraw> pages;
		Size sz;
		Draw& PageAt(int i) override {
			while(pages.GetCount() <= i) {
				ImageDraw& w = pages.Add(new ImageDraw(sz));
				w.FillRect(0, 0, sz.cx, sz.cy, Color(255, 255, 255));
			}
			return pages[i];
		}
	} pw;
	pw.sz = psz;
	RichPaintInfo pi;
	pi.zoom = z;
	doc.Paint(pw, page, pi);
	for(int i = 0; i < count; i++) {
		Image img = pw.pages[i];
		PNGEncoder().SaveFile(GetTempFolder() + FormatOne("qel-richtext-page-%d.png", i + 1), img);
		int dark = 0;
		const RGBA *p = img.Begin();
		for(int k = 0; k < img.GetLength(); k++)
			dark += p[k].r < 100;
		EXPECT_GT(dark, 20) << i;
	}
}

TEST(TxtLayout, AnEditReformatsOnlyTheEditedParagraph) {
	RichText doc;
	for(int i = 0; i < 10; i++)
		doc.Cat(Para("words that wrap over a narrow page"));
	Rect page(0, 0, 1500, 7000);
	doc.GetHeightOnPage(page);
	int64 n = ParaMeasureCount();
	doc.SetPara(4, Para("an edited paragraph"), doc.GetStyles());
	doc.GetHeightOnPage(page);
	EXPECT_EQ(ParaMeasureCount(), n + 1);
}

TEST(TxtLayout, ColumnEdgesOfVeryWidePages) {
	// Relative widths add up to 10000; their products with a page this wide pass 32 bits.
	RichText doc;
	doc.AddTable(Grid({1, 1, 2}, 1));
	int W = 400000;
	RichLayoutContext rc = Context(doc, Rect(0, 0, W, 7000));
	const RichTable::Layout& l = doc.GetTable(0).GetLayout(rc);
	EXPECT_EQ(l.row[0].cell[1].left, W / 4);
	EXPECT_EQ(l.row[0].cell[2].left, W / 2);
	EXPECT_EQ(l.row[0].cell[2].right, W);
}
