// Tests of MemStream, MemReadStream and SizeStream.
#include "Fixtures.h"
#include <gtest/gtest.h>

using namespace Qel;

TEST(MemStream, WritesFitTheBlockOrFailWhole) {
	char block[4] = { '.', '.', '.', '.' };
	MemStream s(block, 4);
	EXPECT_EQ(s.GetStyle(), STREAM_LOADING | STREAM_READ | STREAM_WRITE | STREAM_SEEK);
	// Four bytes fill the block exactly without an error; only the fifth one fails.
	s.Put("abcd", 4);
	EXPECT_FALSE(s.IsError());
	s.Put('e');
	EXPECT_EQ(s.GetError(), -1);

	// Five bytes into a block of four are refused as a whole. The block still holds what the first
	// stream wrote, and the position has not moved.
	MemStream t(block, 4);
	t.Put("12345", 5);
	EXPECT_EQ(t.GetError(), -1);
	EXPECT_EQ(std::string(block, 4), "abcd"); // nothing written
	EXPECT_EQ(t.GetPos(), 0);
}

TEST(MemStream, ReadsSeeksAndSize) {
	char block[] = "0123456789";
	MemStream s(block, 10);
	EXPECT_EQ(s.GetSize(), 10);
	s.Seek(8);
	char b[5];
	EXPECT_EQ(s.Get(b, 5), 2);
	EXPECT_EQ(std::string(b, 2), "89");
	s.Seek(2);
	// Reading and writing share one position: the write at 2 moves it to 3, where the next read
	// finds '3'.
	s.Put('X');
	EXPECT_EQ(block[2], 'X');
	EXPECT_EQ(s.Get(), '3');
	// A negative position is clamped to 0.
	s.Seek(-5);
	EXPECT_EQ(s.GetPos(), 0);
}

TEST(MemStream, EmptyStreamsReadNothingAndFailWrites) {
	MemStream s;
	EXPECT_EQ(s.Get(), -1);
	s.Put('x');
	EXPECT_EQ(s.GetError(), -1);
	MemReadStream r;
	EXPECT_EQ(r.Get(), -1);
}

TEST(MemReadStream, IsReadOnlyAndSeeksStopAtTheEnd) {
	const char data[] = "0123456789";
	MemReadStream s(data, 10);
	EXPECT_EQ(s.GetStyle(), STREAM_LOADING | STREAM_READ | STREAM_SEEK);
	s.Seek(100);
	EXPECT_EQ(s.GetPos(), 10);
	s.Seek(3);
	EXPECT_EQ(s.Get(), '3');
	s.Put('x');
	EXPECT_EQ(s.GetError(), -1);
	// The error is cleared so that the block write has to raise it again by itself; the single
	// byte and the block are separate calls.
	s.ClearError();
	s.Put("xy", 2);
	EXPECT_EQ(s.GetError(), -1);
	EXPECT_EQ(data[4], '4');
}

TEST(SizeStream, CountsEverythingWritten) {
	SizeStream s;
	EXPECT_EQ(s.GetStyle(), STREAM_WRITE);
	// 1000 single bytes and a block of 5000 give 6000; the 4 bytes of Put32 and a fill of 300 then
	// make 6304.
	for(int i = 0; i < 1000; i++)
		s.Put(i);
	static char block[5000];
	s.Put(block, 5000);
	EXPECT_EQ(s.GetSize(), 6000);
	s.Put32(1);
	s.PutFill(0, 300);
	EXPECT_EQ(s.GetSize(), 6304);
	EXPECT_FALSE(s.IsError());
}
