// WString and WStringBuffer: the block forms, copy-on-write, the null marker, editing,
// comparison with and without case, trimming and the builder's take-over.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace Qel;

namespace {

std::wstring Std(const WString& s) { return s.ToStd(); }

// A text of n units, none of them NUL.
WString Text(int n) {
	// Letters repeat every 26 units, so Text(40) starts with 'a' and ends with 'n'. Growth goes
	// through CatChar, one unit at a time.
	WString s;
	for(int i = 0; i < n; i++)
		s.CatChar('a' + i % 26);
	return s;
}

} // namespace

TEST(WString, FormsFollowTheLength) {
	EXPECT_EQ(WString().GetAlloc(), 0);
	EXPECT_EQ(WString(L"", 0).GetAlloc(), 23); // a pooled block, even for nothing
	EXPECT_EQ(WString(Text(23).Begin(), 23).GetAlloc(), 23);
	// 24 units are one more than a pooled block holds, so this is the shortest text that needs a
	// heap block. The temporary lives until the end of the statement, long enough for its units to
	// be copied.
	WString big(Text(24).Begin(), 24);
	// Only a lower bound is fixed, because the heap may round the block up. The exact check below
	// steps back one int from the text to the block's start: with 64 usable bytes it gives (64 -
	// 4) / 2 - 1 = 29 units.
	EXPECT_GE(big.GetAlloc(), 24);
	// The heap's extra bytes become capacity: (usable size - count - NUL) / 2.
	EXPECT_EQ(big.GetAlloc(), int((MemBlockSize((int *)big.Begin() - 1) - 4) / 2 - 1));
	// The lengths lie on both sides of the 23-unit limit, so the terminator is checked for the
	// empty, pooled and heap forms alike.
	for(int n : {0, 1, 22, 23, 24, 100}) {
		WString s = Text(n);
		EXPECT_EQ(s.GetLength(), n);
		EXPECT_EQ(s.Begin()[n], 0) << n; // always NUL-terminated
		EXPECT_EQ(Std(s), std::wstring(s.Begin(), n));
	}
	EXPECT_EQ(Std(WString((const wchar *)nullptr)), L"");
	EXPECT_EQ(Std(WString(std::wstring(L"std"))), L"std");
	const wchar *r = L"range";
	EXPECT_EQ(Std(WString(r + 1, r + 4)), L"ang");
}

TEST(WString, NullMarkerIsEmptyButTellsNoValue) {
	WString v = WString::GetVoid();
	EXPECT_TRUE(v.IsVoid());
	EXPECT_EQ(v.GetLength(), 0);
	EXPECT_EQ(v.Begin()[0], 0);
	// Equality looks at the text alone, so a null string equals an empty one and IsVoid is needed
	// to tell them apart.
	EXPECT_TRUE(v == WString());
	EXPECT_FALSE(WString().IsVoid());
	WString copy(v);
	EXPECT_TRUE(copy.IsVoid());
	WString assigned;
	assigned = v;
	EXPECT_TRUE(assigned.IsVoid());
	WString moved(std::move(copy));
	EXPECT_TRUE(moved.IsVoid());
	// The source is read after the move on purpose: the marker travels to the target and leaves an
	// ordinary empty string behind.
	EXPECT_FALSE(copy.IsVoid());
	moved.Cat(L"x");
	EXPECT_FALSE(moved.IsVoid());
	EXPECT_EQ(Std(moved), L"x");
	WString s = L"text";
	s.MakeVoid();
	EXPECT_TRUE(s.IsVoid());
	EXPECT_EQ(s.GetLength(), 0);
}

TEST(WString, CopiesShareLongTextAndCloneShortText) {
	WString shortText(L"short");
	WString shortCopy(shortText);
	// Different pointers prove that each short string has its own pooled block; equal ones, as for
	// the 40 units below, prove a shared heap block.
	EXPECT_NE(shortCopy.Begin(), shortText.Begin());
	EXPECT_EQ(shortCopy.GetAlloc(), 23);
	EXPECT_EQ(shortCopy, shortText);

	WString emptyPooled(L"", 0);
	WString emptyCopy(emptyPooled);
	EXPECT_EQ(emptyCopy.GetAlloc(), 0); // the plain empty string, not a block
	EXPECT_FALSE(emptyCopy.IsVoid());

	WString longText = Text(40);
	WString longCopy(longText);
	EXPECT_EQ(longCopy.Begin(), longText.Begin());
}

TEST(WString, ChangingASharedTextLeavesTheOtherSharer) {
	struct Change {
		const char *name;
		std::function<void(WString&)> apply;
	} changes[] = {
		{"Cat", [](WString& s) { s.Cat(L"!"); }},
		{"CatChar", [](WString& s) { s.CatChar('!'); }},
		{"Insert", [](WString& s) { s.Insert(3, L"ins", 3); }},
		{"SetAt", [](WString& s) { s.SetAt(0, 'Z'); }},
		{"Trim", [](WString& s) { s.Trim(10); }},
		{"Remove", [](WString& s) { s.Remove(2, 5); }},
		{"Shrink", [](WString& s) { s.Shrink(); }},
		{"Reserve", [](WString& s) { s.Reserve(100); }},
		{"Buffer", [](WString& s) { WStringBuffer b(s); b.Cat('!'); s = b; }},
	};
	for(const Change& c : changes) {
		SCOPED_TRACE(c.name);
		WString a = Text(40);
		// The snapshot is a separate std::wstring. A second WString would share the very block
		// under test and change along with it.
		const std::wstring before = Std(a);
		WString b(a);
		c.apply(b);
		// Shrink and Reserve keep the text as it is, but they replace or resize the block, so they
		// too must leave the other sharer's block alone.
		EXPECT_EQ(Std(a), before);
		WString again(a); // the count is still right: sharing again works
		EXPECT_EQ(again.Begin(), a.Begin());
	}
}

TEST(WString, EditsGiveTheExpectedText) {
	// The last rows pass the string's own units as the source. Insert(2, s.Begin(), 4) on "abcdef"
	// has a source that straddles the gap: "ab" stays put while "cd" moves up by 4, and the result
	// must still be ab + abcd + cdef. The rows with Reserve(100) have room beforehand; there the
	// source at 26 lies wholly behind the gap at 1 and moves to 30.
	struct Edit {
		const wchar *start;
		std::function<void(WString&)> apply;
		const wchar *result;
	} edits[] = {
		{L"abc", [](WString& s) { s.Insert(0, L"xy", 2); }, L"xyabc"},
		{L"abc", [](WString& s) { s.Insert(3, L"xy", 2); }, L"abcxy"},
		{L"abc", [](WString& s) { s.Insert(1, 'Q'); }, L"aQbc"},
		{L"abc", [](WString& s) { *s.Insert(1, 2, nullptr) = 'g'; s.SetAt(2, 'h'); }, L"aghbc"},
		{L"abcdef", [](WString& s) { s.Remove(1, 3); }, L"aef"},
		{L"abcdef", [](WString& s) { s.Remove(5); }, L"abcde"},
		{L"abcdef", [](WString& s) { s.Remove(2, 0); }, L"abcdef"},
		{L"abcdef", [](WString& s) { s.Trim(2); }, L"ab"},
		{L"abcdef", [](WString& s) { s.Trim(0); }, L""},
		{L"ab", [](WString& s) { s.Cat('-', 3); }, L"ab---"},
		{L"ab", [](WString& s) { s += L"cd"; s += wchar('e'); s += WString(L"f"); }, L"abcdef"},
		{L"abcdef", [](WString& s) { s.AssignChars(s.Begin() + 2, 3); }, L"cde"},
		{L"abcdef", [](WString& s) { s = s.Begin() + 4; }, L"ef"},
		// its own units as the source
		{L"abcdef", [](WString& s) { s.Insert(2, s.Begin(), 4); }, L"ababcdcdef"},
		{L"abcdef", [](WString& s) { s.Cat(s); }, L"abcdefabcdef"},
		{L"abcdef", [](WString& s) { s.Cat(s.Begin() + 1, 2); }, L"abcdefbc"},
		{L"abcdefghijklmnopqrstuvwxyz0123",
		 [](WString& s) { s.Reserve(100); s.Insert(1, s.Begin() + 26, 4); },
		 L"a0123bcdefghijklmnopqrstuvwxyz0123"},
		{L"abcdefghijklmnopqrstuvwxyz0123",
		 [](WString& s) { s.Reserve(100); s.Cat(s); },
		 L"abcdefghijklmnopqrstuvwxyz0123abcdefghijklmnopqrstuvwxyz0123"},
	};
	for(const Edit& e : edits) {
		WString s(e.start);
		SCOPED_TRACE(testing::Message() << Std(s).size() << " -> " << std::wstring(e.result).size());
		e.apply(s);
		EXPECT_TRUE(Std(s) == e.result);
		// Each edit that changes the length has to put the terminator at the new end, which the
		// text comparison alone would not show.
		EXPECT_EQ(s.Begin()[s.GetLength()], 0);
	}
}

TEST(WString, GrowsByHalfAndUsesTheRoomInPlace) {
	WString s = Text(100);
	const wchar *p = s.Begin();
	// The loop stops one unit short of the capacity: with room for 150 it ends at length 149, and
	// the next CatChar already has to move the text.
	while(s.GetLength() + 1 < s.GetAlloc())
		s.CatChar('x');
	EXPECT_EQ(s.Begin(), p); // all in place
	int full = s.GetLength();
	s.CatChar('y');
	EXPECT_NE(s.Begin(), p);
	// Growth by at least half keeps repeated appending cheap. From 149 units the new capacity must
	// be 149 + 74 = 223 or more.
	EXPECT_GE(s.GetAlloc(), full + full / 2);
	s.Shrink();
	// A few spare units are allowed, since bytes the heap adds by rounding count as capacity.
	EXPECT_LT(s.GetAlloc(), s.GetLength() + 8);
	WString small = Text(5);
	// 5 units stay in their pooled block, whose capacity of 23 is the least that a block has.
	small.Shrink();
	EXPECT_EQ(small.GetAlloc(), 23);
}

TEST(WString, CompareByUnsignedUnits) {
	// The first differing units decide, and the result is their difference: 'a' - 'c' = -2. Where
	// one text ends first the rows expect 1 or -1, not the next unit's value. 0xFFFF must count as
	// 65535, not as -1. Surrogates are compared as plain units, so 0xD83D sorts 1987 below 0xE000
	// although it begins a character beyond U+FFFF.
	struct Case {
		const wchar *a, *b;
		int result;
	} cases[] = {
		{L"a", L"c", -2},
		{L"ab", L"a", 1},
		{L"a", L"ab", -1},
		{L"abc", L"abc", 0},
		{L"", L"", 0},
		{L"", L"a", -1},
		{L"\xFFFF", L"a", 0xFFFF - 'a'},
		{L"\xD83D", L"\xE000", 0xD83D - 0xE000},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(WString(c.a).Compare(WString(c.b)), c.result);
		EXPECT_EQ(WString(c.a).Compare(c.b), c.result);
		EXPECT_EQ(WString(c.a) < WString(c.b), c.result < 0);
		EXPECT_EQ(WString(c.a) == c.b, c.result == 0);
	}
}

TEST(WString, CompareNoCaseUpperCasesEachUnit) {
	// In the ß row the first three units match once upper-cased; the fourth compares 0xDF, left as
	// it is, with 'S', giving 223 - 83 = 140. The two texts also differ in length, but the
	// differing unit decides first.
	struct Case {
		const wchar *a, *b;
		int result;
	} cases[] = {
		{L"abc", L"ABC", 0},
		{L"Grüße", L"GRÜSSE", 0xDF - 'S'}, // ß has no single-unit upper case
		{L"привет", L"ПРИВЕТ", 0},
		{L"ωμέγα", L"ΩΜΈΓΑ", 0},
		{L"\xFF41\xFF42", L"\xFF21\xFF22", 0}, // fullwidth letters, above U+0800
		{L"\x2C30", L"\x2C00", 0},             // Glagolitic
		{L"a", L"C", 'A' - 'C'},
		{L"ab", L"A", 1},
		{L"A", L"ab", -1},
		{L"\xD83D\xDE00", L"\xD83D\xDE00", 0},
		{L"", L"", 0},
	};
	for(const Case& c : cases) {
		EXPECT_EQ(CompareNoCase(WString(c.a), WString(c.b)), c.result);
		EXPECT_EQ(CompareNoCase(WString(c.a), c.b), c.result);
	}
}

TEST(WString, TrimRemovesOnlyAsciiWhiteSpace) {
	// The no-break space U+00A0 and the em space U+2003 must survive. In these literals the letter
	// x is no hex digit, so it ends the escape before it.
	struct Case {
		const wchar *text, *left, *right;
	} cases[] = {
		{L"  a b  ", L"a b  ", L"  a b"},
		{L"\t\n\v\f\r x \t\n\v\f\r", L"x \t\n\v\f\r", L"\t\n\v\f\r x"},
		{L" \t\n", L"", L""},
		{L"", L"", L""},
		{L"\x00A0x\x00A0", L"\x00A0x\x00A0", L"\x00A0x\x00A0"},
		{L"\x2003x", L"\x2003x", L"\x2003x"},
	};
	for(const Case& c : cases) {
		EXPECT_TRUE(Std(TrimLeftW(c.text)) == c.left);
		EXPECT_TRUE(Std(TrimRightW(c.text)) == c.right);
	}
	// The text must be longer than 23 units here: a short one would be cloned, and the pointers
	// would differ even with nothing removed.
	WString longText = Text(40);
	EXPECT_EQ(TrimLeftW(longText).Begin(), longText.Begin()); // nothing removed: shared
	EXPECT_EQ(TrimRightW(longText).Begin(), longText.Begin());
}

TEST(WString, SearchAndSlices) {
	WString s = L"abcabc";
	EXPECT_EQ(s.Find('c'), 2);
	EXPECT_EQ(s.Find('c', 3), 5);
	EXPECT_EQ(s.Find('z'), -1);
	EXPECT_EQ(s.ReverseFind('a'), 3);
	EXPECT_EQ(Std(s.Mid(2, 3)), L"cab");
	// Mid clips to the text instead of failing: from 4 only 2 of the 10 units exist, a start of 7
	// lies past the end, and a negative count gives nothing.
	EXPECT_EQ(Std(s.Mid(4, 10)), L"bc");
	EXPECT_EQ(Std(s.Mid(7)), L"");
	EXPECT_EQ(Std(s.Mid(2, -1)), L"");
	EXPECT_EQ(Std(s.Left(2)), L"ab");
	EXPECT_EQ(Std(s.Right(2)), L"bc");
	EXPECT_TRUE(s.StartsWith(WString(L"abc")));
	EXPECT_FALSE(s.StartsWith(WString(L"abcabcx")));
	EXPECT_TRUE(s.EndsWith(WString(L"cabc")));
	EXPECT_EQ(Std(WString(L"ab") + L"cd" + WString(L"ef") + wchar('g')), L"abcdefg");
	EXPECT_EQ(Std(L"x" + WString(L"y")), L"xy");
}

TEST(WStringBuffer, GrowsAndHandsItsBlockOver) {
	WStringBuffer b;
	EXPECT_EQ(b.GetAlloc(), 0);
	b.Expand();
	EXPECT_EQ(b.GetAlloc(), 23); // empty: a pooled block
	b.Cat(L"0123456789");
	// 10 + 13 = 23 units fill the pooled block exactly, so the next unit is the first that must
	// grow it.
	for(int i = 0; i < 13; i++)
		b.Cat('x');
	EXPECT_EQ(b.GetAlloc(), 23);
	b.Cat('y'); // full: doubles
	EXPECT_EQ(b.GetAlloc(), 46);
	b.Cat(L"long text appended to it", 24); // 24 + 24 does not fit 46: length + max(length, n)
	EXPECT_EQ(b.GetAlloc(), 48);
	b.CatFill('-', 100);
	EXPECT_EQ(b.GetAlloc(), 148); // 48 + max(48, 100)
	EXPECT_EQ(b.GetLength(), 148);
	const wchar *p = b.Begin();
	WString s(b);
	EXPECT_EQ(s.Begin(), p); // no copy: 148 fills more than three quarters of 148
	EXPECT_EQ(s.GetLength(), 148);
	// The terminator sits at index 148 of a block with capacity 148, so the capacity does not
	// count the unit kept for it.
	EXPECT_EQ(s.Begin()[148], 0);
	EXPECT_EQ(b.GetLength(), 0);
	EXPECT_EQ(b.GetAlloc(), 0);
	EXPECT_TRUE(s.StartsWith(WString(L"0123456789xxxxxxxxxxxxxylong text")));
}

TEST(WStringBuffer, TakeOverShrinksOnlyWhenAQuarterWouldBeSlack) {
	// Three quarters of 400 is 300: lengths 300 and 301 keep the block, 299 moves to a smaller
	// one. 5 of 23 is also below the limit, but pooled blocks are exempt.
	struct Case {
		int capacity, length;
		bool shrunk;
	} cases[] = {
		{400, 300, false},
		{400, 301, false},
		{400, 299, true},
		{400, 0, true},
		{100, 10, true},
		{23, 5, false}, // a pooled block stays
	};
	for(const Case& c : cases) {
		WStringBuffer b;
		b.SetLength(c.capacity);
		EXPECT_EQ(b.GetAlloc(), std::max(c.capacity, 23));
		for(int i = 0; i < c.capacity; i++)
			b.Begin()[i] = 'a';
		b.SetLength(c.length);
		// The pointer is read after the shortening, so a difference can only come from the
		// take-over itself.
		const wchar *p = b.Begin();
		WString s(b);
		EXPECT_EQ(s.Begin() != p, c.shrunk) << c.capacity << " " << c.length;
		EXPECT_EQ(s.GetLength(), c.length);
		EXPECT_EQ(Std(s), std::wstring(c.length, 'a'));
	}
}

TEST(WStringBuffer, TakesTheStringsBlockAfterUnsharing) {
	WString a = Text(50);
	const wchar *p = a.Begin();
	WStringBuffer b(a);
	EXPECT_EQ(b.Begin(), p);
	EXPECT_EQ(a.GetAlloc(), 0);
	EXPECT_EQ(a.GetLength(), 0);

	// A second sharer forbids handing the block over, so the builder must work on a copy;
	// otherwise writing 'Z' would show up in the other string.
	WString shared = Text(50), other(shared);
	WStringBuffer c(shared);
	EXPECT_NE(c.Begin(), other.Begin());
	c.Begin()[0] = 'Z';
	EXPECT_EQ(other[0], 'a');

	WString pooled = Text(10);
	WStringBuffer d(pooled);
	EXPECT_EQ(d.GetAlloc(), 23);
	d.Cat(L"!");
	WString back(d);
	EXPECT_EQ(Std(back), Std(Text(10)) + L"!");

	// A null string has no block to give. The builder starts empty and allocates on its first
	// append.
	WString empty = WString::GetVoid();
	WStringBuffer e(empty);
	EXPECT_EQ(e.GetAlloc(), 0);
	e.Cat(L"z");
	EXPECT_EQ(Std(WString(e)), L"z");
}

TEST(WString, LengthsBeyondTheIntRangePanic) {
	WString s = Text(100);
	// Each statement runs in a child process, so the parent's string still has 100 units for the
	// next one. 100 + (INT_MAX - 50) passes the int range by 50 and would wrap to a negative
	// length.
	EXPECT_DEATH(s.Insert(0, -1, nullptr), "WString is too big!");
	EXPECT_DEATH(s.Insert(0, INT_MAX - 50, nullptr), "WString is too big!");
	EXPECT_DEATH(s.Cat(s.Begin(), INT_MAX), "WString is too big!");
	// A capacity whose block size would not fit the address space.
	EXPECT_DEATH(WString().Insert(0, INT_MAX - 1, nullptr), "WString is too big!");
	WStringBuffer b;
	b.Cat(L"abc");
	// 3 + (INT_MAX - 1) overflows, and the source holds just one unit, so the length must be
	// refused before anything is read.
	EXPECT_DEATH(b.Cat(L"x", INT_MAX - 1), "WStringBuffer is too big!");
	EXPECT_DEATH(b.CatFill('x', INT_MAX), "WStringBuffer is too big!");
	EXPECT_DEATH(b.SetLength(INT_MAX), "WStringBuffer is too big!");
}

TEST(WString, EightBitTextGoesThroughTheDefaultCharacterSet) {
	ASSERT_EQ(GetDefaultCharset(), CHARSET_UTF8);
	String utf8("a\xC3\xB1\xF0\x9F\x98\x80\xFF"); // a, n with tilde, U+1F600, an invalid byte
	const std::wstring units = L"a\x00F1\xD83D\xDE00\xEEFF";
	// The 8 bytes become 5 units: one for a, one for the two-byte ñ, a surrogate pair for the
	// four-byte character, and 0xEE00 + 0xFF for the invalid byte.
	EXPECT_EQ(utf8.GetCharCount(), 5);
	EXPECT_EQ(Std(utf8.ToWString()), units);
	EXPECT_EQ(Std(WString(utf8.Begin())), units);
	EXPECT_EQ(Std(WString(utf8.Begin(), utf8.GetLength())), units);
	EXPECT_EQ(Std(WString(utf8.Begin(), utf8.End())), units);
	EXPECT_TRUE(WString(utf8.Begin(), utf8.GetLength()).ToString() == utf8); // the byte comes back
	EXPECT_EQ(String().GetCharCount(), 0);
	EXPECT_EQ(Std(WString((const char *)nullptr)), L"");

	int cs = CharsetByName("win1252");
	ASSERT_GT(cs, 0);
	// The default set is global state that other tests rely on. From here on only EXPECT is used,
	// since a failing ASSERT would return before UTF-8 is restored.
	SetDefaultCharset((byte)cs);
	String latin("a\xF1\x80"); // a, n with tilde, the euro sign
	EXPECT_EQ(latin.GetCharCount(), 3);
	EXPECT_EQ(utf8.GetCharCount(), 8); // bytes, whatever they are
	EXPECT_EQ(Std(latin.ToWString()), L"a\x00F1\x20AC");
	EXPECT_TRUE(WString(L"a\x00F1\x20AC").ToString() == latin);
	EXPECT_TRUE(WString(L"\x0416").ToString() == String("\x1F")); // not in the set: 31
	SetDefaultCharset(CHARSET_UTF8);
}
