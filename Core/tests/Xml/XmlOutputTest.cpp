// Tests of XML escaping, the markup pieces and XmlTag's line layout.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;
using QelTest::Bytes;
using QelTest::DefaultCharsetScope;

TEST(XmlEscape, SpecialCharactersControlsAndHighBytes) {
	struct Case {
		const char *hex; // the text
		bool        controls;
		const char *escaped;
	} cases[] = {
		{"61 3C 62 26 22 27 09", false, "a&lt;b&amp;&quot;&apos;\t"},
		{"61 3C 62 26 22 27 09", true, "a&lt;b&amp;&quot;&apos;&#x09;"},
		{"3E", false, "&gt;"},
		{"0A 0D", false, "\n\r"},
		{"0A 0D", true, "&#x0a;&#x0d;"},
		{"01 1F", false, "&#x01;&#x1f;"},
		{"01 1F", true, "&#x01;&#x1f;"},
		{"0B", false, "&#x0b;"},
		{"7F 20 7E", false, "\x7F \x7E"},
		{"C3 A9", false, "\xC3\xA9"}, // UTF-8 passes unchanged
		{"00 41", false, "&#x00;A"},  // the String form keeps its NUL
	};
	for(const Case& c : cases)
		EXPECT_EQ(XmlEscape(Bytes(c.hex), 0, c.controls), c.escaped) << c.hex;
}

TEST(XmlEscape, BytesOfAnotherSetBecomeUtf8) {
	int latin1 = CharsetByName("ISO-8859-1");
	ASSERT_GT(latin1, 0);
	EXPECT_EQ(XmlEscape("\xE9", (byte)latin1), "\xC3\xA9");
	EXPECT_EQ(XmlEscape("\xE9"), "\xE9"); // the default set is UTF-8
	DefaultCharsetScope scope;
	SetDefaultCharset((byte)latin1);
	EXPECT_EQ(XmlEscape("caf\xE9"), "caf\xC3\xA9");
	EXPECT_EQ(XmlTag("a")("t", "\xE9")(), "<a t=\"\xC3\xA9\"/>");
	EXPECT_EQ(XmlTag("a").Text("\xE9"), "<a>\xC3\xA9</a>");
}

TEST(XmlEscape, TextsThatNeedPreservation) {
	struct Case {
		const char *text;
		bool        preserve;
	} cases[] = {
		{"", false}, {"a", false}, {"a b", false}, {"a b c", false},
		{" a", true}, {"a ", true}, {"\ta", true}, {"a\n", true}, {"a  b", true},
		{"a\tb", true}, {"a\nb", true}, {"a\rb", false}, {"\ra", false},
	};
	for(const Case& c : cases)
		EXPECT_EQ(XmlTextNeedsPreserve(c.text), c.preserve) << "[" << c.text << "]";
}

TEST(XmlMarkup, DeclarationsInstructionsAndComments) {
	EXPECT_EQ(XmlHeader(), "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n");
	EXPECT_EQ(XmlHeader(nullptr), "<?xml version=\"1.0\" ?>\r\n");
	EXPECT_EQ(XmlHeader("UTF-8", nullptr), "<?xml version=\"\" encoding=\"UTF-8\" ?>\r\n");
	EXPECT_EQ(XmlHeader("ISO-8859-2", "1.1", "yes"),
	          "<?xml version=\"1.1\" encoding=\"ISO-8859-2\" standalone=\"yes\" ?>\r\n");
	EXPECT_EQ(XmlDecl("ELEMENT a ANY"), "<!ELEMENT a ANY>\r\n");
	EXPECT_EQ(XmlDocType("r"), "<!DOCTYPE r>\r\n");
	EXPECT_EQ(XmlPI("php x"), "<?php x?>\r\n");
	EXPECT_EQ(XmlComment("c<&"), "<!-- c<& -->\r\n");
	EXPECT_EQ(XmlComment(nullptr), "<!--  -->\r\n");
	EXPECT_EQ(XmlDoc("r", "<a/>"),
	          "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<!DOCTYPE r>\r\n<r>\r\n\t<a/>\r\n</r>");
}

TEST(XmlTag, AttributesAndTexts) {
	EXPECT_EQ(XmlTag("a")("id", "x")("n", 5)(), "<a id=\"x\" n=\"5\"/>");
	EXPECT_EQ(XmlTag("a")("v", "1\n\"2\"")(), "<a v=\"1&#x0a;&quot;2&quot;\"/>");
	EXPECT_EQ(XmlTag("a")("n", INT_NULL)("d", DOUBLE_NULL)("e", 1.5)(),
	          "<a n=\"\" d=\"\" e=\"1.5\"/>");
	EXPECT_EQ(XmlTag("a").Text("x\ny<"), "<a>x\ny&lt;</a>");
	EXPECT_EQ(XmlTag("a").PreservedText(" x "), "<a xml:space=\"preserve\"> x </a>");
	XmlTag t("a");
	t.Tag("b");
	EXPECT_EQ(t("c"), "<b>c</b>"); // a builder starts over with Tag
	EXPECT_EQ(XmlTag()(), "/>");
}

// Nested builders gain a tab per level; text lines are never indented.
TEST(XmlTag, BodiesAreLaidOutLineByLine) {
	struct Case {
		const char *body;
		const char *result;
	} cases[] = {
		{"", "<a></a>"},
		{"x y", "<a>x y</a>"},
		{"   ", "<a>   </a>"},
		{" x\n<b/>", "<a> x\n<b/></a>"},
		{"<b>x</b>", "<a>\r\n\t<b>x</b>\r\n</a>"},
		{"<b>\r\n\t<c/>\r\n</b>", "<a>\r\n\t<b>\r\n\t\t<c/>\r\n\t</b>\r\n</a>"},
		// Text running over lines keeps its lines; the line after it is not indented.
		{"<b>line one\nline two</b>\n<c/>", "<a>\r\n\t<b>line one\nline two</b>\n\t<c/>\r\n</a>"},
		{"<b>x\n<c/>", "<a>\r\n\t<b>x\n<c/>\r\n</a>"},
		// An end tag after a line left open stays where it is.
		{"<b>\n</b>", "<a>\r\n\t<b>\n</b>\r\n</a>"},
		{"<b/>\n</c>", "<a>\r\n\t<b/>\n\t</c>\r\n</a>"},
		// A body ending with a line end leaves an empty line; lone CRs end lines too.
		{"<b/>\r\n", "<a>\r\n\t<b/>\r\n\r\n</a>"},
		{"<b/>\r<c/>", "<a>\r\n\t<b/>\r\t<c/>\r\n</a>"},
		{"  <b/>", "<a>\r\n\t  <b/>\r\n</a>"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(XmlTag("a")(c.body), c.result) << c.body;
}
