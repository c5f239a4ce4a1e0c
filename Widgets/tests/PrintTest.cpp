// Printing rich text: the page list of a job, pages centred on the paper with their page
// numbers (through a recording printer), and a machine without a printer.
#include <Widgets/Widgets.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;

namespace {

struct SpyPrinter : QelTest::SpyDraw {
	SpyPrinter() : SpyDraw(DOTS) { page = Size(4961, 7016); } // A4 at 600 dots an inch
	int begun = 0, ended = 0;
	void BeginPage() override { begun++; calls.push_back("BeginPage"); }
	void EndPage() override   { ended++; calls.push_back("EndPage"); }
};

RichText Pages(int n) {
	std::string qtf;
	for(int i = 0; i < n; i++)
		qtf += (i ? "&^^page" : "page") + std::to_string(i + 1);
	return ParseQtf(qtf.c_str());
}

} // namespace

TEST(Print, PageListsRepeatWholeRuns) {
	Vector<int> l = PrinterJob::PageList(2, 3, 2);
	ASSERT_EQ(l.GetCount(), 4);
	EXPECT_EQ(l[0], 1);
	EXPECT_EQ(l[1], 2);
	EXPECT_EQ(l[2], 1);
	EXPECT_EQ(l[3], 2);
}

TEST(Print, PagesAreCentredAndNumbered) {
	RichText doc = Pages(3);
	doc.SetPageNumberFormat("%d of %d");
	Rect page(0, 0, 4000, 5000);
	SpyPrinter w;
	Vector<int> pages;
	pages.Add(2);
	pages.Add(0);
	PrintRichTextPages(w, doc, page, pages);
	EXPECT_EQ(w.begun, 2);
	EXPECT_EQ(w.ended, 2);
	int offsets = 0;
	for(const std::string& c : w.calls)
		offsets += c == "PushOffset [480, 1007]";
	EXPECT_EQ(offsets, 2);
	// Only the page asked for reaches the printer, then its number right below the text page.
	std::vector<std::wstring> texts;
	for(const QelTest::TextCall& t : w.texts)
		texts.push_back(t.text);
	ASSERT_GE(texts.size(), 4u);
	EXPECT_EQ(texts[0], L"page3");
	EXPECT_EQ(texts[1], L"3 of 3");
	EXPECT_EQ(texts[2], L"page1");
	EXPECT_EQ(texts[3], L"1 of 3");
	const QelTest::TextCall& label = w.texts[1];
	EXPECT_EQ(label.y, 1007 + 5000 + 100);
	EXPECT_TRUE(label.font.IsItalic());
	EXPECT_EQ(label.x + GetTextSize(label.text.c_str(), label.font).cx, 480 + 4000);

	SpyPrinter one;
	RichText single = Pages(1);
	single.SetPageNumberFormat("%d of %d");
	PrintRichText(one, single, page);
	EXPECT_EQ(one.texts.size(), 1u); // one page: no number
}

// A page rectangle that does not start at (0, 0) is centred as one that does: its corner,
// not the page origin, goes to the centring offset, and the number stays below its edge.
TEST(Print, PagesAwayFromTheOriginAreCentredToo) {
	RichText doc = Pages(2);
	doc.SetPageNumberFormat("%d of %d");
	struct Case { Rect page; } cases[] = {
		{Rect(0, 0, 4000, 5000)}, {Rect(300, 400, 4300, 5400)}, {Rect(-200, 1000, 3800, 6000)},
	};
	for(const Case& c : cases) {
		SpyPrinter w;
		PrintRichText(w, doc, c.page);
		ASSERT_GE(w.texts.size(), 2u);
		const QelTest::TextCall& text = w.texts[0];
		EXPECT_EQ(text.text, L"page1");
		std::string offset;
		for(const std::string& call : w.calls)
			if(call.rfind("PushOffset", 0) == 0) {
				offset = call;
				break;
			}
		// Where the text's first line lands on the paper: the offset plus its page position.
		int ox = 0, oy = 0;
		ASSERT_EQ(sscanf(offset.c_str(), "PushOffset [%d, %d]", &ox, &oy), 2) << offset;
		EXPECT_EQ(ox + text.x, 480) << c.page.left;
		EXPECT_EQ(oy + text.y, 1007) << c.page.top;
		const QelTest::TextCall& label = w.texts[1];
		EXPECT_EQ(label.text, L"1 of 2");
		EXPECT_EQ(label.y, 1007 + 5000 + 100);
		EXPECT_EQ(label.x + GetTextSize(label.text.c_str(), label.font).cx, 480 + 4000);
	}
}

TEST(Print, WithoutAPrinterNothingIsPrinted) {
	// Wine here has no printer: the default printer is not found.
	EXPECT_FALSE(PrintRichTextWithDialog(Pages(2), Rect(0, 0, 4000, 5000)));
	PrinterJob job("test");
	Draw& w = job.GetDraw();
	EXPECT_EQ(w.GetPageSize(), Size(0, 0)); // the NilDraw
	EXPECT_TRUE(job.GetPages().IsEmpty());
}
