// Tests of the collations: the default and Czech orders as ascending tables, the digit runs
// and tie-breaks, a consistent order over random texts, the index letters, and the order of
// plain words against Windows' CompareStringW.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <windows.h>

using namespace Qel;

namespace {

typedef int (*CollateFn)(const wchar *, int, const wchar *, int, int);

int Collate(CollateFn f, const WString& a, const WString& b) {
	int r = f(a.Begin(), a.GetLength(), b.Begin(), b.GetLength(), 0);
	return r < 0 ? -1 : r > 0;
}

WString W(const char *utf8) { return Utf8ToWString(utf8); }

// Each text orders strictly before every later one, in both argument orders.
void ExpectAscending(CollateFn f, const std::vector<const char *>& texts) {
	for(size_t i = 0; i < texts.size(); i++)
		for(size_t j = i + 1; j < texts.size(); j++) {
			EXPECT_EQ(Collate(f, W(texts[i]), W(texts[j])), -1) << texts[i] << " < " << texts[j];
			EXPECT_EQ(Collate(f, W(texts[j]), W(texts[i])), 1) << texts[j] << " > " << texts[i];
		}
}

TEST(Collation, DefaultOrder) {
	ExpectAscending(DefaultLanguageCompare, {
		"", " a", "#", "-a", "1", "01", "2", "10", "A", "a", "\xc3\x81", "\xc3\xa1", // Á á
		"a9", "a10", "a010", "Abc", "abc", "abd", "c", "\xc4\x8d", "cz", "d",        // č
		"e", "\xc3\xa9", "f", "x", "z", "\xc3\x9f",                                 // é ß
		"\xd0\xb0", "\xd0\xb0\xd0\xb1", "\xd0\xb1", "\xd1\x8f",                     // а аб б я
	});
	EXPECT_EQ(Collate(DefaultLanguageCompare, W("abc"), W("abc")), 0);
	EXPECT_EQ(Collate(DefaultLanguageCompare, W("a 1"), W("a 1")), 0);
}

TEST(Collation, CzechOrder) {
	ExpectAscending(CzechLanguageCompare, {
		"a", "\xc3\xa1", "b", "c", "cz", "\xc4\x8d", "d", "h", "hz", "Ch", "ch", "i",
		"r", "\xc5\x99", "s", "\xc5\xa1", "z", "\xc5\xbe",                         // ř š ž
	});
	EXPECT_EQ(Collate(CzechLanguageCompare, W("CH"), W("ch")), -1);
	EXPECT_EQ(Collate(CzechLanguageCompare, W("e"), W("\xc3\xa9")), -1); // é only breaks ties
	EXPECT_EQ(Collate(CzechLanguageCompare, W("\xc3\xa9" "a"), W("eb")), -1);
	EXPECT_EQ(Collate(CzechLanguageCompare, W("\xc4\x8d" "a"), W("cb")), 1); // č is a letter of its own
}

// Texts that differ only in leading zeros and what follows them: the walk decides before
// the lengths, so no three texts can order in a circle.
TEST(Collation, OrderIsConsistent) {
	const char *cycle[] = {"a1xz", "a0001", "a01xy"};
	for(CollateFn f : {DefaultLanguageCompare, CzechLanguageCompare}) {
		int ab = Collate(f, W(cycle[0]), W(cycle[1]));
		int bc = Collate(f, W(cycle[1]), W(cycle[2]));
		int ca = Collate(f, W(cycle[2]), W(cycle[0]));
		EXPECT_FALSE(ab == bc && bc == ca && ab != 0);
		EXPECT_EQ(Collate(f, W("a0001"), W("a01xy")), -1);
	}
	const wchar alphabet[] = {'a', 'A', 0xE1, 'c', 'C', 'h', 0x10D, '0', '1', '9', ' ', '-', 'z', 0x431};
	std::mt19937 random(11);
	std::vector<WString> texts;
	for(int i = 0; i < 400; i++) {
		WStringBuffer b;
		for(int n = random() % 6; n > 0; n--)
			b.Cat(alphabet[random() % (sizeof(alphabet) / sizeof(alphabet[0]))]);
		texts.push_back(WString(b));
	}
	for(CollateFn f : {DefaultLanguageCompare, CzechLanguageCompare}) {
		std::vector<WString> t = texts;
		std::stable_sort(t.begin(), t.end(), [&](const WString& a, const WString& b) { return Collate(f, a, b) < 0; });
		for(size_t i = 0; i < t.size(); i++)
			for(size_t j = i; j < t.size(); j++) {
				ASSERT_LE(Collate(f, t[i], t[j]), 0) << t[i].ToString() << " / " << t[j].ToString();
				ASSERT_EQ(Collate(f, t[i], t[j]), -Collate(f, t[j], t[i]));
			}
	}
}

TEST(Collation, IndexLetters) {
	struct { const char *text; const char *def; const char *czech; } cases[] = {
		{"apple", "a", "A"}, {"\xc3\xa1" "bel", "\xc3\xa1", "A"}, {"\xc3\x81" "bel", "\xc3\x81", "A"},
		{"\xc4\x8d" "aj", "\xc4\x8d", "\xc4\x8c"}, {"chata", "c", "Ch"}, {"CHATA", "C", "Ch"},
		{"cesta", "c", "C"}, {"1st", "", ""}, {"", "", ""}, {" x", "", ""},
		{"\xc5\x99" "eka", "\xc5\x99", "\xc5\x98"}, {"\xd0\xb1", "\xd0\xb1", "\xd0\x91"},
		{"\xe1\xb8\x80", "\xe1\xb8\x80", ""}, // a letter above U+07FF (U+1E00) has no Czech one
	};
	for(auto& c : cases) {
		WString text = W(c.text);
		EXPECT_EQ(DefaultIndexLetter(text.Begin()), W(c.def)) << c.text;
		EXPECT_EQ(CzechIndexLetter(text.Begin()), W(c.czech)) << c.text;
	}
	EXPECT_EQ(DefaultIndexLetter(nullptr), WString());
	EXPECT_TRUE(GetLanguageInfo(LANG_CS_CZ).compare == CzechLanguageCompare);
	EXPECT_TRUE(GetLanguageInfo(LANG_CS_CZ).indexLetter == CzechIndexLetter);
	EXPECT_TRUE(GetLanguageInfo(LANG_EN_US).compare == DefaultLanguageCompare);
}

// Lower-case words of letters only, where Windows and the default collation agree: letters
// by their plain form, accents breaking ties (Windows puts lower case first, we upper).
TEST(Collation, PlainWordsOrderAsCompareStringW) {
	const char *words[] = {
		"apfel", "\xc3\xa4pfel", "apfels", "zebra", "\xc3\xa9t\xc3\xa9", "ete", "etre", "ball",
		"b\xc3\xa4lle", "balle", "mouse", "moose", "m\xc3\xbcsli", "muesli", "zz", "z",
		"\xd0\xba\xd0\xbe\xd1\x82", "\xd0\xba\xd0\xb8\xd1\x82", "\xd0\xb0\xd0\xb1\xd0\xb2",
		"\xd0\xb1\xd0\xb0", "\xd1\x8f\xd0\xb1\xd0\xbb\xd0\xbe\xd0\xba\xd0\xbe"
	};
	std::vector<WString> ours, theirs;
	for(const char *w : words)
		ours.push_back(W(w));
	theirs = ours;
	std::stable_sort(ours.begin(), ours.end(), [](const WString& a, const WString& b) {
		return DefaultLanguageCompare(a.Begin(), a.GetLength(), b.Begin(), b.GetLength(), 0) < 0;
	});
	std::stable_sort(theirs.begin(), theirs.end(), [](const WString& a, const WString& b) {
		return CompareStringW(0x0409, 0, a.Begin(), a.GetLength(), b.Begin(), b.GetLength()) == CSTR_LESS_THAN;
	});
	for(size_t i = 0; i < ours.size(); i++)
		EXPECT_EQ(ours[i].ToString(), theirs[i].ToString()) << i;
}

} // namespace
