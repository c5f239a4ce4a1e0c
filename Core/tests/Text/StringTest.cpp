// Tests of String and StringBuffer: the 16-byte forms, sharing, growth and the hand-over.
#include <Core/Core.h>
#include <gtest/gtest.h>

using namespace Qel;

namespace {

// The representation, read as bytes and words.
struct Rep {
	// Byte 14 holds the kind: 0 for text inside the object, 31 for a pooled block, 32 and up for a
	// larger block. Byte 15 is the length of the small form, and 15 in the block forms.
	byte  b[16];
	dword Word(int i) const { dword x; memcpy(&x, b + 4 * i, 4); return x; }
	int   Kind() const      { return b[14]; }
	// Only for the block forms; in the small form these four bytes are text.
	const char *Ptr() const { return (const char *)(uintptr_t)Word(0); }
	// The count lies eight bytes before the text. It is read here only for the larger blocks and
	// the null marker, since pooled blocks are cloned and not shared.
	int   Refs() const      { return ((const int *)Ptr())[-2]; }
};

Rep RepOf(const String& s) {
	// The byte copy below relies on this: the object is exactly 16 bytes and may be moved as raw
	// memory.
	static_assert(sizeof(String) == 16 && IsMoveable<String>);
	Rep r;
	memcpy(r.b, &s, 16);
	return r;
}

String Text(int n, char first = 'a') {
	std::string t;
	for(int i = 0; i < n; i++)
		t += char(first + i % 26);
	return String(t.data(), n);
}

// The length, the bytes and the NUL behind them, as every form must keep them.
void ExpectText(const String& s, const std::string& want) {
	// A failed ASSERT leaves only this helper, and the calling test goes on. It also keeps the
	// checks below from reading with a wrong length.
	ASSERT_EQ(s.GetLength(), (int)want.size());
	EXPECT_EQ(std::string(s.Begin(), s.GetLength()), want);
	EXPECT_EQ(s.Begin()[s.GetLength()], 0);
}

} // namespace

TEST(String, FormsAtTheEdges) {
	// The lengths sit on both sides of each limit: 14 is the last small text, 31 the last pooled
	// one. The kind is one byte, so for 300 it stops at 255.
	struct { int n; int kind; } cases[] = {
		{0, 0}, {1, 0}, {13, 0}, {14, 0}, {15, 31}, {31, 31}, {32, 32}, {254, 254}, {300, 255},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.n);
		String s = Text(c.n);
		Rep r = RepOf(s);
		if(c.kind >= 32)
			EXPECT_GE(r.Kind(), c.kind); // the heap may grant spare capacity
		else
			EXPECT_EQ(r.Kind(), c.kind);
		if(c.kind == 0) {
			EXPECT_EQ(r.b[15], c.n);
			// The rest of the small area must be zero, which also provides the closing NUL. At 14
			// bytes this loop does not run, and the kind byte, itself 0, ends the text.
			for(int i = c.n; i < 14; i++)
				EXPECT_EQ(r.b[i], 0) << "byte " << i;
			EXPECT_EQ(s.Begin(), (const char *)&s);
		}
		else {
			// No small text is longer than 14, so 15 here cannot be taken for a small length.
			EXPECT_EQ(r.b[15], 15);
			EXPECT_EQ((int)r.Word(2), c.n);
			EXPECT_EQ(r.b[12] | r.b[13], 0);
		}
		ExpectText(s, std::string(s.Begin(), c.n));
		EXPECT_EQ(s, Text(c.n));
	}
}

// Traces one string through the forms: 14 bytes are still small, the 15th moves the text to a
// pooled block, and the 32nd moves it on to a larger one.
TEST(String, OneByteAppendFillsEachFormToItsCapacity) {
	String s = Text(13);
	s.Cat('x');
	EXPECT_EQ(RepOf(s).Kind(), 0) << "the one-byte append fills the small form to 14";
	s.Cat('y');
	EXPECT_EQ(RepOf(s).Kind(), 31);
	const char *block = s.Begin();
	while(s.GetLength() < 31)
		s.Cat('z');
	EXPECT_EQ(s.Begin(), block) << "a pooled block takes 31 bytes in place";
	s.Cat('!');
	EXPECT_GE(RepOf(s).Kind(), 32);
	ExpectText(s, std::string(Text(13).Begin(), 13) + "xy" + std::string(16, 'z') + "!");

	String full = Text(14);
	full.Cat("", 0);
	full.Insert(3, "", 0);
	EXPECT_EQ(RepOf(full).Kind(), 0) << "an empty append changes nothing";
	EXPECT_EQ(full, Text(14));

	String t = Text(13);
	t.Cat("x", 1);
	EXPECT_EQ(RepOf(t).Kind(), 31) << "a range keeps the small form only up to 13 bytes";
	ExpectText(t, std::string(Text(13).Begin(), 13) + "x");
}

// The capacity a block made for `capacity` text bytes gets: the heap's spare bytes count.
int GrantedCapacity(int capacity) {
	// Nine bytes surround the text: eight in front of it and the NUL behind.
	size_t size = (size_t)capacity + 9;
	// The call raises size to what the heap really gave, and the block is released at once. The
	// answer holds for a string because an equal request is granted equal room: if 49 bytes became
	// 64, capacity 40 would become 55.
	MemRelease(MemAllocateSized(size));
	return (int)(size - 9);
}

TEST(String, LargeBlocksTakeAppendsInPlaceThenGrowByHalf) {
	// A range stays in place while the new length is below the capacity; one byte may fill
	// the block. Past that the text gets a block for length + length / 2: a new one, or for a
	// large heap block (1,000 bytes here) possibly the same one grown where it stands.
	for(int n : {40, 200, 1000}) {
		SCOPED_TRACE(n);
		int cap = GrantedCapacity(n);
		std::string want(Text(n).Begin(), n);
		// One byte short of full. The tests need a capacity above n, so that this count is not
		// negative.
		want.append(cap - n - 1, 'f');
		auto almostFull = [&] { // private, length cap - 1
			String s = Text(n);
			EXPECT_EQ(s.GetAlloc(), cap);
			const char *block = s.Begin();
			s.Cat(want.data() + n, cap - n - 1);
			EXPECT_EQ(s.Begin(), block);
			return s;
		};

		String a = almostFull();
		const char *block = a.Begin();
		a.Cat('b');
		EXPECT_EQ(a.Begin(), block) << "one byte fills the block";
		a.Cat('c');
		// The heap block starts eight bytes before the text, so that address, not the text's, is
		// the one to ask about.
		bool large = MemIsLargeBlock(block - 8);
		EXPECT_TRUE(large || a.Begin() != block);
		// The step counts from the length at that moment. Here the text was full, so a capacity of
		// 55 asks for 55 + 27 = 82.
		EXPECT_EQ(a.GetAlloc(), GrantedCapacity(cap + cap / 2));
		ExpectText(a, want + "bc");

		String r = almostFull();
		block = r.Begin();
		r.Cat("r", 1);
		EXPECT_TRUE(large || r.Begin() != block) << "a range must end below the capacity";
		// The range append left the last byte unused, so its step starts one byte lower: 54 + 27 =
		// 81 in the same example.
		EXPECT_EQ(r.GetAlloc(), GrantedCapacity((cap - 1) + (cap - 1) / 2));
		ExpectText(r, want + "r");

		String t = almostFull(), u = t;
		t.Cat("", 0);
		t.Cat('x');
		EXPECT_NE(t.Begin(), u.Begin()) << "a shared block is copied first";
		// The copy gave up its share of the old block, so u is the only owner again.
		EXPECT_EQ(RepOf(u).Refs(), 1);
		ExpectText(u, want);
		ExpectText(t, want + "x");
	}
	// A pooled block grows the same way: 31 bytes to 46 and the heap's spare bytes.
	String m = Text(30);
	// The new length of 31 would reach the capacity and not stay below it, so a range moves the
	// text even though the bytes would fit.
	m.Cat("x", 1);
	EXPECT_GE(RepOf(m).Kind(), 32);
	// The step counts from the 30 bytes held before the append: 30 + 15 = 45.
	EXPECT_EQ(m.GetAlloc(), GrantedCapacity(45));
}

TEST(String, APrivateLargeBlockGrowsWhereItStands) {
	// A thread of its own whose heap starts without chunks: a whole chunk shrunk to one unit
	// leaves a single free block behind it, from which the text's block comes.
	const char *before = nullptr, *grown = nullptr, *shared = nullptr, *copy = nullptr;
	int capacity = 0;
	bool kept = false;
	Thread t;
	t.Run([&] {
		// The pin stays allocated until the end, so the rest of its chunk remains one free stretch
		// behind the text's block.
		void *pin = MemAllocate(65264);
		size_t unit = 240;
		MemTryResize(pin, unit);
		String s = Text(2000);
		// Reserve counts from the current length, so this asks for room for 2000 + 999 bytes.
		s.Reserve(1000 - 1);
		before = s.Begin();
		int alloc = s.GetAlloc();
		// Appends until the capacity changes, which is the moment of the first growth step.
		while(s.GetAlloc() == alloc)
			s.Cat("0123456789", 10);
		grown = s.Begin();
		capacity = s.GetAlloc();
		kept = s.Mid(0, 2000) == Text(2000) && s.EndsWith("0123456789");
		String other = s; // shared: a change copies the text, never grows the block
		// The first append has to give this string a block of its own, and the loop then runs
		// until that one grows as well. The block of s must stay where it is throughout.
		while(other.GetAlloc() == capacity)
			other.Cat('x');
		shared = s.Begin();
		copy = other.Begin();
		MemRelease(pin);
	});
	// The strings end with the thread, so it hands out only addresses and numbers, and they are
	// checked here on the test's own thread.
	t.Wait();
	EXPECT_EQ(grown, before);
	EXPECT_GE(capacity, 3000 + 1500);
	EXPECT_TRUE(kept);
	EXPECT_EQ(shared, grown);
	EXPECT_NE(copy, grown);
}

TEST(String, ManyAppendsKeepTheText) {
	String s;
	std::string want;
	// Pieces of 0 to 6 bytes, 8994 in all, go in as ranges or byte by byte. The two kinds of
	// append have different limits, so mixing them meets the form changes and growth steps from
	// varying lengths.
	for(int i = 0; i < 3000; i++) {
		char piece[8];
		int n = i % 7;
		for(int j = 0; j < n; j++)
			piece[j] = char('A' + (i + j) % 26);
		if(i % 3)
			s.Cat(piece, n);
		else
			for(int j = 0; j < n; j++)
				s.Cat(piece[j]);
		want.append(piece, n);
	}
	ExpectText(s, want);
	EXPECT_GE(s.GetAlloc(), s.GetLength());
}

TEST(String, CopiesShareLongTextsAndCloneMediumOnes) {
	String a = Text(40);
	String b = a;
	EXPECT_EQ(RepOf(a).Ptr(), RepOf(b).Ptr());
	EXPECT_EQ(RepOf(a).Refs(), 2);
	// The block has two owners, so the write must first give b its own copy; a keeps the old block
	// alone.
	b.SetAt(0, 'Z');
	EXPECT_NE(RepOf(a).Ptr(), RepOf(b).Ptr());
	EXPECT_EQ(RepOf(a).Refs(), 1);
	EXPECT_EQ(RepOf(b).Refs(), 1);
	EXPECT_EQ(a, Text(40));
	EXPECT_EQ(b[0], 'Z');

	String m = Text(20);
	String n = m;
	// At 20 bytes the text is in a pooled block, and a copy gets a block of its own at once.
	EXPECT_NE(RepOf(m).Ptr(), RepOf(n).Ptr());
	EXPECT_EQ(n, m);

	String c = a;
	String d = std::move(c);
	EXPECT_EQ(RepOf(a).Refs(), 2) << "a move takes the reference over";
	for(int i = 0; i < 16; i++)
		EXPECT_EQ(RepOf(c).b[i], 0) << "a moved-from string is the empty small string";
	// In the second assignment both sides already share one block. Releasing the target's share
	// must not lose it: a, c and d are three owners before and after.
	c = d;
	d = c;
	EXPECT_EQ(RepOf(a).Refs(), 3);
}

TEST(String, ChangingASharedCopyLeavesTheOthers) {
	// Fifty bytes are enough for a shared block, so each s below starts as a second owner of it.
	String base = Text(50);
	struct { const char *what; void (*change)(String&); } cases[] = {
		{"Cat", [](String& s) { s.Cat("++", 2); }},
		{"CatChar", [](String& s) { s.Cat('+'); }},
		{"Insert", [](String& s) { s.Insert(3, "++"); }},
		{"Remove", [](String& s) { s.Remove(3, 2); }},
		{"SetAt", [](String& s) { s.SetAt(3, '+'); }},
		{"Trim", [](String& s) { s.Trim(10); }},
		{"Replace", [](String& s) { s.Replace("cd", "++"); }},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.what);
		String s = base;
		c.change(s);
		// Even Trim must detach first: a NUL written at position 10 of the shared block would cut
		// the text of base. The count of 1 shows that s let go of that block.
		EXPECT_EQ(base, Text(50));
		EXPECT_NE(s, base);
		EXPECT_EQ(RepOf(base).Refs(), 1);
	}
}

TEST(String, AppendingItsOwnText) {
	// The source lies inside the string that changes, so growth must not release or overwrite the
	// old text before it is copied. The lengths double within the small form (7 to 14), out of it
	// (14 to 28) and out of the pooled block (31 to 62).
	for(int n : {1, 5, 7, 10, 14, 20, 31, 40, 200}) {
		SCOPED_TRACE(n);
		std::string want(Text(n).Begin(), n);
		String s = Text(n);
		s.Cat(s);
		ExpectText(s, want + want);
		s = Text(n);
		s.Cat(s.Begin() + 1, n - 1);
		ExpectText(s, want + want.substr(1));
		s = Text(n);
		// The gap opens at 1, inside the source, so the bytes behind it move while they are still
		// needed. The result must hold the whole old text between its first byte and the rest.
		s.Insert(1, s);
		ExpectText(s, want.substr(0, 1) + want + want.substr(1));
		s = Text(n);
		// With the room reserved beforehand the append has no need of a new block, so the source
		// and the target lie in the same one.
		s.Reserve(1000);
		s.Cat(s);
		ExpectText(s, want + want);
	}
}

// The marker reads, compares and hashes as an empty string. Only IsNullMarker and the kind tell it
// apart, and copying or assigning keeps it.
TEST(String, NullMarker) {
	String z;
	String0::SetNullMarker(z);
	EXPECT_TRUE(z.IsNullMarker());
	EXPECT_EQ(z.GetLength(), 0);
	EXPECT_TRUE(z.IsEmpty());
	EXPECT_EQ(z, String());
	EXPECT_EQ(z, "");
	EXPECT_EQ(z.Begin()[0], 0);
	EXPECT_EQ(RepOf(z).Kind(), 50);
	EXPECT_EQ(RepOf(z).Word(1), 0u);
	// No capacity, so an append cannot write into the shared empty block and has to leave it.
	EXPECT_EQ(z.GetAlloc(), 0);
	EXPECT_EQ(z.GetHashValue(), String().GetHashValue());
	EXPECT_FALSE(String().IsNullMarker());

	String copy = z;
	EXPECT_TRUE(copy.IsNullMarker());
	String assigned;
	assigned = z;
	EXPECT_TRUE(assigned.IsNullMarker());
	EXPECT_EQ(RepOf(z).Refs(), 0) << "the shared empty block is never counted";

	struct { const char *what; void (*change)(String&); } cases[] = {
		{"Cat", [](String& s) { s.Cat("ab"); }},
		{"CatChar", [](String& s) { s.Cat('a'); }},
		{"Insert", [](String& s) { s.Insert(0, 'a'); }},
		{"Reserve", [](String& s) { s.Reserve(100); }},
		{"Trim", [](String& s) { s.Trim(0); }},
	};
	// Any change ends the marked state of the copy, even a Trim to zero that leaves the text empty
	// as before. The original keeps its mark.
	for(auto c : cases) {
		SCOPED_TRACE(c.what);
		String s = z;
		c.change(s);
		EXPECT_FALSE(s.IsNullMarker());
		EXPECT_TRUE(z.IsNullMarker());
	}
	EXPECT_EQ(RepOf(z).Refs(), 0);
	// The block is common to all marked strings, so a single byte written into it by one of the
	// changes above would show in every one of them.
	EXPECT_EQ(String0::VoidText()[0], 0);
}

TEST(String, MidClampsPositionAndCount) {
	// A negative position becomes 0 without shortening the count: -3 with 2 gives "ab". With
	// position 1 and INT_MAX the sum would overflow, so the count must be limited by the bytes
	// that remain.
	struct { int pos, count; const char *want; } cases[] = {
		{0, 5, "abcde"}, {3, 10, "de"}, {7, 1, ""}, {5, 1, ""}, {2, -1, ""},
		{-3, 2, "ab"}, {1, INT_MAX, "bcde"}, {4, 1, "e"}, {0, 0, ""},
	};
	String s = "abcde";
	for(auto c : cases)
		EXPECT_EQ(s.Mid(c.pos, c.count), c.want) << c.pos << ", " << c.count;
	EXPECT_EQ(s.Mid(2), "cde");
}

TEST(String, EditingInEveryForm) {
	// Each edit has a twin on std::string that supplies the expected text. The positions need at
	// least 6 bytes, the shortest length used. In the last row the source is the string's own
	// tail, which must be read before it is overwritten.
	struct { const char *what; void (*change)(String&); void (*model)(std::string&); } cases[] = {
		{"Remove head", [](String& s) { s.Remove(0, 3); }, [](std::string& s) { s.erase(0, 3); }},
		{"Remove tail", [](String& s) { s.Remove(s.GetLength() - 2, 2); },
		 [](std::string& s) { s.erase(s.size() - 2, 2); }},
		{"Insert middle", [](String& s) { s.Insert(4, "XYZ"); },
		 [](std::string& s) { s.insert(4, "XYZ"); }},
		{"Insert char", [](String& s) { s.Insert(0, '#'); }, [](std::string& s) { s.insert(0, "#"); }},
		{"SetAt", [](String& s) { s.SetAt(2, '\xFF'); }, [](std::string& s) { s[2] = '\xFF'; }},
		{"Trim", [](String& s) { s.Trim(4); }, [](std::string& s) { s.resize(4); }},
		{"Shrink", [](String& s) { s.Shrink(); }, [](std::string&) {}},
		{"Clear", [](String& s) { s.Clear(); }, [](std::string& s) { s.clear(); }},
		{"Assign own tail", [](String& s) { s = s.Begin() + 2; }, [](std::string& s) { s.erase(0, 2); }},
	};
	// The edits also cross the form limits: 12 bytes and an insert of 3 leave the small form, as
	// do 14 and one more character.
	for(int n : {6, 12, 14, 20, 31, 60}) {
		for(auto c : cases) {
			SCOPED_TRACE(testing::Message() << n << " bytes, " << c.what);
			String s = Text(n);
			std::string want(s.Begin(), n);
			c.change(s);
			c.model(want);
			ExpectText(s, want);
			// An edit that shortens a small text must also clear the bytes it gives up.
			if(RepOf(s).Kind() == 0) {
				for(int i = s.GetLength(); i < 14; i++)
					EXPECT_EQ(RepOf(s).b[i], 0) << "byte " << i;
			}
			// The string on the right is newly made and may have another form: 31 bytes trimmed to
			// 4 stay in their block, while a new text of 4 is small.
			EXPECT_EQ(s, String(want.data(), (int)want.size())) << "equality across forms";
		}
	}
}

TEST(String, ShrinkAndTrimGiveTheSmallForm) {
	String s = Text(100);
	// Trim only shortens the text and keeps the block. Shrink is the step that moves 14 bytes or
	// less back into the object.
	s.Trim(14);
	EXPECT_GE(RepOf(s).Kind(), 32);
	s.Shrink();
	EXPECT_EQ(RepOf(s).Kind(), 0);
	EXPECT_EQ(s, Text(14));
	String m = Text(20);
	m.Trim(3);
	EXPECT_EQ(RepOf(m).Kind(), 31);
	m.Shrink();
	EXPECT_EQ(RepOf(m).Kind(), 0);
	EXPECT_EQ(RepOf(m).b[15], 3);
}

TEST(String, ComparisonIsUnsignedAndByLength) {
	String big = Text(40);
	String smallAb = "ab";
	String mediumAb = Text(20);
	// The same two letters are reached in three ways, from a small, a pooled and a shared larger
	// text. Equality must depend on the text and not on how it is stored.
	mediumAb.Trim(2);
	String largeAb = big;
	largeAb.Trim(2);
	EXPECT_EQ(smallAb, mediumAb);
	EXPECT_EQ(smallAb, largeAb);
	EXPECT_EQ(mediumAb, largeAb);
	// Compare must return exactly -1, 0 or 1. The first differing byte decides, as an unsigned
	// number: 02 01 01 01 is above 01 FF FF FF, although four bytes loaded as one little-endian
	// number would order them the other way. If one text begins the other, the longer is greater.
	struct { String a, b; int sign; } cases[] = {
		{"abc", "abc", 0}, {"", "", 0}, {"ab", "abc", -1}, {"abc", "ab", 1},
		{"\xFF", "a", 1}, {"a", "\x80", -1}, {"abcd\xFF", "abcda", 1},
		{"abcdefgh", "abcdefgi", -1}, {"\x01\x02\x03\x04", "\x01\x02\x03\x05", -1},
		{"\x02\x01\x01\x01", "\x01\xFF\xFF\xFF", 1}, {smallAb, largeAb, 0},
		{Text(40), big, 0}, {big, Text(39), 1}, {Text(39), Text(40), -1},
		{String("a\0b", 3), String("a\0c", 3), -1}, {String("a\0", 2), "a", 1},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(testing::Message() << "'" << c.a.Begin() << "' vs '" << c.b.Begin() << "'");
		EXPECT_EQ(Compare(c.a, c.b), c.sign);
		EXPECT_EQ(Compare(c.b, c.a), -c.sign);
		EXPECT_EQ(c.a == c.b, c.sign == 0);
		EXPECT_EQ(c.a != c.b, c.sign != 0);
		EXPECT_EQ(c.a < c.b, c.sign < 0);
		EXPECT_EQ(c.a >= c.b, c.sign >= 0);
		// The forms that take a plain pointer end at the first NUL, so they can be compared only
		// where the text has no NUL inside.
		if((int)strlen(c.b.Begin()) == c.b.GetLength()) {
			EXPECT_EQ(Compare(c.a, c.b.Begin()), c.sign);
			EXPECT_EQ(c.a == c.b.Begin(), c.sign == 0);
			EXPECT_EQ(c.b.Begin() == c.a, c.sign == 0);
		}
	}
}

TEST(String, EqualityFindsADifferenceAtEveryPosition) {
	// Every length up to a few blocks, every form, a byte changed at each position: the
	// comparison reads the text in overlapping pieces and must miss none of it.
	for(int n = 1; n <= 70; n++) {
		String a = Text(n);
		for(int pos = 0; pos < n; pos++) {
			String b = Text(n);
			// Flipping this bit turns a small letter into its capital, so the byte always changes
			// and never becomes NUL, which would shorten the pointer comparison below.
			b.SetAt(pos, b[pos] ^ 0x20);
			String large = b;
			large.Reserve(100); // a block even for a short text
			ASSERT_FALSE(a == b) << n << " bytes, position " << pos;
			ASSERT_FALSE(a == large) << n << " bytes, position " << pos;
			ASSERT_FALSE(a == b.Begin()) << n << " bytes, position " << pos;
		}
		String same = Text(n);
		same.Reserve(100);
		EXPECT_EQ(a, Text(n));
		EXPECT_EQ(a, same);
		// The shorter text equals the start of a, so only the length can tell them apart. At n = 1
		// it is the empty string.
		EXPECT_FALSE(a == Text(n - 1));
	}
}

TEST(String, FindingAndEnds) {
	String s = "abcabcXY\xE9";
	EXPECT_EQ(s.Find('c'), 2);
	EXPECT_EQ(s.Find('c', 3), 5);
	// As a plain char this argument is negative, yet it must find the byte that Last and the index
	// operator return as 0xE9.
	EXPECT_EQ(s.Find('\xE9'), 8);
	EXPECT_EQ(s.Find('q'), -1);
	EXPECT_EQ(s.ReverseFind('a'), 3);
	// The second argument is where the backward search starts: from 2 it reaches the a at 0, and
	// from 6 it never sees the Y at 7.
	EXPECT_EQ(s.ReverseFind('a', 2), 0);
	EXPECT_EQ(s.ReverseFind('Y', 6), -1);
	EXPECT_EQ(s.Find("bc"), 1);
	EXPECT_EQ(s.Find("bc", 2), 4);
	EXPECT_EQ(s.Find("XY\xE9"), 6);
	EXPECT_EQ(s.Find("bcd"), -1);
	EXPECT_EQ(s.ReverseFind("abc"), 3);
	EXPECT_EQ(s.ReverseFind("zz"), -1);
	EXPECT_TRUE(s.StartsWith("abca"));
	// The prefix is one byte longer than the text, so the length has to rule it out.
	EXPECT_FALSE(s.StartsWith("abcabcXY\xE9!"));
	EXPECT_TRUE(s.EndsWith("Y\xE9"));
	EXPECT_TRUE(s.EndsWith(""));
	EXPECT_FALSE(s.EndsWith("X"));
	EXPECT_EQ(s.Last(), 0xE9);
	EXPECT_EQ(s[8], 0xE9);
	EXPECT_STREQ((const char *)s, "abcabcXY\xE9");
}

TEST(StringBuffer, HandOverKeepsOrShrinksTheBlock) {
	// The limit is three quarters of the capacity. Of 4000, a length of 3000 keeps the block and
	// 2999 is copied into a smaller one.
	struct { int length, capacity; bool keeps; } cases[] = {
		{1000, 4000, false}, {3100, 4000, true}, {3000, 4000, true}, {2999, 4000, false},
		{300, 300, true},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.length);
		StringBuffer b;
		// The full length comes first to fix the capacity; shortening afterwards leaves it as it
		// is.
		b.SetLength(c.capacity);
		memset(b.Begin(), 'q', c.capacity);
		b.SetLength(c.length);
		ASSERT_EQ(b.GetAlloc(), c.capacity);
		const char *block = b.Begin();
		String s(b);
		EXPECT_EQ(s.GetLength(), c.length);
		EXPECT_EQ(s, String(std::string(c.length, 'q').c_str()));
		EXPECT_EQ(s.Begin()[c.length], 0);
		EXPECT_EQ(s.Begin() == block, c.keeps);
		EXPECT_EQ(s.GetAlloc() == c.capacity, c.keeps);
		EXPECT_EQ(b.GetLength(), 0) << "the buffer is left empty";
		// 255 is the capacity of the inline area, to which the buffer returns after giving its
		// block away.
		EXPECT_EQ(b.GetAlloc(), 255);
		s.Cat('x');
		EXPECT_EQ(s.GetLength(), c.length + 1);
	}
}

TEST(StringBuffer, HandOverOfShortTexts) {
	StringBuffer inl;
	inl.Cat("inline text");
	String a(inl);
	EXPECT_EQ(a, "inline text");
	EXPECT_EQ(inl.GetLength(), 11) << "text in the inline area is copied, the buffer unchanged";

	StringBuffer pooled;
	// 300 bytes do not fit the inline area, so the buffer now owns a block and keeps it at 14
	// bytes. The hand-over must still produce a small string and empty the buffer.
	pooled.SetLength(300);
	pooled.SetLength(14);
	memcpy(pooled.Begin(), "fourteen bytes", 14);
	String b(pooled);
	EXPECT_EQ(RepOf(b).Kind(), 0);
	EXPECT_EQ(b, "fourteen bytes");
	EXPECT_EQ(pooled.GetLength(), 0);

	String m = Text(20);
	// The buffer takes the text out of the string, which is left empty. Its capacity is that of
	// the pooled block, so the 21st byte fits and the way back gives kind 31 again.
	StringBuffer taken(m);
	EXPECT_EQ(taken.GetAlloc(), 31);
	EXPECT_TRUE(m.IsEmpty());
	taken.Cat("!", 1);
	String back(taken);
	EXPECT_EQ(RepOf(back).Kind(), 31);
	ExpectText(back, std::string(Text(20).Begin(), 20) + "!");

	String tiny = "tiny";
	StringBuffer t(tiny);
	EXPECT_EQ(t.GetAlloc(), 31) << "a small string moves to a pooled block";
	EXPECT_EQ(std::string(t.Begin(), t.GetLength()), "tiny");

	String shared = Text(100);
	String other = shared;
	StringBuffer fromShared(shared);
	EXPECT_NE(fromShared.Begin(), other.Begin()) << "the string is made private first";
	// A write through the buffer would show in other if the two still shared a block.
	fromShared.Begin()[0] = '#';
	EXPECT_EQ(other, Text(100));
	EXPECT_TRUE(shared.IsEmpty());
	String large = Text(100);
	const char *block = large.Begin();
	StringBuffer fromLarge(large);
	// A block with a single owner is taken over as it stands, without a copy.
	EXPECT_EQ(fromLarge.Begin(), block);
	EXPECT_EQ(fromLarge.GetLength(), 100);
}

TEST(StringBuffer, GrowthKeepsTheText) {
	StringBuffer b;
	std::string want;
	for(int i = 0; i < 5000; i++) {
		switch(i % 4) {
		case 0: b.Cat('a' + i % 26); want += char('a' + i % 26); break;
		case 1: b.Cat("xyz", 3); want += "xyz"; break;
		case 2: b.CatFill('-', i % 9); want.append(i % 9, '-'); break;
		// The buffer appends its own beginning, so the source moves whenever this append makes it
		// grow. The model is not affected, because substr makes a copy first.
		case 3: b.Cat(b.Begin(), b.GetLength() > 50 ? 50 : b.GetLength());
		        want += want.substr(0, want.size() > 50 ? 50 : want.size()); break;
		}
	}
	ASSERT_EQ(b.GetLength(), (int)want.size());
	EXPECT_EQ(std::string(b.Begin(), b.GetLength()), want);
	// Going up by 1000 and back leaves spare capacity for certain, so that Shrink has something to
	// give back.
	b.SetLength(b.GetLength() + 1000);
	b.SetLength((int)want.size());
	int before = b.GetAlloc();
	b.Shrink();
	EXPECT_LT(b.GetAlloc(), before);
	EXPECT_GE(b.GetAlloc(), b.GetLength());
	String s(b);
	ExpectText(s, want);

	StringBuffer p;
	p.Cat("0123456789", 10);
	p.Cat(p.Begin(), 10);
	// Each round doubles the buffer from itself: 20 bytes become 20 * 65536 = 1,310,720. The
	// source always ends exactly where the new bytes begin.
	for(int i = 0; i < 16; i++)
		p.Cat(p.Begin(), p.GetLength());
	EXPECT_EQ(std::string(p.Begin(), 20), "01234567890123456789");
	EXPECT_EQ(p.GetLength() % 20, 0);
	EXPECT_EQ(p.Begin()[p.GetLength() - 1], '9');
}

TEST(StringBuffer, CatGrowsByAtLeastTheLength) {
	StringBuffer b;
	b.SetLength(300);
	b.Cat("x", 1);
	EXPECT_EQ(b.GetAlloc(), 600) << "length + max(length, n)";
	// Fills the buffer, so the next append has to grow. There n is the larger term: 600 + max(600,
	// 1000) = 1600.
	b.SetLength(600);
	b.Cat(std::string(1000, 'y').c_str(), 1000);
	EXPECT_EQ(b.GetAlloc(), 1600);
	b.SetLength(1600);
	b.Expand();
	EXPECT_GE(b.GetAlloc(), 2400) << "length * 3 / 2, or more where the block grew in place";
}

TEST(StringDeath, LengthsPastTheIntRangePanic) {
	String s = Text(100);
	// Each death check runs its statement in a child process, so s is unchanged for the next one.
	// The source has only 100 bytes, so the length must be refused before anything is copied.
	EXPECT_DEATH(s.Cat(s.Begin(), INT_MAX - 50), "String is too big!");
	EXPECT_DEATH(s.Insert(3, s.Begin(), INT_MAX), "String is too big!");
	EXPECT_DEATH(s.Cat(s.Begin(), -1), "String is too big!");
	// Just one past the limit: 100 + INT_MAX - 99 is INT_MAX + 1. The small string and CatFill
	// below also exceed it by exactly one.
	EXPECT_DEATH(s.Reserve(INT_MAX - 99), "String is too big!");
	String small = "abc";
	EXPECT_DEATH(small.Cat(small.Begin(), INT_MAX - 2), "String is too big!");
	StringBuffer b;
	b.SetLength(500);
	volatile int huge = INT_MAX - 400; // opaque, so the compiler does not follow the fast path
	EXPECT_DEATH(b.Cat(b.Begin(), huge), "StringBuffer is too big \\(>2GB\\)!");
	EXPECT_DEATH(b.CatFill(' ', INT_MAX - 499), "StringBuffer is too big \\(>2GB\\)!");
	EXPECT_DEATH(b.Reserve(INT_MAX), "StringBuffer is too big \\(>2GB\\)!");
}

TEST(StringDeath, AGrowthStepThatCannotMoveTheLimitPanics) {
	// Expand is for a full buffer; on one whose length * 3 / 2 fits it would not grow.
	StringBuffer b;
	EXPECT_DEATH(b.Expand(), "^StringBuffer is too big!\n$");
	// A block of at least 1000 with 10 bytes in it: 10 * 3 / 2 = 15 lies far below the limit, so
	// the step would gain nothing.
	b.SetLength(1000);
	b.SetLength(10);
	EXPECT_DEATH(b.Expand(), "^StringBuffer is too big!\n$");
}

// While another fatal end is under way Panic returns; a length check must not go on with
// the length it rejected.
TEST(StringDeath, LengthChecksEndTheProcessEvenDuringAFatalEnd) {
	// Some sums look valid: 40 - 20 is 20 and 300 - 200 is 100. The checks must therefore refuse
	// the negative count itself and not only a total that is too large.
	struct { const char *what; void (*grow)(); } cases[] = {
		{"String::Insert", [] { String s = "abc"; volatile int n = -5; s.Insert(1, "x", n); }},
		{"String::Cat", [] { String s = Text(40); s.Cat(s.Begin(), -20); }},
		{"String::Reserve", [] { String s = Text(100); s.Reserve(INT_MAX - 99); }},
		{"StringBuffer::Cat", [] { StringBuffer b; b.SetLength(300); volatile int n = -200; b.Cat(b.Begin(), n); }},
		{"StringBuffer::CatFill", [] { StringBuffer b; b.CatFill(' ', -100); }},
		{"StringBuffer::Expand", [] { StringBuffer b; b.Expand(); }},
		{"WString::Insert", [] { WString w = L"abc"; w.Insert(1, L"x", -5); }},
		{"WStringBuffer::Cat", [] { WStringBuffer b; b.Cat(L"x", -3); }},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.what);
		// The first message starts the fatal end in the child process. If the call came back,
		// _exit(0) would report success, which a death check counts as a failure. The pattern
		// allows no second message.
		EXPECT_DEATH({
			ShowFatalMessage("Fatal error", "first");
			c.grow();
			_exit(0); // went on
		}, "^first\n$");
	}
}

TEST(StringDeath, ANegativeLengthIsAnAssertionFailure) {
	const char *volatile text = "abcdef";
	volatile int n = -1;
	EXPECT_DEATH(String(text, n), "Assertion failed");
	// The end lies before the start, which makes the length -3.
	EXPECT_DEATH(String(text + 3, text), "Assertion failed");
}

TEST(StringBuffer, ALargeBlockGrowsInPlaceWhenTheRoomBehindIsFree) {
	// A thread of its own whose heap starts without chunks: a whole chunk shrunk to one unit
	// leaves a single free block behind it, from which the buffer's block comes.
	const char *before = nullptr, *grown = nullptr, *expanded = nullptr, *small = nullptr, *smallGrown = nullptr;
	int capBefore = 0, capGrown = 0, capExpanded = 0;
	Thread t;
	t.Run([&] {
		// The pin holds its place in the chunk until the end, so the space behind the buffer's
		// block stays free for it to grow into.
		void *pin = MemAllocate(65264);
		size_t unit = 240;
		MemTryResize(pin, unit);
		StringBuffer b;
		b.SetLength(1000);
		memset(b.Begin(), 'g', 1000);
		before = b.Begin();
		capBefore = b.GetAlloc();
		b.SetLength(20000);
		grown = b.Begin();
		capGrown = b.GetAlloc();
		// Using the whole capacity makes the next single byte take the growth step.
		b.SetLength(b.GetAlloc());
		b.Cat('x');
		expanded = b.Begin();
		capExpanded = b.GetAlloc();
		bool kept = b.Begin()[0] == 'g' && b.Begin()[999] == 'g' && b.End()[-1] == 'x';
		// Reports lost text to the test's thread: a null pointer cannot equal before, so the check
		// on expanded fails there.
		if(!kept)
			expanded = nullptr;
		// At 800 bytes and less the block moves, even with free room behind it.
		StringBuffer c;
		c.SetLength(500);
		small = c.Begin();
		c.SetLength(700);
		smallGrown = c.Begin();
		MemRelease(pin);
	});
	t.Wait();
	// The block must be above the 800-byte limit from the start, or the comparisons below would
	// not be testing growth in place.
	ASSERT_GT(capBefore, 800);
	EXPECT_EQ(grown, before);
	EXPECT_GE(capGrown, 20000);
	EXPECT_EQ(expanded, before);
	// The buffer was full at capGrown, so the step asks for that length and half as much again.
	EXPECT_GE(capExpanded, capGrown + capGrown / 2);
	EXPECT_NE(smallGrown, small);
}

TEST(Exc, IsAStringMessage) {
	try {
		throw Exc("disk on fire");
	}
	catch(const String& e) {
		// Catching by String works because Exc derives from it, and the message is the string
		// itself.
		EXPECT_EQ(e, "disk on fire");
	}
	EXPECT_THROW(throw ExitExc(), ExitExc);
	// Exc adds no virtual functions to String, and ExitExc carries no data, so it can be
	// recognised only by its type.
	static_assert(!std::is_polymorphic_v<Exc>);
	static_assert(std::is_empty_v<ExitExc>);
}
