// Operations over every paragraph: gathering and applying the common format of a range,
// saving and restoring formatting, table numbers, containers of positions, plain text and
// paragraph ends.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// The same character format goes into the paragraph and its text, so a test can read height and
// weight back from parts[0].
RichPara Para(const char *text, int height = 100, bool bold = false) {
	RichPara p;
	RichCharFormat f;
	f.font = Font(Font::SANSSERIF, height);
	f.font.Bold(bold);
	p.format.char_format = f;
	p.CatCString(text, f);
	return p;
}

} // namespace

TEST(TxtOps, GatheringKeepsWhatHoldsEverywhere) {
	RichText doc;
	RichPara a = Para("one", 100, true), b = Para("two", 140, true);
	RichTab t;
	t.position = 500;
	a.format.tabs.Add(t);
	doc.Cat(a);
	doc.Cat(b);
	RichFormatInfo info;
	bool first = true;
	doc.GatherFormatInfo(info, 0, 2, first, doc.GetStyles());
	// Both paragraphs are bold, so BOLD stays valid. Heights 100 and 140 differ, which drops
	// HEIGHT. The tab at 500 exists in the first one only, so TABS goes and the gathered list ends
	// up empty too.
	EXPECT_TRUE(info.charvalid & RichFormatInfo::BOLD);
	EXPECT_FALSE(info.charvalid & RichFormatInfo::HEIGHT);
	EXPECT_FALSE(info.paravalid & RichFormatInfo::TABS);
	EXPECT_TRUE(info.tabs.IsEmpty());
	EXPECT_TRUE(info.paravalid & RichFormatInfo::ALIGN);
}

TEST(TxtOps, ApplyingChangesOnlyTheValidAttributes) {
	RichText doc;
	doc.Cat(Para("one", 100, true));
	doc.Cat(Para("two", 140));
	RichFormatInfo info;
	info.left_margin = 321;
	// This alignment has no bit in paravalid, so applying must ignore it and both paragraphs keep
	// the default 1.
	info.align = 3;
	info.charvalid = 0;
	info.paravalid = RichFormatInfo::LEFT_MARGIN;
	doc.ApplyFormatInfo(info, 0, 2, doc.GetStyles());
	for(int i = 0; i < 2; i++) {
		RichPara p = doc.Get(i);
		EXPECT_EQ(p.format.left_margin, 321);
		EXPECT_EQ(p.format.align, 1);
	}
	EXPECT_TRUE(doc.Get(0).parts[0].format.font.IsBold());
	EXPECT_EQ(doc.Get(1).parts[0].format.font.GetHeight(), 140);
}

TEST(TxtOps, SavedFormattingComesBack) {
	RichText doc;
	doc.Cat(Para("plain then", 100));
	RichPara b = Para("bold", 100, true);
	b.format.left_margin = 77;
	doc.Cat(b);
	RichFormatting saved;
	// The last part is inclusive here: 0, 1 saves both paragraphs, while ApplyFormatInfo below
	// takes 0, 2 for the same two.
	doc.SaveFormat(saved, 0, 1, doc.GetStyles());
	ASSERT_EQ(saved.paras.GetCount(), 2);
	// Reformat everything, then restore.
	RichFormatInfo info;
	info.charvalid = RichFormatInfo::HEIGHT;
	info.char_format.font.Height(300);
	info.paravalid = RichFormatInfo::LEFT_MARGIN;
	info.left_margin = 0;
	doc.ApplyFormatInfo(info, 0, 2, doc.GetStyles());
	EXPECT_EQ(doc.Get(1).parts[0].format.font.GetHeight(), 300);
	// RestoreFormat reads the saved list from this index and moves it on by one for each paragraph
	// restored, so it ends at 2.
	int entry = 0;
	doc.RestoreFormat(0, saved, entry, doc.GetStyles());
	EXPECT_EQ(entry, 2);
	// Only formatting is put back; the text has to come through both the change and the restore
	// unaltered.
	EXPECT_EQ(doc.Get(0).GetText(), WString("plain then"));
	EXPECT_EQ(doc.Get(1).GetText(), WString("bold"));
	EXPECT_EQ(doc.Get(1).parts[0].format.font.GetHeight(), 100);
	EXPECT_TRUE(doc.Get(1).parts[0].format.font.IsBold());
	EXPECT_EQ(doc.Get(1).format.left_margin, 77);

	// Long texts are saved as runs of at most 50,000 positions.
	RichText big;
	big.Cat(Para(std::string(120000, 'x').c_str()));
	RichFormatting s;
	big.SaveFormat(s, 0, 0, big.GetStyles());
	RichPara packed;
	OwnerArray<RichObject> none;
	// The saved record is itself a packed paragraph whose characters are run lengths, so it is
	// unpacked against the style saved beside it.
	packed.Unpack(s.paras[0], none, big.GetStyle(s.styles[0]).format);
	WString codes = packed.GetText();
	ASSERT_EQ(codes.GetLength(), 3);
	// Each code is a run length plus 32: 120,000 splits into 50,000, 50,000 and 20,000.
	EXPECT_EQ(codes[0], 50032);
	EXPECT_EQ(codes[1], 50032);
	EXPECT_EQ(codes[2], 20032);
}

TEST(TxtOps, TablesAreNumberedDepthFirst) {
	// Table A holds the paragraph "a" and the nested table B, and C follows A. Numbers start at 1,
	// and B is counted before C because it lies inside A.
	RichText doc = ParseQtf("{{1 a{{1 b}}}}&{{1 c}}");
	ASSERT_EQ(doc.GetTableCount(), 3);
	auto first_text = [](const RichTable& t) { return t.Get(0, 0).text.GetPara(0, RichStyleMap()).GetText().ToString(); };
	EXPECT_EQ(first_text(doc.ReadTableByNumber(1)), "a");
	EXPECT_EQ(first_text(doc.ReadTableByNumber(2)), "b");
	EXPECT_EQ(first_text(doc.ReadTableByNumber(3)), "c");
	int part = -1;
	// The call returns the text that directly holds table 2 and sets part to the table's index
	// there: 1, after the paragraph "a".
	RichTxt& container = doc.TableUpdateText(2, part);
	EXPECT_EQ(part, 1);
	EXPECT_EQ(container.GetPartCount(), 2); // the cell of A: a paragraph and B
	int pos = 1;
	// Position 1 is the end of "a" in A's first cell. The table and the cell both start at 0, so
	// the offset within the cell is still 1.
	const RichTxt& in = doc.ReadContainerAt(pos);
	EXPECT_NE(&in, &doc);
	EXPECT_EQ(pos, 1);
}

TEST(TxtOps, PlainTextAndParagraphEnds) {
	RichText doc;
	doc.Cat(Para("ab"));
	doc.Cat(Para("cd"));
	EXPECT_EQ(doc.ExtractPlainText(true), WString("ab\r\ncd"));
	EXPECT_EQ(doc.ExtractPlainText(false), WString("ab\ncd"));
	RichText t = ParseQtf("x&{{1:1 a||b}}");
	// Each cell gives a line of its own, and no line end follows the last one.
	EXPECT_EQ(t.ExtractPlainText(false), WString("x\na\nb"));
	RichText single = ParseQtf("{{1 a}}");
	ASSERT_EQ(single.GetPartCount(), 1);
	// A text that starts and ends with a table gets an empty paragraph on either side, which turns
	// one part into three.
	single.EnsureParaEnds();
	ASSERT_EQ(single.GetPartCount(), 3);
	EXPECT_FALSE(single.IsTablePart(0));
	EXPECT_TRUE(single.IsTablePart(1));
	EXPECT_FALSE(single.IsTablePart(2));
	EXPECT_EQ(single.TextLength(), 0 + 1 + single.GetTable(1).GetLength() + 1 + 0);
}
