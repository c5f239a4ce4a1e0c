// QTF displays and the pagination of documents into page drawings.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include "SpyDraw.h"

using namespace Qel;

TEST(DocumentDisplay, QtfValuesMeasureAndPaint) {
	const Display& d = GetQtfDisplay();
	Size natural = d.GetStdSize(Value(String("[* Bold] text")));
	EXPECT_GT(natural.cx, 0);
	EXPECT_GT(natural.cy, 0);
	EXPECT_EQ(d.RatioSize(Value(String("[* Bold] text")), 17, 3), natural); // cy given: natural
	Size narrow = d.RatioSize(Value(String("[* Bold] text and more words")), natural.cx / 2, 0);
	EXPECT_EQ(narrow.cx, natural.cx / 2);
	EXPECT_GT(narrow.cy, natural.cy); // wrapped

	QelTest::SpyDraw w;
	d.Paint(w, Rect(1, 2, 50, 30), Value(String()), Color(0, 0, 0), Color(10, 20, 30), 0);
	ASSERT_FALSE(w.Fills().empty());
	EXPECT_EQ(w.Fills()[0], "FillRect (1, 2, 50, 30) " + QelTest::SpyDraw::C(Color(10, 20, 30)));

	QelTest::SpyDraw c;
	GetQtfDisplayCentered().Paint(c, Rect(0, 0, 200, 100), Value(String("x")), Color(200, 0, 0), Color(255, 255, 255), 0);
	ASSERT_FALSE(c.texts.empty());
	EXPECT_EQ(c.texts[0].ink, Color(200, 0, 0)); // the value's ink through the markup
	bool centred = false; // the text is painted from an offset half the free height down
	for(const std::string& call : c.calls)
		centred |= call.rfind("PushOffset [0, ", 0) == 0 && call != "PushOffset [0, 0]";
	EXPECT_TRUE(centred);
}

TEST(DocumentDisplay, PaginationGivesADrawingPerPage) {
	Size page(3000, 4000);
	Vector<Drawing> one = PaginateToDrawings(ParseQtf("short"), page);
	ASSERT_EQ(one.GetCount(), 1);
	EXPECT_FALSE(IsNull(one[0]));
	Vector<Drawing> three = PaginateToDrawings(ParseQtf("a&^^b&^^c"), page);
	EXPECT_EQ(three.GetCount(), 3);
	EXPECT_TRUE(RunPagesHandler(ParseQtf("a"), page, 0, false, 0).IsNull()); // no hook installed
}
