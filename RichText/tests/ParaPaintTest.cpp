// Paragraph painting into recording targets: runs and their advances at a zoom, page breaks
// with the orphan rule, selection bands, scripts, tab fills, links, code symbols, bullets and
// numbers. Positions come from the fonts' own metrics.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;
using QelTest::SpyDraw;

namespace {

const Font kFont(Font::SANSSERIF, 100);

struct EscapeSpy : SpyDraw {
	std::vector<std::string> escapes;
	void SendEscape(const String& text) override {
		escapes.push_back(text.Begin());
		calls.push_back("Escape " + std::string(text.Begin()));
	}
};

struct Pages : PageDraw {
	EscapeSpy page[4];
	Draw& PageAt(int i) override { return page[i]; }
};

RichCharFormat Plain() {
	RichCharFormat f;
	f.font = kFont;
	return f;
}

RichPara Para(const char *text, RichCharFormat f = Plain()) {
	RichPara p;
	p.format.char_format = Plain();
	p.CatCString(text, f);
	return p;
}

RichLayoutContext Context(Rect page, PagePos at = PagePos(0, 0)) {
	RichLayoutContext rc;
	rc.page = page;
	rc.py = at;
	if(rc.py.y < page.top)
		rc.py.y = page.top;
	return rc;
}

void Paint(const RichPara& p, Pages& pages, RichLayoutContext& rc, const RichPaintInfo& pi = RichPaintInfo()) {
	RichNumbering n;
	p.PaintLines(pages, rc, pi, n, BitVector(), true);
}

int LineHeight() {
	return kFont.GetAscent() + kFont.GetDescent() + kFont.GetExternalLeading();
}

} // namespace

TEST(ParaPaint, RunsAreDrawnWithZoomedAdvances) {
	RichPara p = Para("ab");
	RichCharFormat bold = Plain();
	bold.font.Bold();
	p.CatCString("cd", bold);
	for(Zoom z : {Zoom(1, 1), Zoom(1, 2), Zoom(96, 600)}) {
		Pages pages;
		RichLayoutContext rc = Context(Rect(30, 10, 5000, 7000));
		RichPaintInfo pi;
		pi.zoom = z;
		Paint(p, pages, rc, pi);
		const std::vector<QelTest::TextCall>& t = pages.page[0].texts;
		ASSERT_EQ(t.size(), 2u);
		EXPECT_EQ(t[0].text, L"ab");
		EXPECT_EQ(t[1].text, L"cd");
		EXPECT_TRUE(t[1].font.IsBold());
		EXPECT_EQ(t[0].font.GetHeight(), std::max(z * 100, 1));
		// Each advance is zoomed from absolute positions, so rounding never accumulates.
		int x = 30;
		const wchar *all = L"abcd";
		std::vector<int> dx;
		for(int i = 0; i < 4; i++) {
			Font f = i < 2 ? kFont : Font(kFont).Bold();
			int w = f.GetCharWidth(all[i]);
			dx.push_back(z * (x + w) - z * x);
			x += w;
		}
		EXPECT_EQ(t[0].x, z * 30);
		EXPECT_EQ(t[0].dx, std::vector<int>(dx.begin(), dx.begin() + 2));
		EXPECT_EQ(t[1].x, z * (30 + kFont.GetCharWidth('a') + kFont.GetCharWidth('b')));
		EXPECT_EQ(t[1].dx, std::vector<int>(dx.begin() + 2, dx.end()));
		Font zf = kFont;
		zf.Height(std::max(z * 100, 1));
		EXPECT_EQ(t[0].y, z * (10 + kFont.GetAscent()) - zf.GetAscent());
		EXPECT_EQ(rc.py.y, 10 + LineHeight()); // the context stands below the paragraph
	}
}

TEST(ParaPaint, LastLinesKeepTogetherUnlessOrphansAreAllowed) {
	// Three one-word lines; the page holds exactly two of them below y.
	RichPara p = Para("aaa bbb ccc");
	int h = LineHeight();
	int width = kFont.GetCharWidth('a') * 3 + kFont.GetCharWidth(' ');
	for(bool orphan : {false, true}) {
		p.format.orphan_control = orphan;
		Pages pages;
		RichLayoutContext rc = Context(Rect(0, 0, width, 10 * h), PagePos(0, 8 * h));
		Paint(p, pages, rc);
		size_t first = orphan ? 2 : 1; // without orphans the next-to-last goes over with the last
		EXPECT_EQ(pages.page[0].texts.size(), first) << orphan;
		EXPECT_EQ(pages.page[1].texts.size(), 3 - first) << orphan;
		EXPECT_EQ(pages.page[1].texts[0].y, 0 + kFont.GetAscent() - kFont.GetAscent());
		EXPECT_EQ(rc.py, PagePos(1, int(3 - first) * h));
	}
	// A line taller than the page never moves.
	Pages pages;
	RichLayoutContext rc = Context(Rect(0, 0, width, h - 1), PagePos(0, 0));
	Paint(Para("aaa"), pages, rc);
	EXPECT_EQ(pages.page[0].texts.size(), 1u);
	EXPECT_EQ(rc.py.page, 0);
}

TEST(ParaPaint, SelectionFromBeforeToAfterInvertsEverything) {
	RichPara p = Para("ab");
	p.format.ruler = 20;
	p.format.space_before = 30;
	p.format.space_after = 40;
	Pages pages;
	RichLayoutContext rc = Context(Rect(0, 100, 3000, 7000));
	RichPaintInfo pi;
	pi.selection_start = -5;
	pi.selection_end = 10;
	Paint(p, pages, rc, pi);
	std::string inv = SpyDraw::C(InvertColor);
	int h = LineHeight();
	std::vector<std::string> want = {
		"FillRect (0, 100, 3000, 120) " + SpyDraw::C(Color(0, 0, 0)), // the ruler
		"FillRect (0, 100, 3000, 150) " + inv,                         // ruler and space before
		"FillRect (0, 150, 3000, " + std::to_string(150 + h) + ") " + inv, // the whole line
		"FillRect (0, " + std::to_string(150 + h) + ", 3000, " + std::to_string(190 + h) + ") " + inv, // after
	};
	EXPECT_EQ(pages.page[0].Fills(), want);
}

TEST(ParaPaint, SuperscriptAndSubscript) {
	for(int script : {1, 2}) {
		RichCharFormat f = Plain();
		f.script = script;
		Pages pages;
		RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
		Paint(Para("x", f), pages, rc);
		const QelTest::TextCall& t = pages.page[0].texts.at(0);
		EXPECT_EQ(t.font.GetHeight(), 60);
		Font small = Font(kFont).Height(60);
		int B = kFont.GetAscent();
		if(script == 1)
			EXPECT_EQ(t.y, B - kFont.GetAscent()); // its top at the full font's ascent
		else
			EXPECT_EQ(t.y, kFont.GetDescent() + B - small.GetAscent() - small.GetDescent());
	}
}

TEST(ParaPaint, DotFilledTabs) {
	RichTab stop;
	stop.position = 1000;
	stop.fill = 1;
	RichPara p = Para("a\tb");
	p.format.tabs.Add(stop);
	Pages pages;
	RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
	Paint(p, pages, rc);
	int x0 = kFont.GetCharWidth('a'), x1 = 1000, dw = kFont.GetCharWidth('.');
	std::vector<int> dots;
	for(const QelTest::TextCall& t : pages.page[0].texts)
		if(t.text == L".")
			dots.push_back(t.x);
	ASSERT_FALSE(dots.empty());
	EXPECT_EQ(dots.front(), (x0 + dw - 1) / dw * dw);
	for(size_t i = 0; i < dots.size(); i++) {
		EXPECT_EQ(dots[i] % dw, 0);
		EXPECT_LE(dots[i] + dw, x1);
	}
	EXPECT_GT(dots.back() + 2 * dw, x1); // no room was left for another
	// The tab itself is drawn as a space of its width.
	const QelTest::TextCall& run = pages.page[0].texts.back();
	EXPECT_EQ(run.text, L"a b");
	EXPECT_EQ(run.dx[1], x1 - x0);
}

TEST(ParaPaint, LinksAreUnderlinedAndAnnounced) {
	struct Case { bool underlined, dark; bool expect_underline; bool expect_link_ink; } cases[] = {
		{false, false, true, true},
		{true, false, true, false},  // an underlined format keeps its own ink
		{false, true, true, false},  // dark theme: the underline, not the link ink
	};
	for(const Case& c : cases) {
		RichCharFormat f = Plain();
		f.link = "http://127.0.0.1/x";
		f.font.Underline(c.underlined);
		Pages pages;
		RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
		RichPaintInfo pi;
		pi.hyperlink_ink = Color(1, 2, 3);
		pi.dark = c.dark;
		Paint(Para("go", f), pages, rc, pi);
		const QelTest::TextCall& t = pages.page[0].texts.at(0);
		EXPECT_EQ(t.font.IsUnderline(), c.expect_underline);
		EXPECT_EQ(t.ink == Color(1, 2, 3), c.expect_link_ink);
		std::vector<std::string> esc = {"url:http://127.0.0.1/x", "url:"};
		EXPECT_EQ(pages.page[0].escapes, esc);
	}
}

TEST(ParaPaint, LinksTakeTheMarkColourByDefault) {
	ASSERT_NE(StyleMark(), StyleHighlight()); // else this would not tell them apart
	EXPECT_EQ(RichPaintInfo().hyperlink_ink, StyleMark());
	RichCharFormat f = Plain();
	f.link = "http://127.0.0.1/x";
	Pages pages;
	RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
	Paint(Para("go", f), pages, rc);
	EXPECT_EQ(pages.page[0].texts.at(0).ink, StyleMark());
}

// Three lines of one word each; the selection starts inside the second. Edges no rule sets
// must not stand in for the page's edges at any zoom.
TEST(ParaPaint, LinesBeforeTheSelectionStayAsTheyAre) {
	RichPara p = Para("aaa bbb ccc");
	int h = LineHeight();
	int width = kFont.GetCharWidth('a') * 3 + kFont.GetCharWidth(' ');
	for(Zoom z : {Zoom(1, 1), Zoom(2, 1), Zoom(3, 1), Zoom(7, 2), Zoom(40, 1)}) {
		Pages pages;
		RichLayoutContext rc = Context(Rect(0, 0, width, 7000));
		RichPaintInfo pi;
		pi.zoom = z;
		pi.selection_start = 5;
		pi.selection_end = 20;
		Paint(p, pages, rc, pi);
		std::vector<Rect> inverted;
		for(const std::string& c : pages.page[0].Fills())
			if(c.find(SpyDraw::C(InvertColor)) != std::string::npos) {
				Rect r;
				int n = sscanf(c.c_str(), "FillRect (%d, %d, %d, %d)", &r.left, &r.top, &r.right, &r.bottom);
				ASSERT_EQ(n, 4);
				inverted.push_back(r);
			}
		ASSERT_EQ(inverted.size(), 2u) << z.m << "/" << z.d; // the second line from "bb", the third whole
		EXPECT_EQ(inverted[0].top, z * h);
		EXPECT_GT(inverted[0].left, 0);
		EXPECT_EQ(inverted[0].right, z * width);
		EXPECT_EQ(inverted[1], Rect(0, z * (2 * h), z * width, z * (3 * h)));
	}
}

TEST(ParaPaint, CodeSymbolsOnlyWithACodeInk) {
	RichPara p = Para("a b");
	p.format.label = "here";
	p.format.new_page = true;
	for(bool codes : {false, true}) {
		Pages pages;
		RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
		RichPaintInfo pi;
		pi.show_labels = true;
		if(codes)
			pi.codes_ink = Color(0, 0, 255);
		Paint(p, pages, rc, pi);
		std::vector<QelTest::ImageCall> symbols;
		for(const QelTest::ImageCall& c : pages.page[0].images)
			if(c.color == Color(0, 0, 255))
				symbols.push_back(c);
		if(!codes) {
			EXPECT_TRUE(symbols.empty());
			EXPECT_TRUE(pages.page[0].Fills().empty());
			continue;
		}
		// The space symbol, the paragraph end and the label marker left of the page origin.
		bool label = false;
		for(const QelTest::ImageCall& c : symbols)
			label |= c.x == -7 - RichTextImg::Label().GetSize().cx;
		EXPECT_TRUE(label);
		EXPECT_GE(symbols.size(), 3u);
		EXPECT_FALSE(pages.page[0].Fills().empty()); // the page-break dashes
	}
	EXPECT_EQ(RichTextImg::FindName("HardSpaceChar"), RichTextImg::I_HardSpaceChar);
	EXPECT_EQ(RichTextImg::Label().GetSize(), Size(5, 7));
	EXPECT_EQ(RichTextImg::HdrFtr().GetSize(), Size(6, 8));
	EXPECT_EQ(RichTextImg::EndParaChar().GetSize(), Size(5, 8));
	EXPECT_EQ(RichTextImg::TabChar().GetSize(), Size(6, 5));
	EXPECT_EQ(RichTextImg::SpaceChar().GetSize(), Size(2, 6));
	EXPECT_EQ(RichTextImg::HardSpaceChar().GetSize(), Size(4, 8));
}

TEST(ParaPaint, BulletsAndNumbers) {
	RichPara n;
	n.format.char_format = Plain();
	n.format.char_format.font.Height(150);
	n.format.before_number = "(";
	n.format.after_number = ")";
	n.format.number[0] = 1;
	n.format.left_margin = 200;
	Pages pages;
	RichLayoutContext rc = Context(Rect(0, 0, 3000, 7000));
	RichNumbering counters;
	counters.n[0] = 7;
	n.PaintLines(pages, rc, RichPaintInfo(), counters, BitVector(), true);
	const QelTest::TextCall& t = pages.page[0].texts.at(0);
	EXPECT_EQ(t.text, L"(7)");
	EXPECT_EQ(t.font.GetHeight(), 150); // an empty paragraph numbers in its own font
	EXPECT_EQ(t.x, 200);

	for(int kind = 1; kind <= 4; kind++) {
		RichPara b = Para("x");
		b.format.bullet = kind;
		Pages bp;
		RichLayoutContext brc = Context(Rect(0, 0, 3000, 7000));
		Paint(b, bp, brc);
		int ellipses = 0, fills = 0;
		for(const std::string& c : bp.page[0].calls) {
			ellipses += c.rfind("Ellipse", 0) == 0;
			fills += c.rfind("FillRect", 0) == 0;
		}
		EXPECT_EQ(ellipses, kind <= 2 ? kind : 0) << kind;
		EXPECT_EQ(fills, kind <= 2 ? 0 : kind - 2) << kind;
	}
}
