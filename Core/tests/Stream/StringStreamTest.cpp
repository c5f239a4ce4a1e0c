// Tests of StringStream: mode switches, growth, seeking, sizing and the limits.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <random>
#include <string>

using namespace Qel;

TEST(StringStream, ReadThenWriteKeepsContentAndPosition) {
	StringStream s(String("abc"));
	EXPECT_EQ(s.Get(), 'a');
	EXPECT_EQ(s.Get(), 'b');
	// Two reads left the position at 2, so the write replaces the 'c'; the next one is at the end
	// and appends.
	s.Put('X');
	EXPECT_EQ(s.GetResult(), "abX");
	s.Put('Y');
	EXPECT_EQ(s.GetResult(), "abXY");
	EXPECT_EQ(s.GetPos(), 4);
	EXPECT_EQ(s.Get(), -1);
}

TEST(StringStream, SizeCountsTheWrittenBytesNotTheRoom) {
	StringStream s;
	s.Put('a');
	EXPECT_EQ(s.GetSize(), 1);
	EXPECT_EQ(s.GetResult().GetLength(), 1);
}

TEST(StringStream, OpenersSetTheirStyleAndClearErrors) {
	StringStream s;
	EXPECT_EQ(s.GetStyle(), STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	// A throwing mode and an error are set on purpose, so that the equal styles below prove that
	// Open dropped both. Open adds STREAM_LOADING, Create takes it away again.
	s.LoadThrowing();
	s.SetError(5);
	s.Open("x");
	EXPECT_EQ(s.GetStyle(), STREAM_LOADING | STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	s.Create();
	EXPECT_EQ(s.GetStyle(), STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	EXPECT_EQ(s.GetSize(), 0);
}

TEST(StringStream, SeekPastTheEndGrowsWithZerosAndSetSizeCuts) {
	StringStream s;
	s.Seek(10);
	EXPECT_EQ(s.GetSize(), 10);
	EXPECT_EQ(s.GetPos(), 10);
	s.SetSize(3);
	EXPECT_EQ(s.GetSize(), 3);
	// The position was 10 and is pulled back to the new end; growing, as with SetSize(7) below,
	// leaves it where it is.
	EXPECT_EQ(s.GetPos(), 3);
	EXPECT_EQ(s.GetResult(), String("\0\0\0", 3));

	StringStream t;
	t.Put("abcdef", 6);
	t.SetSize(2);
	t.Seek(5); // the bytes cut off earlier must not come back
	EXPECT_EQ(t.GetResult(), String("ab\0\0\0", 5));
	t.SetSize(7);
	EXPECT_EQ(t.GetPos(), 5);
	EXPECT_EQ(t.GetResult(), String("ab\0\0\0\0\0", 7));
}

TEST(StringStream, GetResultTwiceIsStable) {
	StringStream s;
	s.Put("hello", 5);
	String a = s.GetResult();
	String b = s.GetResult();
	EXPECT_EQ(a, b);
	EXPECT_EQ(s.GetPos(), 5);
	s.Seek(1);
	// Writes after a result was taken, so the stream must not change bytes that the strings a and
	// b still show.
	s.Put('E');
	EXPECT_EQ(s.GetResult(), "hEllo");
	EXPECT_EQ(a, "hello"); // an earlier result does not change
}

TEST(StringStream, OpenSharesTheCallersStringWithoutChangingIt) {
	String text(std::string(1000, 'a').c_str());
	StringStream s(text);
	// The position after opening is 0, so this write hits the first byte of the text and would
	// show in the caller's string if the stream wrote into shared bytes.
	s.Put('b');
	EXPECT_EQ(text[0], 'a');
	EXPECT_EQ(s.GetResult()[0], 'b');
}

TEST(StringStream, ManySmallWritesAndReadsMatchAModel) {
	// A fixed seed repeats the same 20,000 steps in each run, so a failure can be reproduced.
	std::mt19937 rnd(7);
	StringStream s;
	std::string model;
	int64 at = 0;
	for(int i = 0; i < 20000; i++) {
		// Of ten values five write a byte, two write a block, and one each reads a byte, seeks and
		// reads a block.
		int op = rnd() % 10;
		if(op < 5) {
			char c = 'a' + rnd() % 26;
			s.Put(c);
			// The position never passes the end of the model, so a write either replaces a byte or
			// appends exactly one.
			if(at < (int64)model.size())
				model[at] = c;
			else
				model += c;
			at++;
		}
		else if(op < 7) {
			int n = rnd() % 300;
			std::string block(n, char('A' + rnd() % 26));
			s.Put(block.data(), n);
			// Grown first, so that replace swaps n bytes for n bytes. With a size of 100, at = 90
			// and n = 30 the model becomes 120 long.
			if(at + n > (int64)model.size())
				model.resize(at + n);
			model.replace(at, n, block);
			at += n;
		}
		else if(op < 8) {
			int c = s.Get();
			EXPECT_EQ(c, at < (int64)model.size() ? (byte)model[at] : -1);
			if(c >= 0)
				at++;
		}
		else if(op < 9) {
			// The end itself is a valid target, from which the next write appends; the + 1 also
			// avoids a division by zero while the model is empty.
			at = rnd() % (model.size() + 1);
			s.Seek(at);
		}
		else {
			char b[64];
			int n = (int)s.Get(b, 64);
			int expect = (int)std::min<int64>(64, model.size() - at);
			// Stops here on a difference, since the position would no longer match the model and
			// later steps would fail for no reason of their own.
			ASSERT_EQ(n, expect);
			EXPECT_EQ(std::string(b, n), model.substr(at, n));
			at += n;
		}
		ASSERT_EQ(s.GetPos(), at);
		ASSERT_EQ(s.GetSize(), (int64)model.size());
	}
	String r = s.GetResult();
	EXPECT_EQ(std::string(r.Begin(), r.GetLength()), model);
}

TEST(StringStream, ReserveKeepsTheContent) {
	StringStream s;
	s.Put("abc", 3);
	// Only room is asked for: the size stays 3 and the next write goes on at the same position.
	s.Reserve(100000);
	EXPECT_EQ(s.GetSize(), 3);
	s.Put("d", 1);
	EXPECT_EQ(s.GetResult(), "abcd");
}

TEST(StringStream, LimitThrowsAndKeepsWhatFits) {
	StringStream s;
	s.SetLimit(200);
	std::string block(150, 'x');
	s.Put(block.data(), 150);
	// 150 + 50 reaches the limit exactly, which is still allowed.
	s.Put(block.data(), 50);
	EXPECT_EQ(s.GetSize(), 200);
	EXPECT_THROW(s.Put('y'), StringStream::LimitExc);
	EXPECT_THROW(s.Put(block.data(), 10), StreamError);
	EXPECT_EQ(s.GetSize(), 200);
	s.Seek(0);
	s.Put('z'); // rewriting inside the limit is fine
	EXPECT_EQ(s.GetResult()[0], 'z');
}

// The room grows by at least 128 bytes, but never lets a write pass a smaller limit.
TEST(StringStream, ASmallLimitHoldsForEveryWayOfGrowing) {
	// Each way asks for more than the limit of 10 set below: 20, 40 and 80 bytes written, a
	// position of 11 and a size of 50.
	struct { const char *what; void (*grow)(StringStream& s); } cases[] = {
		{"single bytes", [](StringStream& s) { for(int i = 0; i < 20; i++) s.Put('a'); }},
		{"small blocks", [](StringStream& s) { for(int i = 0; i < 20; i++) s.Put("ab", 2); }},
		{"integers", [](StringStream& s) { for(int i = 0; i < 20; i++) s.Put32(i); }},
		{"seek", [](StringStream& s) { s.Seek(11); }},
		{"set size", [](StringStream& s) { s.SetSize(50); }},
	};
	for(auto c : cases) {
		SCOPED_TRACE(c.what);
		StringStream s;
		s.SetLimit(10);
		EXPECT_THROW(c.grow(s), StringStream::LimitExc);
		// Not an exact size, because the ways differ in how much went in before the exception.
		EXPECT_LE(s.GetSize(), 10);
		EXPECT_LE(s.GetResult().GetLength(), 10);
	}
	// A limit set on a stream that holds more: writes below it still go in, none beyond.
	StringStream s;
	s.Put(std::string(50, 'x').c_str());
	s.SetLimit(10);
	EXPECT_THROW(s.Put('y'), StringStream::LimitExc);
	// Position 20 lies inside the content of 50 bytes but beyond the limit, so even replacing a
	// byte there throws.
	s.Seek(20);
	EXPECT_THROW(s.Put('y'), StringStream::LimitExc);
	s.Seek(3);
	s.Put('y');
	EXPECT_EQ(s.GetSize(), 50);
	EXPECT_EQ(s.GetResult().Mid(0, 5), "xxxyx");
	// Up to the limit everything fits.
	StringStream t;
	t.SetLimit(10);
	t.Put("0123456789", 10);
	// Seeking to the end needs no growth and so passes with a full stream.
	t.Seek(10);
	EXPECT_EQ(t.GetResult(), "0123456789");
	t.Seek(4);
	t.Put('x');
	EXPECT_EQ(t.GetResult(), "0123x56789");
}

TEST(StringStream, ReserveStopsAtTheLimit) {
	StringStream s;
	s.SetLimit(1000);
	s.Put("abc");
	// The request is far beyond the limit and is cut down to it without an exception; 3 + 997
	// bytes then fill the stream to 1000.
	s.Reserve(100000000);
	std::string rest(997, 'r');
	s.Put(rest.data(), 997);
	EXPECT_THROW(s.Put('!'), StringStream::LimitExc);
	EXPECT_EQ(s.GetSize(), 1000);
	int before = MemoryUsedKb();
	StringStream big;
	big.SetLimit(1000);
	big.Reserve(50000000);
	// The full request would be about 48,800 KB, so a rise below 1000 KB shows that it was not
	// taken.
	EXPECT_LT(MemoryUsedKb() - before, 1000) << "no room beyond the limit is taken";
}

TEST(StringStreamDeathTest, TwoGigabytesIsAPanic) {
	// A panic ends the process, so the statement runs in a child process, whose error output must
	// match the text.
	EXPECT_DEATH({
		StringStream s;
		s.Seek(INT_MAX - 50);
	}, "2GB StringStream limit exceeded");
}
