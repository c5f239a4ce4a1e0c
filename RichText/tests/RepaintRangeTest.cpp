// The range a view repaints after an edit or a selection change: one paragraph when it kept its
// size, the rows of one edited table cell, one part for a selection end moving inside it, and
// everything from the top otherwise.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

const Rect page(0, 0, 2000, 0x0FFFFFFF);

struct Range {
	bool    any;
	PagePos top, bottom;
};

Range Invalid(const RichText& doc, int sell, int selh, int osell, int oselh) {
	Range r;
	r.any = doc.GetInvalid(r.top, r.bottom, page, sell, selh, osell, oselh);
	return r;
}

// Laid out and repainted: the state a view leaves a document in.
RichText Shown(const char *qtf) {
	RichText doc = ParseQtf(qtf);
	doc.GetHeightOnPage(page);
	doc.Validate();
	return doc;
}

// Where part i starts and ends.
PagePos PartTop(const RichText& doc, int i) {
	RichLayoutContext rc;
	rc.Init(doc, page, PagePos(0, 0), nullptr, nullptr);
	return doc.LayoutUpTo(i, rc).py;
}

} // namespace

TEST(RepaintRange, NothingChangedGivesFalseAndANewDocumentEverything) {
	RichText fresh = ParseQtf("aa&bb");
	Range all = Invalid(fresh, 0, 0, 0, 0);
	EXPECT_TRUE(all.any);
	EXPECT_EQ(all.top, PagePos(0, 0));
	EXPECT_EQ(all.bottom, fresh.GetHeightOnPage(page));

	RichText doc = Shown("aa&bb");
	EXPECT_FALSE(Invalid(doc, 0, 0, 0, 0).any);
	EXPECT_FALSE(Invalid(doc, 1, 4, 1, 4).any); // the same selection
}

TEST(RepaintRange, AnEditKeepingTheParagraphsSizeRepaintsThatParagraph) {
	RichText doc = Shown("aa&bb&cc");
	doc.RemoveText(3, 1);
	Range r = Invalid(doc, 3, 3, 4, 4);
	ASSERT_TRUE(r.any);
	EXPECT_EQ(r.top, PartTop(doc, 1));
	EXPECT_EQ(r.bottom, PartTop(doc, 2));
	EXPECT_TRUE(r.bottom < doc.GetHeightOnPage(page));

	// A line more: everything after it moves.
	RichText grown = Shown("aa&bb&cc");
	RichText two = ParseQtf("x&y");
	grown.Insert(4, two);
	Range g = Invalid(grown, 4, 4, 4, 4);
	ASSERT_TRUE(g.any);
	EXPECT_EQ(g.top, PartTop(grown, 1));
	EXPECT_EQ(g.bottom, grown.GetHeightOnPage(page));
}

TEST(RepaintRange, AnEditInACellRepaintsItsRows) {
	RichText doc = Shown("aa&{{1:1 xx||yy:: zz||ww}}&cc");
	int x = 3;                                  // the first cell's text
	doc.RemoveText(x, 1);
	Range r = Invalid(doc, x, x, x + 1, x + 1);
	ASSERT_TRUE(r.any);
	EXPECT_FALSE(r.top < PartTop(doc, 1));
	EXPECT_TRUE(r.top < r.bottom);
	EXPECT_TRUE(r.bottom < PartTop(doc, 2));    // the second row is left alone
	doc.Validate();
	EXPECT_FALSE(Invalid(doc, x, x, x, x).any);

	// A second cell edited: from the table on.
	RichText two = Shown("aa&{{1:1 xx||yy:: zz||ww}}&cc");
	two.RemoveText(x, 1);
	two.RemoveText(x + 2, 1);
	Range t = Invalid(two, x, x, x, x);
	ASSERT_TRUE(t.any);
	EXPECT_EQ(t.top, PartTop(two, 1));
	EXPECT_EQ(t.bottom, two.GetHeightOnPage(page));
}

TEST(RepaintRange, ASelectionEndMovingInsideAPartRepaintsThatPart) {
	RichText doc = Shown("aa&bb&cc");
	Range r = Invalid(doc, 3, 5, 3, 4);
	ASSERT_TRUE(r.any);
	EXPECT_EQ(r.top, PartTop(doc, 1));
	EXPECT_EQ(r.bottom, PartTop(doc, 2));
	Range s = Invalid(doc, 4, 5, 3, 5);         // the start moved, the end stayed
	EXPECT_EQ(s.top, PartTop(doc, 1));
	EXPECT_EQ(s.bottom, PartTop(doc, 2));

	PagePos end = doc.GetHeightOnPage(page);
	struct { int sell, selh, osell, oselh; } all[] = {
		{ 3, 7, 3, 4 },                         // the end went to another part
		{ 0, 5, 3, 5 },                         // the start did
		{ 4, 6, 3, 5 },                         // both moved
		{ 3, 3, 0, 5 },                         // the selection went
	};
	for(auto c : all) {
		Range e = Invalid(doc, c.sell, c.selh, c.osell, c.oselh);
		EXPECT_TRUE(e.any);
		EXPECT_EQ(e.top, PagePos(0, 0)) << c.sell << " " << c.selh;
		EXPECT_EQ(e.bottom, end) << c.sell << " " << c.selh;
	}

	doc.RemoveText(3, 1);                       // a selection change with an edit: everything
	Range e = Invalid(doc, 3, 4, 3, 3);
	EXPECT_EQ(e.top, PagePos(0, 0));
	EXPECT_EQ(e.bottom, doc.GetHeightOnPage(page));
}
