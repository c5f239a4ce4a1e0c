// Tests of the Unicode tables: counts of the hashed data, case mapping against the 9.0 data,
// the flat tables at their edge, decomposition and composition, display width.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

using namespace Qel;

TEST(Unicode, HashedDataHoldsTheCountsOfTheCharacterDatabase) {
	const UnicodeData& d = GetUnicodeData();
	EXPECT_EQ(d.canonicalCount, 1027);
	// The keys hold canonical and compatibility entries together, 1027 + 2207 = 3234 in all.
	EXPECT_EQ(d.decompositionKeys.GetCount() - d.canonicalCount, 2207);
	// One sequence for each key; the two lists must stay the same length.
	EXPECT_EQ(d.decompositionSequences.GetCount(), d.decompositionKeys.GetCount());
	EXPECT_EQ(d.caseLower.GetCount(), 844);
	EXPECT_EQ(d.caseUpper.GetCount(), 844);
	EXPECT_EQ(d.rightToLeft.GetCount(), 1326);
	EXPECT_EQ(d.letters.GetCount(), 17680);
	EXPECT_EQ(d.furtherLower.GetCount(), 709);
	EXPECT_EQ(d.furtherUpper.GetCount(), 469);
	EXPECT_EQ(d.marks.GetCount(), 1985);
	// Trimmed to their exact size: one block for the count (which the heap may round up).
	for(const HashIndex<int> *list : {&d.decompositionKeys, &d.caseLower, &d.caseUpper,
	                                  &d.rightToLeft, &d.letters, &d.marks}) {
		// A new vector reserving the same count gets the same rounding from the heap, so its
		// capacity is the one to compare with, not the count.
		Vector<int> exact;
		exact.Reserve(list->GetCount());
		EXPECT_EQ(list->GetKeys().GetAlloc(), exact.GetAlloc());
	}
}

// Simple case mappings of Unicode 9.0.0 (UnicodeData.txt fields 12 and 13).
TEST(Unicode, CaseMappingAcrossScripts) {
	struct Case { int c, upper, lower; };
	// Upper and lower are not inverses, so each row gives both. U+0130 goes down to i, but i goes
	// up to I. U+1E9E goes down to U+00DF, which stays as it is when upper-cased. U+01C5 is title
	// case and changes both ways. Code points without a mapping, and -1, which is no code point,
	// come back unchanged.
	static const Case cases[] = {
		{0x0061, 0x0041, 0x0061}, {0x00E9, 0x00C9, 0x00E9}, {0x00FF, 0x0178, 0x00FF},
		{0x00B5, 0x039C, 0x00B5}, {0x0131, 0x0049, 0x0131}, {0x0130, 0x0130, 0x0069},
		{0x01C5, 0x01C4, 0x01C6}, {0x03C2, 0x03A3, 0x03C2}, {0x03B1, 0x0391, 0x03B1},
		{0x037F, 0x037F, 0x03F3}, {0x03F3, 0x037F, 0x03F3}, {0x0422, 0x0422, 0x0442},
		{0x0430, 0x0410, 0x0430}, {0x0526, 0x0526, 0x0527}, {0x0561, 0x0531, 0x0561},
		{0x0250, 0x2C6F, 0x0250}, {0x0265, 0xA78D, 0x0265}, // lower below U+0800, upper above
		{0x07FF, 0x07FF, 0x07FF}, {0x0800, 0x0800, 0x0800},
		{0x10C7, 0x10C7, 0x2D27}, {0x2D27, 0x10C7, 0x2D27}, {0x2D00, 0x10A0, 0x2D00},
		{0x10D0, 0x10D0, 0x10D0}, // Mkhedruli had no upper case in 9.0
		{0x13A0, 0x13A0, 0xAB70}, {0xAB70, 0x13A0, 0xAB70}, {0x13F8, 0x13F0, 0x13F8},
		{0x1C80, 0x0412, 0x1C80}, {0x1C84, 0x0422, 0x1C84}, {0x1C88, 0xA64A, 0x1C88},
		{0x1D79, 0xA77D, 0x1D79}, {0x1E00, 0x1E00, 0x1E01}, {0x1E60, 0x1E60, 0x1E61},
		{0x1E61, 0x1E60, 0x1E61}, {0x1E9B, 0x1E60, 0x1E9B}, {0x1E9E, 0x1E9E, 0x00DF},
		{0x00DF, 0x00DF, 0x00DF}, {0x1F80, 0x1F88, 0x1F80}, {0x1F88, 0x1F88, 0x1F80},
		{0x1FB3, 0x1FBC, 0x1FB3}, {0x2126, 0x2126, 0x03C9}, {0x212A, 0x212A, 0x006B},
		{0x212B, 0x212B, 0x00E5}, {0x2170, 0x2160, 0x2170}, {0x24D0, 0x24B6, 0x24D0},
		{0x2C00, 0x2C00, 0x2C30}, {0xA640, 0xA640, 0xA641}, {0xA64A, 0xA64A, 0xA64B},
		{0xA64B, 0xA64A, 0xA64B}, {0xFF41, 0xFF21, 0xFF41}, {0x4E00, 0x4E00, 0x4E00},
		{0x10428, 0x10400, 0x10428}, {0x104D8, 0x104B0, 0x104D8}, {0x10CC0, 0x10C80, 0x10CC0},
		{0x118C0, 0x118A0, 0x118C0}, {0x1E922, 0x1E900, 0x1E922}, {0x1D400, 0x1D400, 0x1D400},
		{0x10FFFF, 0x10FFFF, 0x10FFFF}, {-1, -1, -1},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "U+" << t.c);
		EXPECT_EQ(ToUpperChar(t.c), t.upper);
		EXPECT_EQ(ToLowerChar(t.c), t.lower);
		// The Char functions take the whole range, with the flat tables below U+0800. The Rune
		// functions are compared only from there on, where both must give the same answer.
		if(t.c >= 0x800) {
			EXPECT_EQ(ToUpperRune(t.c), t.upper);
			EXPECT_EQ(ToLowerRune(t.c), t.lower);
		}
	}
}

TEST(Unicode, FlatTablesAtTheirEdge) {
	// U+07FA is a letter (Lm) answered by the flat bits; the rune test is false below U+0800.
	EXPECT_EQ(UnicodeInfoTable[0x7FA], UNICODE_LETTER);
	EXPECT_FALSE(IsLetterRune(0x7FA));
	EXPECT_TRUE(IsLetterChar(0x7FA));
	EXPECT_EQ(UnicodeInfoTable[0x7FF], 0);
	EXPECT_FALSE(IsLetterChar(0x7FF));
	EXPECT_TRUE(IsLetterRune(0x800));
	EXPECT_TRUE(IsLetterChar(0x800));
	// U+07FF is the last flat entry. A blank is the answer for a character without an ASCII
	// approximation, here and on the far side of the edge.
	EXPECT_EQ(UnicodeAsciiTable[0x7FF], ' ');
	EXPECT_EQ(ToAsciiChar(0x800), ' ');

	EXPECT_EQ(UnicodeInfoTable['a'], UNICODE_LOWER | UNICODE_LETTER);
	EXPECT_EQ(UnicodeInfoTable['Q'], UNICODE_UPPER | UNICODE_LETTER);
	EXPECT_EQ(UnicodeInfoTable[0x01C5], UNICODE_LETTER); // title case: neither bit
	// Hebrew has no case, so only the letter bit is set.
	EXPECT_EQ(UnicodeInfoTable[0x05D0], UNICODE_LETTER);
	EXPECT_EQ(UnicodeInfoTable['5'], 0);
	EXPECT_EQ(UnicodeInfoTable[0x0300], 0);
}

TEST(Unicode, FlatAsciiApproximation) {
	struct Case { int c; char ascii, upper, lower; };
	// The approximation is the first code point of the decomposition if that is ASCII, and a blank
	// otherwise. U+00E9 begins with e and U+01C4 with D; U+0149 begins with U+02BC and so gives a
	// blank. The upper and lower tables change the case of that ASCII letter, not of the source
	// character.
	static const Case cases[] = {
		{'a', 'a', 'A', 'a'}, {'Z', 'Z', 'Z', 'z'}, {'5', '5', '5', '5'}, {0x7F, 0x7F, 0x7F, 0x7F},
		{0x80, ' ', ' ', ' '}, {0xA0, ' ', ' ', ' '}, {0xAA, 'a', 'A', 'a'}, {0xB2, '2', '2', '2'},
		{0xC6, ' ', ' ', ' '}, {0xC9, 'E', 'E', 'e'}, {0xD8, ' ', ' ', ' '}, {0xDF, ' ', ' ', ' '},
		{0xE9, 'e', 'E', 'e'}, {0x01C4, 'D', 'D', 'd'}, {0x0149, ' ', ' ', ' '},
		{0x01D5, ' ', ' ', ' '}, // U+00DC U+0304: the mapping is not applied twice
		{0x0386, ' ', ' ', ' '}, {0x0622, ' ', ' ', ' '}, {0x0419, ' ', ' ', ' '},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "U+" << t.c);
		EXPECT_EQ(UnicodeAsciiTable[t.c], (byte)t.ascii);
		EXPECT_EQ(UnicodeAsciiUpperTable[t.c], (byte)t.upper);
		EXPECT_EQ(UnicodeAsciiLowerTable[t.c], (byte)t.lower);
	}
}

TEST(Unicode, AsciiApproximationAboveTheFlatRange) {
	struct Case { int c; char ascii; };
	// Again only the first code point counts: the ligature U+FB01 gives f, and U+2474, a one in
	// parentheses, gives '('. U+1E08 begins with U+00C7, which is not reduced a second time, so it
	// gives a blank. Hangul, ideographs and surrogates give blanks too.
	static const Case cases[] = {
		{0x212A, 'K'}, {0xFF21, 'A'}, {0x2460, '1'}, {0xFB01, 'f'}, {0x1E08, ' '}, {0x4E2D, ' '},
		{0xAC01, ' '}, {0x1D400, 'A'}, {0x1F130, 'A'}, {0x3300, ' '}, {0x2474, '('}, {0xD800, ' '},
		{0x1E9B, ' '}, {0x10FFFF, ' '},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "U+" << t.c);
		EXPECT_EQ(ToAsciiRune(t.c), t.ascii);
		EXPECT_EQ(ToAsciiChar(t.c), t.ascii);
	}
}

TEST(Unicode, LettersMarksAndRightToLeft) {
	struct Case { int c; bool letter, mark, rtl; };
	// The large ranges are known only by their first and last code point. U+4E00 and U+9FD5 are
	// letters, U+4E01 between them is not, and Hangul, Tangut and the extension ideographs behave
	// alike. A false from IsLetterRune therefore does not prove that a code point inside such a
	// range is no letter. A negative value fails all three tests.
	static const Case cases[] = {
		{0x0041, false, false, false}, // below U+0800 the rune test says no letter
		{0x0300, false, false, false}, {0x036F, false, false, false}, // marks listed from U+0370
		{0x0483, false, true, false},  {0x05D0, false, false, true},
		{0x0627, false, false, false}, // Arabic letters are class AL, not R
		{0x0800, true, false, true},   {0x0816, false, true, false},  {0x2160, false, false, false},
		{0x4E00, true, false, false},  {0x4E01, false, false, false}, {0x9FD5, true, false, false},
		{0x9FD6, false, false, false}, {0x3400, true, false, false},  {0x4DB5, true, false, false},
		{0xAC00, true, false, false},  {0xAC01, false, false, false}, {0xD7A3, true, false, false},
		{0x17000, true, false, false}, {0x17001, false, false, false}, {0x187EC, true, false, false},
		{0x20000, true, false, false}, {0x2A6D6, true, false, false}, {0x10800, true, false, true},
		{0x1E000, false, true, false}, {0x1E900, true, false, true},  {0x1D400, true, false, false},
		{0x1F600, false, false, false}, {0xE000, false, false, false}, {-5, false, false, false},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "U+" << t.c);
		EXPECT_EQ(IsLetterRune(t.c), t.letter);
		EXPECT_EQ(IsMarkRune(t.c), t.mark);
		EXPECT_EQ(IsRightToLeftRune(t.c), t.rtl);
	}
}

TEST(Unicode, LowerAndUpperTests) {
	struct Case { int c; bool lower, upper; };
	// Having a case mapping is not the whole test. U+1D41A, a mathematical small a, has none and
	// still counts as lower. U+01C5 maps in both directions and passes both tests, while U+00DF
	// passes neither.
	static const Case cases[] = {
		{'a', true, false},     {'A', false, true},      {0x00DF, false, false}, {0x01C5, true, true},
		{0x0131, true, false},  {0x0130, false, true},   {0x1D00, true, false},  {0x24D0, true, false},
		{0x24B6, false, true},  {0x2160, false, true},   {0x1D41A, true, false}, {0x1D400, false, true},
		{0x2126, false, true},  {0x212A, false, true},   {0x1E9E, false, true},  {0x10428, true, false},
		{0x10400, false, true}, {0x4E00, false, false},  {0x10D0, false, false}, {0xAB70, true, false},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << std::hex << "U+" << t.c);
		EXPECT_EQ(IsLowerRune(t.c), t.lower);
		EXPECT_EQ(IsUpperRune(t.c), t.upper);
	}
}

namespace {
// The call fills t before the vector's constructor copies from it, and a return of 0 gives an
// empty vector. MAX_DECOMPOSED has to cover the longest sequence, the 18 code points of U+FDFA.
std::vector<int> Decompose(int c, bool only_canonical = false) {
	int t[MAX_DECOMPOSED];
	return std::vector<int>(t, t + UnicodeDecompose(c, t, only_canonical));
}
} // namespace

TEST(Unicode, Decomposition) {
	typedef std::vector<int> V;
	// The parentheses keep the macro from taking the comma inside the braces as the end of an
	// argument.
	EXPECT_EQ(Decompose(0x00E9), (V{0x65, 0x301}));
	EXPECT_EQ(Decompose(0x00E9, true), (V{0x65, 0x301}));
	EXPECT_EQ(Decompose(0xFB01), (V{0x66, 0x69}));
	// With only_canonical set, a compatibility decomposition counts as none.
	EXPECT_EQ(Decompose(0xFB01, true), V{});
	EXPECT_EQ(Decompose(0x00BC), (V{0x31, 0x2044, 0x34}));
	EXPECT_EQ(Decompose(0x2487), (V{'(', '2', '0', ')'}));
	EXPECT_EQ(Decompose(0x3300), (V{0x30A2, 0x30D1, 0x30FC, 0x30C8}));
	// Only one level is undone: U+1F00 could itself be split into alpha and a breathing mark, but
	// stays whole.
	EXPECT_EQ(Decompose(0x1F80, true), (V{0x1F00, 0x345}));
	EXPECT_EQ(Decompose(0x212A, true), V{'K'});    // one code point below U+0080: kept
	EXPECT_EQ(Decompose(0xFF21), V{'A'});
	EXPECT_EQ(Decompose(0xFF21, true), V{});
	EXPECT_EQ(Decompose(0x212B), V{});             // one code point above U+007F: left out
	EXPECT_EQ(Decompose(0x00AA), V{});             // below U+0800 the flat table answers
	EXPECT_EQ(Decompose(0xAC00), V{});             // Hangul syllables are not listed
	EXPECT_EQ(Decompose('a'), V{});
	V fdfa = Decompose(0xFDFA);
	// The first and last elements are checked as well, so a sequence cut short or shifted does not
	// pass on its length alone.
	ASSERT_EQ(fdfa.size(), 18u);
	EXPECT_EQ(fdfa.front(), 0x635);
	EXPECT_EQ(fdfa.back(), 0x645);

	Vector<int> t{1, 2, 3, 4, 5};
	// The Vector overload sets the count to the result: five old elements become 18, then 2, then
	// 0, and nothing of the earlier contents remains behind the end.
	EXPECT_EQ(UnicodeDecompose(0xFDFA, t), 18);
	EXPECT_EQ(t.GetCount(), 18);
	EXPECT_EQ(t[17], 0x645);
	EXPECT_EQ(UnicodeDecompose(0x00E9, t), 2);
	EXPECT_EQ(t.GetCount(), 2);
	EXPECT_EQ(t[1], 0x301);
	EXPECT_EQ(UnicodeDecompose(0xFB01, t, true), 0);
	EXPECT_EQ(t.GetCount(), 0);
}

TEST(Unicode, Composition) {
	struct Case { std::vector<int> seq; int composed; };
	// Only canonical sequences compose, so f and i do not become the ligature. A single code point
	// gives itself, although U+2126 decomposes to U+03A9, and an empty sequence gives 0. Hangul
	// U+1100 U+1161 also gives 0, since syllables are not put together by rule.
	static const Case cases[] = {
		{{0x65, 0x301}, 0xE9},     {{0x66, 0x69}, 0},          {{0xA8, 0x301}, 0x385},
		{{0x308, 0x301}, 0x344},   {{0x1F00, 0x345}, 0x1F80},  {{'(', '1', ')'}, 0},
		{{0x3A9}, 0x3A9},          {{}, 0},                    {{0x30A2, 0x30D1, 0x30FC, 0x30C8}, 0},
		{{0x41, 0x30A}, 0xC5},     {{0x0627, 0x0653}, 0x0622}, {{0x5D0, 0x5B7}, 0xFB2E},
		{{0x1100, 0x1161}, 0},     {{0x11099, 0x110BA}, 0x1109A},
	};
	for(const Case& t : cases) {
		SCOPED_TRACE(testing::Message() << "length " << t.seq.size());
		// The empty row passes a length of 0, where data() is allowed to be null.
		EXPECT_EQ(UnicodeCompose(t.seq.data(), (int)t.seq.size()), t.composed);
	}
}

// Every canonical decomposition composes back to its own code point, or to an earlier one with
// the same sequence (U+1FEE and U+0385 share U+00A8 U+0301).
TEST(Unicode, CanonicalDecompositionRoundTrips) {
	int entries = 0;
	for(int c = 0; c < 0x30000; c++) {
		std::vector<int> d = Decompose(c, true);
		// Skips code points without an entry and those that stand for one other code point.
		// U+212A, for example, gives K, and composing K gives K again, not U+212A.
		if(d.size() < 2)
			continue;
		entries++;
		int back = UnicodeCompose(d.data(), (int)d.size());
		// Where two code points share a sequence, the lower one must win: U+1FEE comes back as
		// U+0385. The comparison of the sequences below then shows that back is a true equivalent
		// and not just some smaller value.
		ASSERT_LE(back, c) << std::hex << c;
		ASSERT_GT(back, 0) << std::hex << c;
		EXPECT_EQ(Decompose(back, true), d) << std::hex << c;
	}
	// Without this the test would also pass if Decompose found nothing at all.
	EXPECT_GT(entries, 900);
}

TEST(Unicode, ComposeCharacterMatchesTheCanonicalDecompositions) {
	EXPECT_EQ(ComposeCharacter('A', 0x30A), 0xC5);
	EXPECT_EQ(ComposeCharacter(0x627, 0x653), 0x622);
	EXPECT_EQ(ComposeCharacter('A', 0x323), 0);   // U+1EA0 lies above U+0700
	// The base may be a mark itself.
	EXPECT_EQ(ComposeCharacter(0x308, 0x301), 0x344);
	EXPECT_EQ(ComposeCharacter(0x6D5, 0x654), 0x6C0);
	// The order counts: the base comes first, the mark second.
	EXPECT_EQ(ComposeCharacter(0x301, 'A'), 0);
	EXPECT_EQ(ComposeCharacter(0, 0), 0);
	// Both ways over the whole range: a pair composes exactly when its result decomposes to it.
	for(int c = 0x80; c < 0x700; c++) {
		// First direction: each canonical pair from U+0080 to U+06FF must be found.
		std::vector<int> d = Decompose(c, true);
		if(d.size() == 2) {
			EXPECT_EQ(ComposeCharacter(d[0], d[1]), c) << std::hex << c;
		}
	}
	// Second direction: 1024 marks with 1792 bases, about 1.8 million pairs. Each non-zero answer
	// must decompose into exactly its pair. ASSERT_EQ stops at the first bad one, so a broken
	// table does not flood the log.
	for(int mark = 0x300; mark < 0x700; mark++)
		for(int base = 0; base < 0x700; base++) {
			int r = ComposeCharacter(base, mark);
			if(r) {
				ASSERT_EQ(Decompose(r, true), (std::vector<int>{base, mark}))
				    << std::hex << base << " " << mark;
			}
		}
}

TEST(Unicode, DoubleWidthRanges) {
	struct Case { int c; bool wide; };
	// Most rows sit in pairs on both sides of a range edge, such as U+115F and U+1160, so a limit
	// off by one fails. U+303F is narrow although U+3000 and U+3040 around it are wide. Planes 2
	// and 3 end at FFFD, which leaves U+2FFFE narrow, and emoji such as U+1F600 count as narrow
	// too.
	static const Case cases[] = {
		{'A', false},     {0x10FF, false},  {0x1100, true},   {0x115F, true},   {0x1160, false},
		{0x2328, false},  {0x2329, true},   {0x232A, true},   {0x232B, false},  {0x2E7F, false},
		{0x2E80, true},   {0x3000, true},   {0x303F, false},  {0x3040, true},   {0xA4CF, true},
		{0xA4D0, false},  {0xABFF, false},  {0xAC00, true},   {0xD7A3, true},   {0xD7A4, false},
		{0xF8FF, false},  {0xF900, true},   {0xFAFF, true},   {0xFB00, false},  {0xFE0F, false},
		{0xFE10, true},   {0xFE19, true},   {0xFE1A, false},  {0xFE2F, false},  {0xFE30, true},
		{0xFE6F, true},   {0xFE70, false},  {0xFEFF, false},  {0xFF00, true},   {0xFF60, true},
		{0xFF61, false},  {0xFFDF, false},  {0xFFE0, true},   {0xFFE6, true},   {0xFFE7, false},
		{0x1F600, false}, {0x1FFFF, false}, {0x20000, true},  {0x2FFFD, true},  {0x2FFFE, false},
		{0x30000, true},  {0x3FFFD, true},  {0x3FFFE, false}, {0x40000, false}, {-1, false},
	};
	for(const Case& t : cases)
		EXPECT_EQ(IsDoubleWidth(t.c), t.wide) << std::hex << "U+" << t.c;
}

TEST(Unicode, WholeTextCaseAndApproximation) {
	struct Case { const wchar *text, *upper, *lower, *ascii; };
	// One character always becomes one character, so the length stays the same: U+00DF is not
	// turned into SS, and a character without an ASCII form becomes a blank instead of vanishing.
	static const Case cases[] = {
		{L"", L"", L"", L""},
		{L"Hello, World 5", L"HELLO, WORLD 5", L"hello, world 5", L"Hello, World 5"},
		{L"\x00E9t\x00E9 \x00DF", L"\x00C9T\x00C9 \x00DF", L"\x00E9t\x00E9 \x00DF", L"ete  "},
		{L"\x03B1\x03B2\x03C2", L"\x0391\x0392\x03A3", L"\x03B1\x03B2\x03C2", L"   "},
		{L"\x0130\x0131", L"\x0130I", L"i\x0131", L"I "},
		{L"\x07FF\x0800\x1E9E\x1F80", L"\x07FF\x0800\x1E9E\x1F88", L"\x07FF\x0800\x00DF\x1F80", L"    "},
		{L"\x212A\xFF41\xFB01", L"\x212A\xFF21\xFB01", L"k\xFF41\xFB01", L"Kaf"},
		// A surrogate pair is two characters of their own: Deseret U+10428 is not upper-cased.
		{L"\xD801\xDC28", L"\xD801\xDC28", L"\xD801\xDC28", L"  "},
	};
	for(const Case& t : cases) {
		WString s(t.text);
		EXPECT_TRUE(ToUpper(s) == t.upper) << Utf16ToUtf8(ToUpper(s));
		EXPECT_TRUE(ToLower(s) == t.lower) << Utf16ToUtf8(ToLower(s));
		EXPECT_TRUE(ToAscii(s) == t.ascii) << Utf16ToUtf8(ToAscii(s));
		EXPECT_EQ(ToAscii(s).GetLength(), s.GetLength());

		// Room for the longest row, which has 14 characters. No terminator is relied on, so n is
		// passed along when the result is read.
		wchar buffer[16];
		int n = s.GetLength();
		ToUpper(buffer, s.Begin(), n);
		EXPECT_TRUE(WString(buffer, n) == t.upper);
		ToLower(buffer, n);
		// This lowers the upper-cased text in place, so the lower column is the wrong thing to
		// compare with. Final sigma U+03C2 goes up to U+03A3 and comes down as U+03C3, not as
		// U+03C2.
		EXPECT_TRUE(WString(buffer, n) == ToLower(WString(t.upper)));
	}
	// Long enough for a shared heap block: the source stays as it was.
	WString lng;
	for(int i = 0; i < 100; i++)
		lng.Cat(L"ab\x0430");
	// ToUpper has to write to a block of its own here. Index 299 is the last of 300 characters, a
	// Cyrillic letter that goes from U+0430 to U+0410 in the result only.
	WString up = ToUpper(lng);
	ASSERT_EQ(up.GetLength(), 300);
	EXPECT_EQ(up[299], 0x410);
	EXPECT_EQ(lng[299], 0x430);
}

TEST(Unicode, InitCaps) {
	struct Case { const wchar *text, *caps; };
	// A letter goes up after anything but a letter or digit, and down otherwise. In "2nd" the n
	// follows a digit and stays low; in "o'neil" the apostrophe begins a new word. So does a
	// combining mark, which is why the T after U+0301 is a capital.
	static const Case cases[] = {
		{L"hello wORLD-foo 2nd", L"Hello World-Foo 2nd"},
		{L"", L""},
		{L"x", L"X"},
		{L"o'neil mcDONALD", L"O'Neil Mcdonald"},
		{L"3RD 4th", L"3rd 4th"},
		{L"\x00E9" L"COLE \x03B1\x0392\x0393", L"\x00C9" L"cole \x0391\x03B2\x03B3"},
		{L"\x10D0" L"a b", L"\x10D0" L"a B"},         // after a letter above U+07FF
		{L"\x4E2D" L"a", L"\x4E2D" L"A"},             // inside a First/Last range: no letter
		{L"e\x0301TE", L"E\x0301Te"},       // a combining mark is not a letter
		{L"\x0561\x0532", L"\x0531\x0562"}, // Armenian
	};
	for(const Case& t : cases) {
		EXPECT_TRUE(InitCaps(WString(t.text)) == t.caps) << Utf16ToUtf8(InitCaps(WString(t.text)));
		EXPECT_TRUE(InitCaps(t.text) == t.caps);
	}
}

TEST(Unicode, InitCapsOnEightBitText) {
	int cp1250 = CharsetByName("windows-1250");
	struct Case { const char *text; int cs; const char *caps; };
	// The text is cased as Unicode characters, not as bytes: C5 BE becomes C5 BD in UTF-8, and 9E
	// becomes 8E in windows-1250. The á typed in the second row must compile to C3 A1, so the
	// literals need UTF-8. In Latin-1 the capital of FF has no byte, and 1F stands in for it, the
	// value 31 that UnderscoreForUnknown turns into an underscore.
	static const Case cases[] = {
		{"hello wORLD-foo 2nd", CHARSET_UTF8, "Hello World-Foo 2nd"},
		{"\xC5\xBELUV \xC4\x8Dá", CHARSET_UTF8, "\xC5\xBDluv \xC4\x8C\xC3\xA1"}, // žLUV čá
		{"\x9ELUV \xE8\xE1", cp1250, "\x8Eluv \xC8\xE1"},                        // the same in 1250
		{"\xFF\xB5", CharsetByName("iso-8859-1"), "\x1F\xB5"}, // U+0178 is not in Latin-1
		{"", CHARSET_UTF8, ""},
	};
	for(const Case& t : cases)
		EXPECT_EQ(InitCaps(t.text, t.cs), t.caps) << t.text;
}

namespace {
// Threads that wait for one another and then use the data at once; the exit code tells.
void RaceForTheFirstBuild() {
	enum { N = 8 };
	// Static, so the lambda can use both counters without capturing them; they start at zero.
	static std::atomic<int> ready;
	static std::atomic<int> wrong;
	Thread t[N];
	for(Thread& th : t)
		th.Run([] {
			ready++;
			// Spinning instead of blocking lets the threads go on almost together once the last
			// one has counted itself, which makes it likely that they meet in the first build.
			while(ready < N)
				;
			// Looks at case mapping, letters and marks, so a thread that gets the data before it
			// is complete is likely to find a part missing. U+2A6D6 is the last code point of its
			// range.
			if(ToUpperRune(0x10428) != 0x10400 || !IsLetterRune(0x2A6D6) ||
			   GetUnicodeData().marks.GetCount() != 1985)
				wrong++;
		});
	// All threads must have finished before wrong is read.
	for(Thread& th : t)
		th.Wait();
	// Ends the child process, with the verdict as its exit code; the function does not return.
	exit(wrong == 0 ? 0 : 1);
}
} // namespace

// A fresh process, so that the threads race for the first build; each must see it complete.
TEST(UnicodeDeathTest, ThreadsUsingItFirstAtOnceSeeTheWholeData) {
	// The race has to run in a child process, as other tests in this one may already have built
	// the data. googletest also runs suites whose names end in DeathTest before the others.
	EXPECT_EXIT(RaceForTheFirstBuild(), testing::ExitedWithCode(0), "");
}
