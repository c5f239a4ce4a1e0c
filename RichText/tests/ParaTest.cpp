// Formats and paragraphs: defaults, number texts and counters, runs and their positions,
// fields and restyling.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

RichCharFormat Bold(bool b = true) {
	RichCharFormat f;
	f.font.Bold(b);
	return f;
}

RichObject SomeObject() {
	return RichObject("test object", "data");
}

// A field that shows its parameter and the variable "page".
struct EchoField : RichPara::FieldType {
	// The result has one part whatever the input: the parameter, followed by the value of "page"
	// if the map has one. With the parameter "page " and page = "3" the text is "page 3"; without
	// the variable it is the bare parameter.
	OwnerArray<RichPara::Part> Expand(const String& param, const HashMap<String, Value>& vars,
	                                  const RichCharFormat& format) const override {
		OwnerArray<RichPara::Part> r;
		RichPara::Part& p = r.Add();
		int i = vars.Find("page");
		p.text = Utf8ToWString(param + (i >= 0 ? vars[i].To<String>() : String()));
		p.format = format;
		return r;
	}
};

// FindFieldType is expected to give back the address of this very object, so it has to outlive the
// tests that register it.
EchoField sEcho;

} // namespace

TEST(RichFormat, Defaults) {
	RichParaFormat f;
	EXPECT_EQ(f.align, 1);
	EXPECT_EQ(f.tab_size, 296);
	EXPECT_TRUE(f.tabs.IsEmpty());
	EXPECT_TRUE(f.style_id.IsNullInstance());
	EXPECT_EQ(f.char_format.font.GetFace(), Font::SANSSERIF);
	EXPECT_EQ(f.char_format.font.GetRawHeight(), 100);
	EXPECT_EQ(f.char_format.ink, Color(0, 0, 0));
	EXPECT_TRUE(f.char_format.paper.IsNullInstance());
	// -1 means no numbering whatsoever. It differs from 0, which a format with only a text before
	// or after the number gives (see NumberLevels).
	EXPECT_EQ(f.GetNumberLevel(), -1);

	RichPaintInfo pi;
	EXPECT_EQ(pi.bottom, PagePos(INT_MAX, INT_MAX));
	EXPECT_EQ(pi.index_entry_ink, Color(0, 255, 0));
	EXPECT_EQ(pi.highlight_ink, Color(255, 255, 0));
	EXPECT_EQ(pi.position_mark, -1);
	EXPECT_TRUE(pi.text_ink.IsNullInstance());
}

TEST(RichFormat, NumberTexts) {
	// Styles and counters pair up by level, and elements left out of a list are zero, that is,
	// unstyled. Letters run on after z without a zero digit: 27 = 26 + 1 gives "aa" and 28 gives
	// "AB", so a counter of 0 has no letter and leaves the text empty. Style 2 counts from zero,
	// which turns 1 into "0".
	struct Case { byte styles[4]; int counters[4]; const char *expect; } cases[] = {
		{ {1, 3, 0, 6}, {2, 1, 5, 4}, "(2.a.IV)" }, // level 2 is skipped without a separator
		{ {2},          {1},          "(0)" },
		{ {3},          {27},         "(aa)" },
		{ {4},          {28},         "(AB)" },
		{ {5},          {1994},       "(mcmxciv)" },
		{ {6},          {4000},       "(MMMM)" },
		{ {3},          {0},          "()" },
		{ {5},          {-3},         "(-iii)" },
		{ {1},          {-7},         "(-7)" },
		{ {0},          {5},          "()" },
	};
	for(const Case& c : cases) {
		RichParaFormat f;
		f.before_number = "(";
		f.after_number = ")";
		RichNumbering n;
		for(int i = 0; i < 4; i++) {
			f.number[i] = c.styles[i];
			n.n[i] = c.counters[i];
		}
		EXPECT_EQ(RichPara::NumberText(n, f), c.expect);
	}
}

TEST(RichFormat, CountersAdvanceTheDeepestStyledLevel) {
	RichParaFormat f;
	f.number[0] = 1;
	f.number[1] = 1;
	RichNumbering n;
	for(int i = 0; i < 8; i++)
		n.n[i] = 10 + i;
	// The deepest styled level is 1, so 11 becomes 12. Its parent stays, and the deeper levels are
	// cleared so that numbering below starts afresh.
	n.Next(f);
	EXPECT_EQ(n.n[0], 10);
	EXPECT_EQ(n.n[1], 12);
	for(int i = 2; i < 8; i++)
		EXPECT_EQ(n.n[i], 0);

	n.Reset(f); // without the reset flag nothing happens
	EXPECT_EQ(n.n[1], 12);
	f.reset_number = true;
	n.Reset(f);
	EXPECT_EQ(n.n[1], 0);
	EXPECT_EQ(n.n[0], 10);

	// A format with the reset flag but no styled level still clears the counter of level 0, while
	// Next finds no level to advance and leaves it at 0.
	RichParaFormat plain;
	plain.reset_number = true;
	n.Reset(plain);
	EXPECT_EQ(n.n[0], 0);
	n.Next(plain);
	EXPECT_EQ(n.n[0], 0);

	RichParaFormat deep;
	// Level 7 is the last one: nothing lies below it to clear, and the counter above it must stay.
	deep.number[7] = 1;
	n.n[6] = 5;
	n.Next(deep);
	EXPECT_EQ(n.n[7], 1);
	EXPECT_EQ(n.n[6], 5);
}

TEST(RichFormat, NumberLevels) {
	RichParaFormat f;
	f.after_number = ".";
	EXPECT_EQ(f.GetNumberLevel(), 0);
	EXPECT_TRUE(f.HasNumbering());
	// The level is the index of the deepest styled entry plus one, so index 2 gives 3 although
	// entries 0 and 1 have no style.
	f.number[2] = 1;
	EXPECT_EQ(f.GetNumberLevel(), 3);
	RichParaFormat g = f;
	EXPECT_FALSE(RichParaFormat::NumberingDiffers(f, g));
	g.number[5] = 2;
	EXPECT_TRUE(RichParaFormat::NumberingDiffers(f, g));
	g = f;
	g.reset_number = true;
	EXPECT_TRUE(RichParaFormat::NumberingDiffers(f, g));
}

TEST(RichFormat, TabsSortByPositionThenAlign) {
	RichParaFormat f;
	int data[][2] = { {300, 2}, {100, 3}, {300, 1}, {200, 1}, {100, 1} };
	for(auto& d : data) {
		RichTab& t = f.tabs.Add();
		t.position = d[0];
		t.align = (byte)d[1];
	}
	f.SortTabs();
	int expect[][2] = { {100, 1}, {100, 3}, {200, 1}, {300, 1}, {300, 2} };
	for(int i = 0; i < 5; i++) {
		EXPECT_EQ(f.tabs[i].position, expect[i][0]);
		EXPECT_EQ(f.tabs[i].align, expect[i][1]);
	}
}

TEST(RichPara, TextLengthAndParts) {
	// Tests that use this name register it again themselves, so they do not depend on the order of
	// running; a repeated registration changes nothing.
	RegisterFieldType("echo", sEcho);
	RichPara p;
	p.CatText(L"ab", RichCharFormat());
	p.CatObject(SomeObject(), RichCharFormat());
	p.CatField("echo", "x", RichCharFormat());
	p.CatText(L"c", RichCharFormat());
	// An object and a field each count as one character, 0x7f, however long the expansion of the
	// field is: 2 + 1 + 1 + 1 = 5. The literal is split because "c" would otherwise be read as
	// part of the hex escape.
	EXPECT_EQ(p.GetText(), WString(L"ab\x7f\x7f" L"c"));
	EXPECT_EQ(p.GetLength(), 5);
	EXPECT_TRUE(p.parts[1].IsObject());
	EXPECT_TRUE(p.parts[2].IsField());
	ASSERT_EQ(p.parts[2].field_parts.GetCount(), 1);
	EXPECT_EQ(p.parts[2].field_parts[0].text, WString(L"x"));

	RichPara q;
	q.CatText(L"xy", RichCharFormat());
	q.CatObject(SomeObject(), RichCharFormat());
	q.CatText(L"zzzz", RichCharFormat());
	// FindPart takes the position by reference and leaves in it the offset within the part found.
	// Here "xy" covers 0 to 1, the object 2 and "zzzz" 3 to 6. A position on a border belongs to
	// the part that starts there, and from 7 on the answer is the part count with the excess as
	// the rest.
	struct Case { int pos, part, rest; } cases[] = {
		{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {3, 2, 0}, {6, 2, 3}, {7, 3, 0}, {9, 3, 2},
	};
	for(const Case& c : cases) {
		int pos = c.pos;
		EXPECT_EQ(q.FindPart(pos), c.part) << c.pos;
		EXPECT_EQ(pos, c.rest) << c.pos;
	}
	RichPara empty;
	EXPECT_TRUE(empty.IsEmpty());
}

TEST(RichPara, ControlCharactersOtherThanTabAreDropped) {
	RichPara p;
	p.CatText(WString(L"a\tb\nc\x01" L"d\x1f"), RichCharFormat());
	EXPECT_EQ(p.parts[0].text, WString(L"a\tbcd"));
	p.CatCString("e\rf", RichCharFormat());
	EXPECT_EQ(p.parts[1].text, WString(L"ef"));
}

TEST(RichPara, TrimAndMid) {
	auto make = [] {
		RichPara p;
		p.CatText(L"abc", RichCharFormat());
		p.CatText(L"def", Bold());
		// A nonzero id lets the tests see that Trim and Mid clear it: changed content must not go
		// on under the id of the old one.
		p.SetCacheId(7);
		return p;
	};
	RichPara t = make();
	// The cut falls exactly between the runs, and no empty second part may stay behind.
	t.Trim(3);
	ASSERT_EQ(t.parts.GetCount(), 1);
	EXPECT_EQ(t.parts[0].text, WString(L"abc"));
	EXPECT_EQ(t.cache_id, 0);

	RichPara m = make();
	m.Mid(4);
	ASSERT_EQ(m.parts.GetCount(), 1);
	EXPECT_EQ(m.parts[0].text, WString(L"ef"));
	EXPECT_TRUE(m.parts[0].format.font.IsBold());
	EXPECT_EQ(m.cache_id, 0);

	RichPara t2 = make();
	t2.Trim(4);
	ASSERT_EQ(t2.parts.GetCount(), 2);
	EXPECT_EQ(t2.parts[1].text, WString(L"d"));

	RichPara m2 = make();
	m2.Mid(0);
	EXPECT_EQ(m2.GetLength(), 6);
	m2.Mid(6);
	EXPECT_EQ(m2.GetLength(), 0);

	RichPara o;
	o.CatObject(SomeObject(), RichCharFormat());
	o.CatText(L"xy", RichCharFormat());
	o.Trim(1);
	ASSERT_EQ(o.parts.GetCount(), 1);
	EXPECT_TRUE(o.parts[0].IsObject());
}

TEST(RichPara, FieldTypesFirstRegistrationWinsAndFieldsReExpand) {
	// This object dies with the test, so a registry that took it in place of the first one would
	// be left with a dangling entry.
	struct Other : EchoField {} other;
	RegisterFieldType("echo", sEcho);
	RegisterFieldType("echo", other);
	EXPECT_EQ(FindFieldType("echo"), &sEcho);

	RichPara p;
	p.CatField("echo", "page ", RichCharFormat());
	p.CatField("unknown", "x", RichCharFormat());
	// A field of an unregistered type keeps its part in the paragraph, with nothing to show for
	// it.
	EXPECT_TRUE(p.parts[1].field_parts.IsEmpty());
	HashMap<String, Value> vars;
	vars.Add("page", "3");
	p.SetCacheId(5);
	// Expansion is repeated with the variables now known. As the shown text changes, the cache id
	// goes back to 0.
	EXPECT_TRUE(p.EvaluateFields(vars));
	EXPECT_EQ(p.parts[0].field_parts[0].text, WString(L"page 3"));
	EXPECT_EQ(p.cache_id, 0);

	RichPara plain;
	plain.CatText(L"no fields", RichCharFormat());
	EXPECT_FALSE(plain.EvaluateFields(vars));
}

TEST(RichPara, ApplyStyleReplacesWhatFollowedTheOldBase) {
	RichParaFormat bold_style;
	bold_style.char_format.font.Bold();
	bold_style.char_format.font.Height(200);
	RichParaFormat plain_style;
	plain_style.align = 3;

	RichPara p;
	p.format = bold_style;
	p.CatText(L"like the first", bold_style.char_format);
	// Each property of a run is compared on its own with the old base of the paragraph: equal ones
	// take the value of the new style, differing ones stay. This run differs in bold and italic,
	// which therefore survive.
	RichCharFormat differs = bold_style.char_format;
	differs.font.Bold(false).Italic();
	p.CatText(L"not bold", differs);
	// Height 300 differs from the base height of 200 and stays, while bold equals the base and is
	// lost with it.
	RichCharFormat tall = bold_style.char_format;
	tall.font.Height(300);
	tall.link = "http://x";
	p.CatText(L"taller", tall);

	p.ApplyStyle(plain_style);
	EXPECT_FALSE(p.parts[0].format.font.IsBold());
	EXPECT_EQ(p.parts[0].format.font.GetRawHeight(), 100);
	EXPECT_FALSE(p.parts[1].format.font.IsBold()); // was not bold, the old base was: stays
	EXPECT_TRUE(p.parts[1].format.font.IsItalic());
	EXPECT_EQ(p.parts[2].format.font.GetRawHeight(), 300);
	EXPECT_EQ(p.parts[2].format.link, "http://x");
	EXPECT_FALSE(p.parts[2].format.font.IsBold());
	EXPECT_EQ(p.format.align, 3);
	EXPECT_FALSE(p.format.char_format.font.IsBold());

	// A run that was not bold when the base was not, becomes bold with a bold style.
	RichPara q;
	RichCharFormat italic;
	italic.font.Italic();
	q.CatText(L"a", RichCharFormat());
	q.CatText(L"b", italic);
	q.ApplyStyle(bold_style);
	EXPECT_TRUE(q.parts[0].format.font.IsBold());
	EXPECT_TRUE(q.parts[1].format.font.IsBold());
	EXPECT_TRUE(q.parts[1].format.font.IsItalic());
}
