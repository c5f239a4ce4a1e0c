// Tests of the small text helpers: MultiReplace, NormalizeSpaces, ShortenLongTokens,
// CompareBytesNoCase, the list lookups, the printable form, XorScramble, SignData and Pack16.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <windows.h>

#include <random>
#include <string>

using namespace Qel;
using QelTest::Bytes;
using QelTest::Hex;

namespace {

Vector<String> List(std::initializer_list<const char *> items) {
	Vector<String> r;
	for(const char *s : items)
		r.Add(s);
	return r;
}

WString W(const char *s) { return WString(s); }

} // namespace

TEST(TextHelpers, MultiReplaceTakesTheLongestMatchInOnePass) {
	// find[i] belongs to replace[i]. At each position the longest find text wins and list order
	// only settles ties. In "<<<" the pair at 0 beats the single "<", and the third character is
	// left for "<", giving "&laquo;&lt;".
	struct { const char *text; std::initializer_list<const char *> find, replace; const char *result; } cases[] = {
		{"abc", {"a", "ab"}, {"1", "2"}, "2c"},
		{"abc", {"ab", "a"}, {"2", "1"}, "2c"},
		{"abab", {"ab", "ab"}, {"1", "2"}, "11"},      // the earlier of equal lengths
		{"aaa", {"aa"}, {"x"}, "xa"},
		{"ab", {"a", "b"}, {"b", "a"}, "ba"},          // replacements are not scanned again
		{"abc", {"", "b"}, {"!", "B"}, "aBc"},         // an empty find text never matches
		{"", {"a"}, {"b"}, ""},
		{"xyz", {}, {}, "xyz"},
		{"a.b.c", {"."}, {""}, "abc"},
		{"<<<", {"<", "<<"}, {"&lt;", "&laquo;"}, "&laquo;&lt;"},
		{"abc", {"abcd"}, {"x"}, "abc"},              // a find text past the end
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		Vector<String> find = List(c.find), replace = List(c.replace);
		EXPECT_EQ(MultiReplace(String(c.text), find, replace), c.result);
		// The same rows go through the wide overload, so both versions have to keep the same
		// rules.
		Vector<WString> wfind, wreplace;
		for(const String& s : find)
			wfind.Add(s.ToWString());
		for(const String& s : replace)
			wreplace.Add(s.ToWString());
		EXPECT_TRUE(MultiReplace(W(c.text), wfind, wreplace).IsEqual(W(c.result)));
	}
}

TEST(TextHelpers, MultiReplaceWithAMapUsesItsOrder) {
	HashMap<String, String> map;
	map.Add("a", "1");
	map.Add("ab", "2");
	map.Add("c", "\xE2\x82\xAC");
	// "ab" wins over the earlier key "a" because it is longer, then come c, a and c. The literal
	// is split before "1" so that the digit does not join the hex escape.
	EXPECT_EQ(MultiReplace(String("abcac"), map), "2\xE2\x82\xAC" "1\xE2\x82\xAC");
	HashMap<WString, WString> wmap;
	wmap.Add(W("\xC3\xA9"), W("e"));
	wmap.Add(W("\xC3\xA9\xC3\xA9"), W("E"));
	EXPECT_TRUE(MultiReplace(W("\xC3\xA9\xC3\xA9\xC3\xA9"), wmap).IsEqual(W("Ee")));
	// A removed entry replaces nothing any more.
	map.Unlink(map.Find("ab"));
	// With "ab" gone, "a" matches at 0 and the b stays as text.
	EXPECT_EQ(MultiReplace(String("abcac"), map), "1b\xE2\x82\xAC" "1\xE2\x82\xAC");
	wmap.Unlink(wmap.Find(W("\xC3\xA9")));
	// The first two characters still match the double key; the third has no key left and is
	// copied.
	EXPECT_TRUE(MultiReplace(W("\xC3\xA9\xC3\xA9\xC3\xA9"), wmap).IsEqual(W("E\xC3\xA9")));
	EXPECT_EQ(MultiReplace(String("x"), HashMap<String, String>()), "x");
}

TEST(TextHelpers, NormalizeSpacesCollapsesControlsAndBlanks) {
	// Each run of bytes from 1 to 32 becomes one blank, and runs at either end vanish. 7F is not
	// among them and stays.
	struct { const char *text, *result; } cases[] = {
		{"", ""},
		{"   ", ""},
		{"a", "a"},
		{"  a \t\n b  ", "a b"},
		{"\x01" "a\x1F" "b\x20", "a b"},
		{"a  b   c", "a b c"},
		{"\xA0" "a\xA0", "\xA0" "a\xA0"},   // bytes above 127 are text
		{"a\x7F" "b", "a\x7F" "b"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(NormalizeSpaces(c.text), c.result);
		EXPECT_EQ(NormalizeSpaces(c.text, c.text + strlen(c.text)), c.result);
	}
	const char *s = "  x  y  ";
	// The range is "  x ": the blank after x is now at the end and is dropped, and y is not seen.
	EXPECT_EQ(NormalizeSpaces(s, s + 4), "x");
	// Here the end pointer bounds the text, not a NUL, so the two NULs collapse into one blank
	// like other controls.
	String nul("a\0\0b", 4);
	EXPECT_EQ(NormalizeSpaces(nul.Begin(), nul.End()), "a b") << "a NUL inside a range is a control";
}

TEST(TextHelpers, ShortenLongTokensAbbreviatesOnlyOverlongTokens) {
	auto run = [](char c, int n) { return std::string(n, c); };
	// Changing letters make a head or tail cut at the wrong offset visible, which one repeated
	// letter would hide.
	auto head = [&](int n) {
		std::string t;
		for(int i = 0; i < n; i++)
			t += char('a' + i % 26);
		return t;
	};
	// 200 bytes is the longest token left whole and 201 the shortest one abbreviated.
	std::string t200 = head(200), t201 = head(201), t5000 = head(5000);
	EXPECT_EQ(ShortenLongTokens(t200.c_str()), t200.c_str());
	// The first 20 bytes, the mark with the full length, and the last 20, which start at 201 - 20
	// = 181. Together that is 59 bytes.
	std::string abbreviated = t201.substr(0, 20) + "....[201 bytes]...." + t201.substr(181);
	EXPECT_EQ(abbreviated.size(), 20u + 4 + 1 + 3 + 7 + 4 + 20);
	EXPECT_EQ(ShortenLongTokens(t201.c_str()), abbreviated.c_str());

	// Every separator ends a token and is copied as it is.
	const char separators[] = "\t\n\v\f\r \"'(),.<>[]{}";
	for(const char *p = separators; *p; p++) {
		SCOPED_TRACE((int)*p);
		// The doubled separator shows that runs are not collapsed, and the second long token that
		// the length count starts again after a separator.
		std::string text = t5000 + *p + *p + "short" + *p + t201;
		std::string expected = t5000.substr(0, 20) + "....[5000 bytes]...." + t5000.substr(4980) + *p + *p +
		                       "short" + *p + abbreviated;
		EXPECT_EQ(ShortenLongTokens(text.c_str()), expected.c_str());
	}
	// Other punctuation and bytes above 127 belong to tokens.
	std::string mixed = run('-', 150) + run(':', 50) + "\xC3\xA9";
	// The length counts bytes, not characters: 150 + 50 + 2 = 202, as the accented letter takes
	// two.
	EXPECT_EQ(ShortenLongTokens(mixed.c_str()), (mixed.substr(0, 20) + "....[202 bytes]...." + mixed.substr(182)).c_str());
	EXPECT_EQ(ShortenLongTokens(""), "");
	EXPECT_EQ(ShortenLongTokens(" (a) "), " (a) ");
}

TEST(TextHelpers, CompareBytesNoCaseUsesLatin1UpperCase) {
	// A count of zero or less compares nothing and gives 0. "[" and "{" are 32 apart just like a
	// letter and its capital, but have no case and must differ.
	struct { const char *a, *b; int count, sign; } cases[] = {
		{"abc", "ABC", 3, 0},
		{"abc", "ABD", 3, -1},
		{"abd", "ABC", 3, 1},
		{"abX", "ABy", 2, 0},
		{"x", "y", 0, 0},
		{"x", "y", -5, 0},
		{"\xE9", "\xC9", 1, 0},   // e acute, E acute
		{"\xFE", "\xDE", 1, 0},   // thorn
		{"\xD7", "\xF7", 1, -1},  // the multiplication and division signs have no case
		{"a\0b", "A\0c", 3, -1},  // a NUL does not stop the count
		{"[", "{", 1, -1},
	};
	for(auto c : cases) {
		SCOPED_TRACE(std::string(c.a) + " / " + c.b);
		int r = CompareBytesNoCase(c.a, c.b, c.count);
		EXPECT_EQ((r > 0) - (r < 0), c.sign);
	}
	// The value is the difference of the two upper-cased characters, here -2, and not merely a
	// sign.
	EXPECT_EQ(CompareBytesNoCase("a", "c", 1), 'A' - 'C');
	// y with diaeresis upper-cases to U+0178, above every byte.
	EXPECT_EQ(CompareBytesNoCase("\xFF", "\x9F", 1), 0x178 - 0x9F);
}

// Ranges that end on the last byte before a page that may not be read: every length up to
// three blocks, the byte at every place, before the range and nowhere.
TEST(TextHelpers, FindByteFindsTheFirstAndReadsNothingOutsideTheRange) {
	const int PAGE = 4096;
	char *pages = (char *)VirtualAlloc(nullptr, 2 * PAGE, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
	ASSERT_NE(pages, nullptr);
	DWORD old;
	// Protection works on whole pages, so a read at or past end faults at once instead of passing
	// unnoticed.
	ASSERT_TRUE(VirtualProtect(pages + PAGE, PAGE, PAGE_NOACCESS, &old));
	char *end = pages + PAGE;
	for(int n = 0; n <= 48; n++) {
		char *begin = end - n;
		memset(pages, 'x', PAGE);
		EXPECT_EQ(FindByte(begin, end, 'h'), nullptr) << n;
		// A search that starts by loading a whole block around begin would see this byte and has
		// to discard it. For n = 0 the range is empty and the answer stays null.
		begin[-1] = 'h'; // before the range
		EXPECT_EQ(FindByte(begin, end, 'h'), nullptr) << n;
		for(int at = 0; at < n; at++) {
			memset(begin, 'x', n);
			begin[at] = 'h';
			// A second match five bytes on, often within the same block, must not win over the
			// first.
			if(at + 5 < n)
				begin[at + 5] = 'h';
			EXPECT_EQ(FindByte(begin, end, 'h'), begin + at) << n << " " << at;
		}
	}
	memset(pages, 0, PAGE);
	// Stored in a signed char this byte is negative, while the search gets the int 0xE9; the two
	// must still compare equal as unsigned bytes.
	pages[PAGE - 1] = (char)0xE9; // a byte above 127 and the zero byte
	EXPECT_EQ(FindByte(pages, end, 0xE9), pages + PAGE - 1);
	EXPECT_EQ(FindByte(pages + 3, end, 0), pages + 3);
	VirtualFree(pages, 0, MEM_RELEASE);
}

TEST(TextHelpers, ListItemsAreSeparatedBySemicolons) {
	// Each semicolon separates two items, so an empty list still holds one empty item and "a;" has
	// an empty second one. Items are compared whole and with case: "a" is not found in "ab", and
	// "A" does not match "a".
	struct { const char *word, *list; int position; } cases[] = {
		{"b", "a;b;c", 1},
		{"x", "a;b;c", -1},
		{"", "a;;b", 1},
		{"", "", 0},
		{"", "a", -1},
		{"", "a;", 1},
		{"a", "", -1},
		{"a", "a", 0},
		{"c", "a;b;c", 2},
		{"ab", "a;ab", 1},
		{"a", "ab;a", 1},
		{"A", "a;b", -1},
	};
	for(auto c : cases) {
		SCOPED_TRACE(std::string(c.word) + " in " + c.list);
		EXPECT_EQ(FindListItem(c.word, c.list), c.position);
		EXPECT_EQ(HasListItem(c.word, c.list), c.position >= 0);
	}
	EXPECT_EQ(UnderscoreForUnknown(31), '_');
	EXPECT_EQ(UnderscoreForUnknown('a'), 'a');
	EXPECT_EQ(UnderscoreForUnknown(0x20AC), 0x20AC);
}

TEST(TextHelpers, PrintableFormHasFourCharactersPerThreeBytes) {
	// Three bytes are split into four groups of six bits, highest first, and each is added to '!'.
	// For 61 62 63 the groups are 24, 22, 9 and 35, giving "97*D". Missing bytes count as zero
	// bits, and the length before the colon tells how many to keep.
	struct { const char *bytes, *printable; } cases[] = {
		{"", "0:"},
		{"61", "1:91!!"},
		{"61 62", "2:97)!"},
		{"61 62 63", "3:97*D"},
		{"00 FF 80 7F", "4:!0_!@Q!!"},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.printable);
		EXPECT_EQ(EncodePrintable(Bytes(c.bytes)), c.printable);
		EXPECT_EQ(Hex(DecodePrintable(c.printable)), Hex(Bytes(c.bytes)));
	}
	std::mt19937 random(7);
	for(int n = 0; n < 40; n++) {
		String s;
		for(int i = 0; i < n; i++)
			s.Cat((int)(random() & 255));
		String p = EncodePrintable(s);
		// Six bits added to '!' (33) reach at most 33 + 63 = 96, the backquote.
		for(const char *q = strchr(p, ':') + 1; *q; q++)
			ASSERT_TRUE(*q >= '!' && *q <= '`') << p.Begin();
		// The number of groups is rounded up: 4 bytes give 4 * (6 / 3) = 8 characters after the
		// colon.
		EXPECT_EQ(p.GetLength() - (int)(strchr(p, ':') - p.Begin()) - 1, 4 * ((n + 2) / 3));
		EXPECT_EQ(DecodePrintable(p), s) << n;
	}
	// The length alone decides where the data ends, so further text is ignored.
	EXPECT_EQ(DecodePrintable("1:91!!trailing"), "a");
}

TEST(TextHelpers, DecodePrintableGivesMalformedTextBack) {
	// A failed decode returns its input unchanged, so callers cannot tell it from a text that
	// decodes to itself. The length must start with a digit, where strtol would also take a sign
	// or a blank, and must fit an int. "5:xyz" would need eight characters.
	const char *cases[] = {
		"5:xyz",        // too short
		"3:97*",
		"abc",          // no length
		"-1:",
		"+1:91!!",
		" 1:91!!",
		"3x97*D",       // no colon
		"1:9~!!",       // '~' is no character of the form
		"1:9 !!",
		"99999999999:!!!!",
		"",
	};
	for(const char *c : cases)
		EXPECT_EQ(DecodePrintable(c), c) << c;
}

TEST(TextHelpers, XorScrambleTwiceGivesTheTextBack) {
	// 768 bytes: each byte value occurs at three different positions.
	String all;
	for(int r = 0; r < 3; r++)
		for(int i = 0; i < 256; i++)
			all.Cat(i);
	String scrambled = XorScramble(all.Begin(), all.End());
	ASSERT_EQ(scrambled.GetLength(), all.GetLength());
	EXPECT_EQ(XorScramble(scrambled.Begin(), scrambled.End()), all);
	// The key is never zero, so no byte passes unchanged.
	for(int i = 0; i < all.GetLength(); i++)
		ASSERT_NE(scrambled[i], all[i]) << i;
	// The same key for every text: it depends only on the position.
	String zeros(String("\0\0\0\0\0\0\0\0", 8));
	// XOR with zero gives the other operand, so scrambling zero bytes yields the key itself.
	String key = XorScramble(zeros.Begin(), zeros.End());
	// Starting from String() makes each + append a character; two bare chars would be added as
	// ints.
	EXPECT_EQ(Hex(XorScramble("AB")), Hex(String() + char('A' ^ key[0]) + char('B' ^ key[1])));
	EXPECT_EQ(XorScramble(""), "");
	EXPECT_EQ(XorScramble(XorScramble("password")), "password");
}

namespace {

struct SignCall {
	String data, certificate, key;
	int calls = 0;
} sSignCall;

// A plain function has nowhere of its own to keep what it saw, so it leaves copies in sSignCall.
// Data is taken by length, as it may contain a NUL.
String RecordingSigner(const void *data, int length, const String& certificate, const String& key) {
	sSignCall.data = String((const char *)data, length);
	sSignCall.certificate = certificate;
	sSignCall.key = key;
	sSignCall.calls++;
	return "signature";
}

} // namespace

TEST(TextHelpers, SignDataCallsTheInstalledSigner) {
	// Has to come before SetSignDataHook; without a signer the result is empty.
	EXPECT_EQ(SignData("data", "cert", "key"), "") << "nothing signs before the hook is installed";
	SetSignDataHook(RecordingSigner);
	EXPECT_EQ(SignData(String("d\0ta", 4), "cert", "key"), "signature");
	EXPECT_EQ(sSignCall.data, String("d\0ta", 4));
	EXPECT_EQ(sSignCall.certificate, "cert");
	EXPECT_EQ(sSignCall.key, "key");
	// This overload takes pointer and length, and only the first of the two bytes reaches the
	// signer.
	EXPECT_EQ(SignData("xy", 1, "c", "k"), "signature");
	EXPECT_EQ(sSignCall.data, "x");
	EXPECT_EQ(sSignCall.calls, 2);
	// The hook outlives the test, so it is taken out again for whatever runs next.
	SetSignDataHook(nullptr);
	EXPECT_EQ(SignData("data", "cert", "key"), "");
}

TEST(TextHelpers, GeometryPacksEachIntInItsCompactForm) {
	// Values from -32767 to 32767 take two little-endian bytes. The pattern 00 80 announces a full
	// four-byte int, so -32768, which has that very pattern, needs the long form itself. 100000 is
	// 0x186A0 and becomes 00 80 A0 86 01 00.
	struct { Rect r; const char *bytes; } cases[] = {
		{Rect(1, -2, 0, 3), "01 00 FE FF 00 00 03 00"},
		{Rect(32767, -32767, -32768, 100000), "FF 7F 01 80 00 80 00 80 FF FF 00 80 A0 86 01 00"},
		{Rect(INT_MIN, INT_MAX, 0, 0), "00 80 00 00 00 80 00 80 FF FF FF 7F 00 00 00 00"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.bytes);
		StringStream out;
		Rect r = c.r;
		Pack16(out, r);
		String stored = out.GetResult();
		EXPECT_EQ(Hex(stored), c.bytes);
		StringStream in(stored);
		// Pack16 both writes and reads, and the stream's direction decides which, so this has to
		// come before the call.
		in.SetLoading();
		// Start values that occur in no row, so a field that is not read shows as a difference.
		Rect back(9, 9, 9, 9);
		Pack16(in, back);
		EXPECT_TRUE(back == c.r);
		EXPECT_FALSE(in.IsError());
	}
	StringStream out;
	Point p(5, -1);
	Size sz(-40000, 7);
	Pack16(out, p);
	Pack16(out, sz);
	String stored = out.GetResult();
	// 5 and -1 are short; -40000 is 0xFFFF63C0 and takes the marker and four bytes; 7 is short
	// again. Nothing marks where the Point ends and the Size begins, so they must be read in the
	// order written.
	EXPECT_EQ(Hex(stored), "05 00 FF FF 00 80 C0 63 FF FF 07 00");
	StringStream in(stored);
	in.SetLoading();
	Point p2;
	Size sz2;
	Pack16(in, p2);
	Pack16(in, sz2);
	EXPECT_TRUE(p2 == p);
	EXPECT_TRUE(sz2 == sz);
}
