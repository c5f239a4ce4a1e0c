// The reading filter stream: its steps through the source, bulk reads served straight from
// the filter, the end, its position, and the callbacks that replace or stop the source.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <vector>

using namespace Qel;
using QelTest::TextLike;

namespace {

String ReadAll(Stream& s) {
	StringBuffer b;
	char h[1000];
	for(int n; (n = s.Get(h, 1000)) > 0;)
		b.Cat(h, n);
	return String(b);
}

// A Zlib decoder between the source and the reader.
struct Inflating {
	Zlib z;
	InFilterStream f;
	int ends = 0;

	explicit Inflating(Stream& in) {
		f.SetSource(in);
		f.Filter = [this](const void *p, int n) { z.Put(p, n); };
		f.End = [this] {
			ends++;
			z.End();
		};
		z.WhenOut = [this](const void *p, int n) { f.Out(p, n); };
		z.Decompress();
	}
};

} // namespace

TEST(InFilterStream, EmptySourceEndsOnce) {
	MemReadStream in("", 0);
	Inflating s(in);
	EXPECT_EQ(s.f.Get(), -1);
	EXPECT_EQ(s.f.Peek(), -1);
	EXPECT_TRUE(s.f.IsEof());
	char h[10];
	EXPECT_EQ(s.f.Get(h, 10), 0);
	EXPECT_EQ(s.ends, 1);
	EXPECT_TRUE(s.z.IsError()); // no compressed data at all
}

TEST(InFilterStream, ReadsInEveryWay) {
	String text = TextLike(200000, 9);
	String packed = ZCompressBytes(text);
	// Byte by byte, in lines, and in bulk reads of several sizes, each from the start.
	for(int piece : {1, 7, 4096, 10000, 300000}) {
		SCOPED_TRACE(piece);
		MemReadStream in(packed.Begin(), packed.GetLength());
		Inflating s(in);
		StringBuffer got;
		if(piece == 1)
			for(int c; (c = s.f.Get()) >= 0;)
				got.Cat(c);
		else {
			std::vector<char> h(piece);
			for(int n; (n = s.f.Get(h.data(), piece)) > 0;) {
				EXPECT_EQ(s.f.GetPos(), got.GetLength() + n);
				got.Cat(h.data(), n);
			}
		}
		EXPECT_EQ(String(got), text);
		EXPECT_EQ(s.f.GetPos(), text.GetLength());
		EXPECT_EQ(s.ends, 1);
		EXPECT_FALSE(s.z.IsError());
	}
	MemReadStream in(packed.Begin(), packed.GetLength());
	Inflating s(in);
	EXPECT_EQ(s.f.GetLine(), text.Mid(0, text.Find('\n')));
}

TEST(InFilterStream, BulkReadBeyondTheEndGivesWhatCame) {
	String text = TextLike(10000, 9);
	String packed = ZCompressBytes(text);
	MemReadStream in(packed.Begin(), packed.GetLength());
	Inflating s(in);
	char first[100];
	EXPECT_EQ(s.f.Get(first, 100), 100);
	std::vector<char> h(50000);
	EXPECT_EQ(s.f.Get(h.data(), 50000), 9900);
	EXPECT_EQ(String(h.data(), 9900), text.Mid(100));
	EXPECT_EQ(s.f.Get(h.data(), 10), 0);
}

TEST(InFilterStream, FilterEofStopsReadingTheSource) {
	String text = TextLike(3000, 9);
	String packed = ZCompressBytes(text) + "after the stream";
	MemReadStream in(packed.Begin(), packed.GetLength());
	InFilterStream f;
	Zlib z;
	f.SetSource(in);
	f.Filter = [&](const void *p, int n) { z.Put(p, n); };
	f.FilterEof = [&] { return z.IsStreamEnd(); };
	z.WhenOut = [&](const void *p, int n) { f.Out(p, n); };
	z.Decompress();
	EXPECT_EQ(ReadAll(f), text);
	EXPECT_EQ(z.GetTrailer(), "after the stream");
}

TEST(InFilterStream, MoreReplacesTheSource) {
	InFilterStream f;
	int steps = 0, outs = 0;
	f.More = [&] {
		if(++steps > 3)
			return false;
		f.Out("step ", 5);
		return true;
	};
	f.WhenOut = [&] { outs++; };
	EXPECT_EQ(ReadAll(f), "step step step ");
	EXPECT_EQ(outs, 3);
	EXPECT_EQ(steps, 4);

	f.Reset();
	steps = 0;
	EXPECT_EQ(f.GetPos(), 0);
	EXPECT_EQ(f.Get(), 's'); // the callbacks stay
}
