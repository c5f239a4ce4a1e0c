// Styles of a document: storing, replacing, removing, merging and overriding, with the
// paragraphs following each change.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

Uuid NewId() {
	Uuid id;
	id.Generate();
	return id;
}

// Sets only the name and alignment. The style_id is left alone, because SetStyle fills it in from
// the key it stores under.
RichStyle Style(const char *name, int align) {
	RichStyle s;
	s.name = name;
	s.format.align = align;
	return s;
}

// Copies the style's format as it is now, so the style has to be stored before the call.
void AddPara(RichText& doc, const Uuid& style, const wchar *text) {
	RichPara p;
	p.format = doc.GetStyle(style).format;
	// Set after the format is copied, as that assignment replaces the whole format, style_id
	// included.
	p.format.style_id = style;
	p.CatText(text, p.format.char_format);
	doc.Cat(p);
}

} // namespace

TEST(RichStyles, ANewDocumentHasTheDefaultStyle) {
	RichText doc;
	ASSERT_EQ(doc.GetStyles().GetCount(), 1);
	EXPECT_TRUE(doc.GetStyles().GetKey(0).IsNullInstance());
	EXPECT_EQ(doc.GetStyles()[0].name, "Default");
	// The default style's own id is null, so a null result can't tell "Default" from a name that
	// isn't there.
	EXPECT_TRUE(doc.GetStyleId("Default").IsNullInstance());
	EXPECT_TRUE(doc.GetStyleId("nothing").IsNullInstance());
	doc.SetStyle(NewId(), Style("x", 2));
	doc.ClearAll();
	EXPECT_EQ(doc.GetStyles().GetCount(), 1);
	EXPECT_EQ(doc.GetStyle(Uuid()).name, "Default");
}

// The stored copy differs from the one passed in: new_page and language are cleared and style_id
// becomes the key, while the three pagination flags survive.
TEST(RichStyles, StoredStylesCarryNoLanguageOrPageBreak) {
	RichText doc;
	Uuid id = NewId();
	RichStyle s = Style("Heading", 3);
	s.format.new_page = true;
	s.format.char_format.language = 0x409;
	s.format.keep_together = true;
	s.format.keep_with_next = true;
	s.format.orphan_control = true;
	doc.SetStyle(id, s);
	const RichStyle& t = doc.GetStyle(id);
	EXPECT_FALSE(t.format.new_page);
	EXPECT_EQ(t.format.char_format.language, 0);
	EXPECT_TRUE(t.format.keep_together);
	EXPECT_TRUE(t.format.keep_with_next);
	EXPECT_TRUE(t.format.orphan_control);
	EXPECT_TRUE(t.format.style_id == id);
	EXPECT_EQ(doc.GetStyleId("Heading"), id);
}

TEST(RichStyles, ParagraphsFollowAChangedStyle) {
	RichText doc;
	Uuid id = NewId();
	doc.SetStyle(id, Style("Body", 2));
	AddPara(doc, id, L"text");
	AddPara(doc, Uuid(), L"other");
	// Clears the changes recorded while the paragraphs were added, so the level and first changed
	// part read below come from the second SetStyle alone.
	doc.Validate();
	uint64 serial = doc.GetStoredPara(0).update_serial;
	doc.SetStyle(id, Style("Body", 4));
	EXPECT_EQ(doc.Get(0).format.align, 4);
	EXPECT_GT(doc.GetStoredPara(0).update_serial, serial);
	EXPECT_EQ(doc.GetChangeLevel(), 3);
	EXPECT_EQ(doc.GetFirstChanged(), 0);
	// The second paragraph uses the null id, so it keeps the default alignment of 1 while the
	// first goes from 2 to 4.
	EXPECT_EQ(doc.Get(1).format.align, 1);
}

TEST(RichStyles, RemovingAStyleMovesItsParagraphsToTheDefault) {
	RichText doc;
	Uuid id = NewId();
	doc.SetStyle(id, Style("Body", 2));
	AddPara(doc, id, L"text");
	doc.RemoveStyle(id);
	EXPECT_TRUE(doc.GetStoredPara(0).style_id.IsNullInstance());
	EXPECT_EQ(doc.Get(0).format.align, 1);
	EXPECT_EQ(doc.GetStyles().GetCount(), 1);

	// Even the default style can go. The map is then empty and GetStyle returns a reference to the
	// shared fallback, hence the comparison by address.
	doc.RemoveStyle(Uuid());
	EXPECT_EQ(doc.GetStyles().GetCount(), 0);
	EXPECT_EQ(&doc.GetStyle(Uuid()), &FallbackStyle());
	EXPECT_EQ(doc.GetStyle(Uuid()).name, "");
	EXPECT_EQ(doc.Get(0).GetText(), WString(L"text"));
}

TEST(RichStyles, SetStylesDropsIdsTheNewMapLacks) {
	RichText doc;
	Uuid a = NewId(), b = NewId();
	doc.SetStyle(a, Style("A", 2));
	doc.SetStyle(b, Style("B", 3));
	AddPara(doc, a, L"in a");
	AddPara(doc, b, L"in b");
	// Holds the default and b but not a: the first paragraph falls back to the null id, the second
	// keeps b and goes from alignment 3 to 4.
	RichStyleMap map;
	map.Add(Uuid(), Style("Default", 1));
	map.Add(b, Style("B", 4));
	doc.SetStyles(map);
	EXPECT_TRUE(doc.GetStoredPara(0).style_id.IsNullInstance());
	EXPECT_TRUE(doc.GetStoredPara(1).style_id == b);
	EXPECT_EQ(doc.Get(1).format.align, 4);
	EXPECT_EQ(doc.GetStyles().GetCount(), 2);
}

TEST(RichStyles, OverrideMatchesNamesOrKeepsMissingStyles) {
	// Each call makes a new id and hands it back through the reference, so a always belongs to the
	// document made last.
	auto make = [](Uuid& a) {
		RichText doc;
		a = NewId();
		doc.SetStyle(a, Style("Body", 2));
		AddPara(doc, a, L"x");
		return doc;
	};
	Uuid other = NewId();
	RichStyleMap map;
	map.Add(Uuid(), Style("Default", 1));
	map.Add(other, Style("Body", 3));

	Uuid a;
	// Matching by name: the ids differ, but both styles are called "Body", so the paragraph moves
	// to the map's id and its alignment of 3.
	RichText by_name = make(a);
	by_name.OverrideStyles(map, true, false);
	EXPECT_TRUE(by_name.GetStoredPara(0).style_id == other);
	EXPECT_EQ(by_name.Get(0).format.align, 3);

	// With both flags off, the equal name doesn't count: the style is dropped and its paragraph
	// goes to the default.
	RichText none = make(a);
	none.OverrideStyles(map, false, false);
	EXPECT_TRUE(none.GetStoredPara(0).style_id.IsNullInstance());
	EXPECT_EQ(none.GetStyles().Find(a), -1);

	RichText kept = make(a);
	kept.OverrideStyles(map, false, true);
	EXPECT_TRUE(kept.GetStoredPara(0).style_id == a);
	EXPECT_EQ(kept.GetStyle(a).format.align, 2);
	// Two styles from the map plus the one kept.
	EXPECT_EQ(kept.GetStyles().GetCount(), 3);

	// The map comes from the document being changed. Its ids all match, so nothing is lost even
	// with both flags off.
	RichText self = make(a);
	self.OverrideStyles(self.GetStyles(), false, false);
	EXPECT_TRUE(self.GetStoredPara(0).style_id == a);
	EXPECT_EQ(self.GetStyles().GetCount(), 2);
}

// On a shared id this document's version wins whole, name and alignment alike. The source is only
// read, so its paragraph's serial stays the same.
TEST(RichStyles, MergeAddsOnlyStylesThisDocumentLacks) {
	RichText doc, other;
	Uuid shared = NewId(), extra = NewId();
	doc.SetStyle(shared, Style("Mine", 2));
	other.SetStyle(shared, Style("Theirs", 3));
	other.SetStyle(extra, Style("Extra", 4));
	AddPara(other, shared, L"a");
	AddPara(other, extra, L"b");
	uint64 serial = other.GetStoredPara(0).update_serial;
	doc.MergeStyles(other);
	EXPECT_EQ(doc.GetStyle(shared).name, "Mine");
	EXPECT_EQ(doc.GetStyle(shared).format.align, 2);
	EXPECT_EQ(doc.GetStyle(extra).name, "Extra");
	EXPECT_TRUE(doc.GetStyle(extra).format.style_id == extra);
	EXPECT_EQ(other.GetStoredPara(0).update_serial, serial);
}

TEST(RichText, CopiesAndMovesKeepStylesAndParts) {
	RichText doc;
	Uuid id = NewId();
	doc.SetStyle(id, Style("Body", 2));
	AddPara(doc, id, L"abc");
	doc.SetPageNumberFormat("%d/%d");
	RichText copy = doc;
	EXPECT_EQ(copy.Get(0).format.align, 2);
	EXPECT_EQ(copy.GetPageNumberFormat(), "%d/%d");
	RichText moved = std::move(copy);
	EXPECT_EQ(moved.Get(0).GetText(), WString(L"abc"));
	EXPECT_EQ(moved.GetStyles().GetCount(), 2);
	// The document moved from is still queried here: it must report no parts.
	EXPECT_EQ(copy.GetPartCount(), 0);
	RichText assigned;
	assigned = std::move(moved);
	EXPECT_EQ(assigned.TextLength(), 3);
	EXPECT_EQ(assigned.GetStyle(id).name, "Body");
}

// A newline ends a paragraph, so the one at the end opens an empty third. The tab stays in the
// text, while the carriage return and the control character are dropped.
TEST(RichText, FromWideTextOneParagraphPerLine) {
	RichParaFormat f;
	f.align = 3;
	f.char_format.font.Bold();
	RichText doc = RichTextFromWString(WString(L"one\ntw\to\r\x01\n"), f);
	ASSERT_EQ(doc.GetPartCount(), 3);
	EXPECT_EQ(doc.Get(0).GetText(), WString(L"one"));
	EXPECT_EQ(doc.Get(1).GetText(), WString(L"tw\to"));
	EXPECT_EQ(doc.Get(2).GetText(), WString());
	EXPECT_EQ(doc.Get(1).format.align, 3);
	EXPECT_TRUE(doc.Get(1).parts[0].format.font.IsBold());
	// An empty paragraph has no text to carry the font, so it is checked in the paragraph's own
	// character format.
	EXPECT_TRUE(doc.Get(2).format.char_format.font.IsBold());
}
