// Tests of the per-thread random generator and of Uuid generation and text. The expected
// sequences come from a reference implementation of the published xoshiro256**.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <string.h>
#include <thread>

using namespace Qel;

// Pins seeded draws to fixed values, then checks bounds, thread separation and the Uuid built from
// two draws. The tests share one piece of state, the calling thread's generator: SeedRandom puts
// it at a known start, each draw moves it on, and ReseedRandom takes it off the seeded sequence.
// So a test seeds before it compares with fixed numbers, and the order and number of draws after
// that decide what it sees.
TEST(Random, SequenceAfterASeed) {
	struct Case { dword seed; uint64 out[6]; } cases[] = {
		{0, {0x000000108E8D7180ULL, 0x000000108E8D9E80ULL, 0x00211D1AE302B980ULL,
		     0x54811D0FAB8D8800ULL, 0x04E5D0917301F28DULL, 0x1CC2FBC7808D692DULL}},
		{1, {0x000000108E8D8800ULL, 0x000000108E8D5B00ULL, 0x00211D1B10028C80ULL,
		     0x05C11D0FD88D4480ULL, 0xFC7620B91901C58DULL, 0x19F2A0B9DABAADCDULL}},
		// seed + 12345678 wraps modulo 2^32
		{0xFFFFFFFF, {0x000000108E8D5B00ULL, 0x000000108E8D2E00ULL, 0x00211D1AB6028C80ULL,
		              0x54811D10328DCB80ULL, 0x50D576911900B78DULL, 0x3611EED5DA8BAA8DULL}},
		{2024, {0x000000108F3F5580ULL, 0x000000108F3F8280ULL, 0x00211E7EAB015180ULL,
		        0x27811E87243F6C00ULL, 0x6B8D5AEEA301F29FULL, 0x297E335A5113E23FULL}},
	};
	for(const Case& c : cases) {
		SeedRandom(c.seed);
		for(int i = 0; i < 6; i++)
			EXPECT_EQ(RandomUInt64(), c.out[i]) << "seed " << c.seed << " output " << i;
		// After the second seeding RandomUInt32 returns the low half of the first output but uses
		// up the whole 64-bit draw, so the fill that follows begins at out[1].
		SeedRandom(c.seed);
		EXPECT_EQ(RandomUInt32(), (dword)c.out[0]) << "seed " << c.seed;
		uint64 fill[5] = {};
		RandomFill64(fill, 4);
		for(int i = 0; i < 4; i++)
			EXPECT_EQ(fill[i], c.out[i + 1]) << "seed " << c.seed << " fill " << i;
		EXPECT_EQ(fill[4], 0u);
	}
	// Against the published step, computed here, over a long run of each seed.
	for(dword seed : {0u, 7u, 0xFFFFFFF0u}) {
		// A second generator runs in step with the library's. Its four words start at seed +
		// 12345678 + i, each cut to 32 bits before widening: for seed 0xFFFFFFF0 the first is
		// 12345662.
		uint64 s[4];
		for(int i = 0; i < 4; i++)
			s[i] = (dword)(seed + 12345678 + i);
		auto rotl = [](uint64 x, int k) { return (x << k) | (x >> (64 - k)); };
		SeedRandom(seed);
		for(int i = 0; i < 1000; i++) {
			// The output and t both come from s[1] before the step changes it, so this line must
			// stay ahead of the XORs.
			uint64 want = rotl(s[1] * 5, 7) * 9, t = s[1] << 17;
			s[2] ^= s[0];
			s[3] ^= s[1];
			s[1] ^= s[2];
			s[0] ^= s[3];
			s[2] ^= t;
			s[3] = rotl(s[3], 45);
			ASSERT_EQ(RandomUInt64(), want) << "seed " << seed << " output " << i;
		}
	}
	SeedRandom(0);
	uint64 first = (uint64)12345679 * 5;
	EXPECT_EQ(RandomUInt64(), ((first << 7) | (first >> 57)) * 9) << "the first output after SeedRandom(0)";
}

TEST(Random, FillOfNothingDrawsNothing) {
	SeedRandom(0);
	uint64 v = 7;
	RandomFill64(&v, 0);
	// Zero and negative counts write nothing and leave the state alone, so the next draw is still
	// the first output of seed 0.
	RandomFill64(&v, -3);
	EXPECT_EQ(v, 7u);
	EXPECT_EQ(RandomUInt64(), 0x000000108E8D7180ULL);
}

TEST(Random, BoundedDrawsAfterASeed) {
	SeedRandom(7);
	const dword small[] = {0, 0, 0, 0, 7, 3, 1, 5, 0, 2, 2, 0};
	for(dword want : small)
		EXPECT_EQ(RandomBelow(10), want);
	SeedRandom(7);
	// These follow from the low bits of the raw draws. The first output of seed 7 is 0x108E8E0F00;
	// its low 20 bits, enough for 1000003, are 0xE0F00 = 921344.
	const dword large[] = {921344, 909824, 74880, 950144, 139149, 992141};
	for(dword want : large)
		EXPECT_EQ(RandomBelow(1000003), want);
	SeedRandom(7);
	const uint64 wide[] = {0x108E8E0F00ULL, 0x108E8DE200ULL, 0x11D1C1E012480ULL, 0x11D0ECA8E7F80ULL};
	for(uint64 want : wide)
		EXPECT_EQ(RandomBelow64(1000000000000007ULL), want);
	SeedRandom(7);
	// The first value is the first draw shifted right by 11 and divided by 2^53: 0x108E8E0F00 >>
	// 11 is 34722241, which gives 3.8549e-09. Such a quotient is exact in a double, so equality
	// can be asked for.
	const double unit[] = {3.854943142478362e-09, 3.8549425873668497e-09,
	                       0.00050527512030784649, 0.15431386576761408};
	for(double want : unit)
		EXPECT_EQ(RandomDouble(), want);
}

TEST(Random, BoundsHold) {
	ReseedRandom();
	for(int i = 0; i < 1000; i++)
		ASSERT_EQ(RandomBelow(1), 0u);
	for(int i = 0; i < 1000; i++)
		ASSERT_EQ(RandomBelow64(1), 0u);
	struct Case { dword n; } cases[] = {{2}, {3}, {7}, {8}, {9}, {1000}, {65537}, {0x7FFFFFFF},
	                                   {0x80000000u}, {0x80000001u}, {0xFFFFFFFFu}};
	for(const Case& c : cases) {
		dword top = 0;
		for(int i = 0; i < 4000; i++) {
			dword x = RandomBelow(c.n);
			ASSERT_LT(x, c.n) << c.n;
			top = x > top ? x : top;
		}
		EXPECT_GE(top, c.n / 2) << c.n; // the upper half is reached
	}
	// 2^31 + 1: all 32 bits are drawn, and values above 2^30 come up.
	int above = 0;
	// About half of the values below 2^31 + 1 exceed 2^30, so some 500 hits are expected and 300
	// leaves wide room for chance.
	for(int i = 0; i < 1000; i++)
		above += RandomBelow(0x80000001u) > 0x40000000u;
	EXPECT_GT(above, 300);
	for(uint64 n : {3ULL, 1ULL << 40, (1ULL << 63) + 1, ~0ULL})
		for(int i = 0; i < 1000; i++)
			ASSERT_LT(RandomBelow64(n), n) << n;
	for(int i = 0; i < 100000; i++) {
		double d = RandomDouble();
		ASSERT_GE(d, 0.0);
		ASSERT_LT(d, 1.0);
	}
}

TEST(Random, ReseedLeavesTheSeededSequence) {
	SeedRandom(0);
	ReseedRandom();
	EXPECT_NE(RandomUInt64(), 0x000000108E8D7180ULL);
}

TEST(Random, ThreadsHaveTheirOwnSequences) {
	// Seeded alike, two threads draw alike, and neither disturbs the other or this one.
	// The draws go to arrays of this frame, so the threads leave no blocks behind.
	SeedRandom(1);
	uint64 a[200], b[200], fresh1[4], fresh2[4];
	auto draw = [](uint64 *t, int n) {
		for(int i = 0; i < n; i++)
			t[i] = RandomUInt64();
	};
	std::thread t1([&] { SeedRandom(2024); draw(a, 200); });
	std::thread t2([&] { SeedRandom(2024); draw(b, 200); });
	// Both threads must end before their arrays are read.
	t1.join();
	t2.join();
	EXPECT_EQ(memcmp(a, b, sizeof(a)), 0);
	EXPECT_EQ(a[0], 0x000000108F3F5580ULL);
	// This thread was seeded with 1 before the others ran, and its first output is still to come.
	EXPECT_EQ(RandomUInt64(), 0x000000108E8D8800ULL);

	// Unseeded threads start from their own entropy.
	std::thread t3([&] { draw(fresh1, 4); });
	std::thread t4([&] { draw(fresh2, 4); });
	t3.join();
	t4.join();
	EXPECT_NE(memcmp(fresh1, fresh2, sizeof(fresh1)), 0);
}

TEST(Uuid, TextIsFourWordsOfHexDigits) {
	struct Case { dword a, b, c, d; const char *text; } cases[] = {
		{1, 0, 0, 255, "000000010000000000000000000000FF"},
		{0x89ABCDEF, 0x01234567, 0xFEDCBA98, 0x76543210, "89ABCDEF01234567FEDCBA9876543210"},
		{0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"},
		{0, 0, 0, 0, "00000000000000000000000000000000"},
	};
	for(const Case& c : cases) {
		Uuid u;
		u.a = c.a;
		u.b = c.b;
		u.c = c.c;
		u.d = c.d;
		EXPECT_EQ(u.ToString(), c.text);
	}
}

TEST(Uuid, GeneratedFromTwoDraws) {
	// The first draw gives a (low half) and b, the second c and d.
	SeedRandom(0);
	Uuid u;
	u.Generate();
	EXPECT_EQ(u.a, 0x8E8D7180u);
	EXPECT_EQ(u.b, 0x10u);
	EXPECT_EQ(u.c, 0x8E8D9E80u);
	EXPECT_EQ(u.d, 0x10u);
	EXPECT_EQ(u.ToString(), "8E8D7180000000108E8D9E8000000010");

	ReseedRandom();
	// Starts empty, so the first pass has no earlier Uuid to compare with; after that only
	// neighbours are compared.
	String previous;
	for(int i = 0; i < 200; i++) {
		u.Generate();
		ASSERT_NE(u.a | u.b | u.c | u.d, 0u);
		String s = u.ToString();
		ASSERT_EQ(s.GetLength(), 32);
		for(char ch : s)
			ASSERT_TRUE((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F')) << s;
		ASSERT_NE(s, previous);
		previous = s;
	}
}
