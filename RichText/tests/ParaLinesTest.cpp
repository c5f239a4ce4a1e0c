// Paragraph formatting: measuring, tabs, line breaking, alignment, justification and the
// cache of formatted paragraphs. Expected positions come from the fonts' own metrics.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

const Font kFont(Font::SANSSERIF, 100);

int W(const char *s, Font f = kFont) {
	int w = 0;
	for(; *s; s++)
		w += f.GetCharWidth((byte)*s);
	return w;
}

RichPara Para(const char *text, int64 id = 0) {
	RichPara p;
	RichCharFormat f;
	f.font = kFont;
	p.format.char_format = f;
	p.CatCString(text, f);
	p.cache_id = id;
	return p;
}

String LineText(const RichPara::Lines& l, int i) {
	WString s(l.text.begin() + l[i].pos, l[i].len);
	return s.ToString();
}

struct CountingField : RichPara::FieldType {
	OwnerArray<RichPara::Part> Expand(const String& param, const HashMap<String, Value>&,
	                                  const RichCharFormat& format) const override {
		OwnerArray<RichPara::Part> r;
		RichPara::Part& p = r.Add();
		p.text = Utf8ToWString(param);
		p.format = format;
		return r;
	}
};
CountingField sEchoField;

} // namespace

TEST(ParaLines, EmptyParagraphHasOneLineOfTheParagraphFont) {
	for(int spacing : {0, -2}) {
		RichPara p;
		p.format.char_format.font = kFont;
		p.format.line_spacing = spacing;
		RichPara::Lines l = p.FormatLines(2000);
		ASSERT_EQ(l.GetCount(), 1);
		EXPECT_EQ(l[0].len, 0);
		EXPECT_EQ(l[0].GetHeight(), kFont.GetAscent() + kFont.GetDescent() + kFont.GetExternalLeading());
		EXPECT_EQ(l.BodyHeight(), l[0].GetHeight());
	}
}

TEST(ParaLines, BreaksAfterTheLastSpaceThatFits) {
	// "abc def" at a width that holds "abc d": the space stays on the first line.
	RichPara p = Para("abc def");
	RichPara::Lines l = p.FormatLines(W("abc d"));
	ASSERT_EQ(l.GetCount(), 2);
	EXPECT_EQ(LineText(l, 0), "abc ");
	EXPECT_EQ(l[0].cx, W("abc"));
	EXPECT_EQ(LineText(l, 1), "def");
	EXPECT_EQ(l[1].cx, W("def"));
	EXPECT_EQ(l[1].ppos, 4);
	EXPECT_EQ(l[1].plen, 3);
	EXPECT_EQ(l[0].ppos + l[0].plen, l[1].ppos);

	// Several spaces: only the last one's width is dropped from the line.
	RichPara q = Para("ab  cd ef");
	RichPara::Lines m = q.FormatLines(W("ab  cd e"));
	ASSERT_EQ(m.GetCount(), 2);
	EXPECT_EQ(LineText(m, 0), "ab  cd ");
	EXPECT_EQ(m[0].cx, W("ab  cd"));
}

TEST(ParaLines, LongWordsBreakAtTheCharacterThatDoesNotFit) {
	RichPara p = Para("abcdefgh");
	RichPara::Lines l = p.FormatLines(W("abc") + 1);
	ASSERT_EQ(l.GetCount(), 3);
	EXPECT_EQ(LineText(l, 0), "abc");
	EXPECT_EQ(LineText(l, 1), "def");
	EXPECT_EQ(LineText(l, 2), "gh");

	// Even a width of 0 gives every line one character and ends.
	RichPara::Lines z = p.FormatLines(0);
	EXPECT_EQ(z.GetCount(), 8);
	RichPara::Lines n = p.FormatLines(-100);
	EXPECT_EQ(n.GetCount(), 8);
}

TEST(ParaLines, AlignmentShiftsLinesWithoutTabs) {
	RichPara p = Para("abc");
	p.format.left_margin = 50;
	p.format.right_margin = 30;
	int cx = 1000, free = cx - 80 - W("abc");
	struct Case { int align; int xpos; } cases[] = {
		{1, 50}, {2, 50 + free}, {3, 50 + free / 2}, {4, 50},
	};
	for(const Case& c : cases) {
		p.format.align = c.align;
		RichPara::Lines l = p.FormatLines(cx);
		EXPECT_EQ(l[0].xpos, c.xpos) << c.align;
	}
	RichPara t = Para("a\tb");
	t.format.align = 3;
	RichPara::Lines l = t.FormatLines(cx);
	EXPECT_TRUE(l[0].withtabs);
	EXPECT_EQ(l[0].xpos, 0);
}

TEST(ParaLines, TabStops) {
	RichTab left, right, centre;
	left.position = 600;
	right.position = 1500;
	right.align = 2;
	right.fill = 1;
	centre.position = 2400;
	centre.align = 3;
	RichPara p = Para("a\tb\tcc\tdd");
	p.format.tabs.Add(left);
	p.format.tabs.Add(right);
	p.format.tabs.Add(centre);
	RichPara::Lines l = p.FormatLines(5000);
	ASSERT_EQ(l.GetCount(), 1);
	EXPECT_EQ(l.text[1], 9);      // no fill
	EXPECT_EQ(l.text[3], 9 + 1);  // dots
	int x = W("a");
	EXPECT_EQ(l.width[1], 600 - x);
	x = 600 + W("b");
	EXPECT_EQ(l.width[3], 1500 - x - W("cc")); // the text after a right tab ends at the stop
	x = 1500;
	EXPECT_EQ(l.width[6], 2400 - x - W("dd") / 2);

	// Beyond the last stop, default stops every tab_size dots.
	RichPara d = Para("a\tb");
	d.format.tab_size = 296;
	RichPara::Lines m = d.FormatLines(5000);
	EXPECT_EQ(W("a") + m.width[1], 296);

	// A right-measured stop resolves against the text width.
	RichTab r;
	r.position = RICHTAB_FROM_RIGHT | 100;
	r.align = 2;
	RichPara e = Para("\tz");
	e.format.tabs.Add(r);
	RichPara::Lines n = e.FormatLines(3000);
	EXPECT_EQ(n.width[0] + n.width[1], 3000 - 100);
}

TEST(ParaLines, JustificationCarriesTheFraction) {
	// Line 1 "aa bb cc " has two inner spaces and 5 dots to spare.
	RichPara p = Para("aa bb cc dddddd");
	p.format.align = 4;
	int cx = W("aa bb cc") + 5;
	RichPara::Lines l = p.FormatLines(cx);
	ASSERT_EQ(l.GetCount(), 2);
	int space = kFont.GetCharWidth(' ');
	l.Justify(p.format);
	EXPECT_EQ(l.width[2], space + 2);
	EXPECT_EQ(l.width[5], space + 3);
	EXPECT_EQ(l.width[8], space); // the trailing space is left alone
	l.Justify(p.format);          // only once
	EXPECT_EQ(l.width[5], space + 3);
}

TEST(ParaLines, FieldsObjectsCapitalsAndScripts) {
	RegisterFieldType("ECHOTEST", sEchoField);
	RichPara p;
	RichCharFormat f;
	f.font = kFont;
	p.format.char_format = f;
	p.CatCString("a", f);
	p.CatField("ECHOTEST", "xyz", f);
	RichObject o("test object", "data");
	o.SetSize(Size(300, 200));
	o.SetBaselineOffset(40);
	p.CatObject(o, f);
	RichCharFormat caps = f;
	caps.capitals = true;
	p.CatCString("bB", caps);
	RichCharFormat sup = f;
	sup.script = 1;
	p.CatCString("m", sup);

	RichPara::Lines l = p.FormatLines(100000);
	EXPECT_EQ(l.len, 6);   // a, the field, the object, b, B, m
	EXPECT_EQ(l.clen, 8);  // the field shows three characters
	int pos[] = {0, 1, 1, 1, 2, 3, 4, 5};
	for(int i = 0; i < 8; i++)
		EXPECT_EQ(l.pos[i], pos[i]) << i;
	EXPECT_EQ(l.text[4], 'x');
	EXPECT_EQ(l.width[4], 300);
	EXPECT_EQ(l.height[4].ascent, 160);
	EXPECT_EQ(l.height[4].descent, 40);
	ASSERT_TRUE(l.height[4].object);
	EXPECT_EQ(l.height[4].object->GetSize(), Size(300, 200));
	Font small = Font(kFont).Height(80);
	EXPECT_EQ(l.text[5], 'B');  // lower case shown upper case in the smaller font
	EXPECT_EQ(l.width[5], small.GetCharWidth('B'));
	EXPECT_EQ(l.format[5]->font.GetHeight(), 80);
	EXPECT_EQ(l.width[6], kFont.GetCharWidth('B'));
	EXPECT_EQ(l.width[7], Font(kFont).Height(60).GetCharWidth('m'));
	EXPECT_EQ(l.height[7].ascent, kFont.GetAscent()); // heights of the full-size font
	EXPECT_EQ(l[0].ascent, 160);
}

TEST(ParaLines, CacheTakesBackWhatWasFormatted) {
	ParaLineCacheClear();
	RichPara p = Para("cached text", 77);
	{
		RichPara::Lines l = p.FormatLines(3000);
	}
	EXPECT_EQ(ParaLineCacheCount(), 1);
	int64 measured = ParaMeasureCount();
	{
		RichPara::Lines l = p.FormatLines(3000);
		EXPECT_EQ(ParaMeasureCount(), measured); // a hit measures nothing
		EXPECT_EQ(LineText(l, 0), "cached text");
		EXPECT_EQ(ParaLineCacheCount(), 0);
	}
	{
		RichPara::Lines l = p.FormatLines(2000);
		EXPECT_EQ(ParaMeasureCount(), measured + 1); // another width is measured again
	}
	RichPara u = Para("not cacheable", 0);
	u.FormatLines(3000);
	EXPECT_EQ(ParaLineCacheCount(), 2);
	ParaLineCacheClear();
}

TEST(ParaLines, CacheIsBounded) {
	ParaLineCacheClear();
	for(int i = 1; i <= 70; i++)
		Para("x", i).FormatLines(1000);
	EXPECT_EQ(ParaLineCacheCount(), 65);
	ParaLineCacheClear();

	String big(std::string(3000, 'y').c_str());
	for(int i = 1; i <= 6; i++)
		Para(big, 100 + i).FormatLines(1 << 30);
	// Behind the newest at most 10,000 characters: three more of 3,000.
	EXPECT_EQ(ParaLineCacheCount(), 4);
	EXPECT_LE(ParaLineCacheCharacters(), 10000);
	ParaLineCacheClear();
}
