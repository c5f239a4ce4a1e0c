// Tests of the code-page and UTF-16 conversions against Python's cp1252 and cp437 codecs
// (Wine's ANSI and OEM code pages here).
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <windows.h>

using namespace Qel;
using QelTest::DefaultCharsetScope;
using QelTest::Hex;

TEST(CodePage, AnsiAndOemAgreeWithTheirCodecs) {
	if(GetACP() != 1252 || GetOEMCP() != 437)
		GTEST_SKIP() << "the tables are of code pages 1252 and 437";
	// Python: text.encode("cp1252") and text.encode("cp437").
	struct { const char *utf8, *ansi, *oem; } cases[] = {
		{"plain ASCII", "plain ASCII", "plain ASCII"},
		{"\xE2\x82\xAC\xC3\xA9", "\x80\xE9", nullptr},          // euro sign, e acute
		{"\xC3\xA9\xCE\xB1", nullptr, "\x82\xE0"},              // e acute, alpha
		{"\xC3\xBF\xC2\xA0\xC2\xBD", "\xFF\xA0\xBD", "\x98\xFF\xAB"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.utf8);
		if(c.ansi) {
			EXPECT_EQ(Hex(ToAnsiCodePage(c.utf8)), Hex(String(c.ansi)));
			EXPECT_EQ(Hex(ToCodePage(c.utf8, CP_ACP)), Hex(String(c.ansi)));
			EXPECT_EQ(FromAnsiCodePage(c.ansi), c.utf8);
		}
		if(c.oem) {
			EXPECT_EQ(Hex(ToCodePage(c.utf8, CP_OEMCP)), Hex(String(c.oem)));
			EXPECT_EQ(FromOemCodePage(c.oem), c.utf8);
			EXPECT_EQ(FromCodePage(c.oem, 437), c.utf8);
		}
	}
	// Every byte of code page 1252 comes back as itself.
	String all;
	for(int i = 1; i < 256; i++)
		all.Cat(i);
	EXPECT_EQ(Hex(ToAnsiCodePage(FromAnsiCodePage(all))), Hex(all));
}

TEST(CodePage, CharactersTheCodePageLacksBecomeTheSystemReplacement) {
	if(GetACP() != 1252)
		GTEST_SKIP() << "the table is of code page 1252";
	// U+3042 HIRAGANA A has no form in 1252: the system writes its default character, the
	// '?' that Python's "\u3042".encode("cp1252", "replace") gives too.
	EXPECT_EQ(ToAnsiCodePage("x\xE3\x81\x82y"), "x?y");
}

TEST(CodePage, RefusedConversionsGiveTheInput) {
	struct { const char *text; } cases[] = {{""}, {"abc"}, {"\xC3\xA9"}, {"\xFF\xFE"}};
	for(auto c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(Hex(ToCodePage(c.text, 12345)), Hex(String(c.text)));   // no such code page
		EXPECT_EQ(Hex(FromCodePage(c.text, 12345)), Hex(String(c.text)));
	}
	EXPECT_EQ(FromAnsiCodePage(String()), "");
	EXPECT_EQ(ToAnsiCodePage(String()), "");
	// UTF-8 as the code page passes UTF-8 text through.
	EXPECT_EQ(ToCodePage("\xE2\x82\xAC", CP_UTF8), "\xE2\x82\xAC");
	EXPECT_EQ(FromCodePage("\xE2\x82\xAC", CP_UTF8), "\xE2\x82\xAC");
}

TEST(CodePage, WideTextsGoThroughTheDefaultCharacterSet) {
	EXPECT_EQ(ToWide(nullptr).GetLength(), 0);
	EXPECT_EQ(WideToString(nullptr), "");
	WString w = ToWide("a\xE2\x82\xAC\xF0\x9F\x98\x80");
	ASSERT_EQ(w.GetLength(), 4);
	EXPECT_EQ(w[1], 0x20AC);
	EXPECT_EQ(w[2], 0xD83D);
	EXPECT_EQ(w[3], 0xDE00);
	EXPECT_EQ(w.Begin()[4], 0) << "NUL-terminated for the system calls";
	EXPECT_EQ(WideToString(w.Begin()), "a\xE2\x82\xAC\xF0\x9F\x98\x80");
	// A byte that is not UTF-8 travels through UTF-16 and back unchanged.
	EXPECT_EQ(Hex(WideToString(ToWide("\xFF" "a\x80").Begin())), "FF 61 80");

	DefaultCharsetScope scope;
	int win1250 = CharsetByName("windows-1250");
	SetDefaultCharset((byte)win1250);
	w = ToWide("\x8A");
	ASSERT_EQ(w.GetLength(), 1);
	EXPECT_EQ(w[0], 0x0160);
	EXPECT_EQ(Hex(WideToString(L"\x0160\x010D")), "8A E8");
}
