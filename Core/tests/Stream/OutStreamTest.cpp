// Tests of OutStream, TeeStream and NilStream.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace Qel;

namespace {

class RecordingOut : public OutStream {
public:
	// Holds one length per Out call, which shows where the stream cut its output.
	std::vector<dword> calls;
	std::string        data;

protected:
	void Out(const void *p, dword n) override {
		calls.push_back(n);
		data.append((const char *)p, n);
	}
};

} // namespace

TEST(OutStream, HandsOverWholeBlocks) {
	static char block[200000];
	// Each case lists write sizes, with -1 for a single byte, and the Out calls expected from
	// them. Buffered bytes go out before a write that no longer fits beside them: 30000 + 30000
	// stay together as 60000, but a third 30000 would make 90000, past the 65536 block, so it goes
	// out separately.
	struct { std::vector<int> writes; std::vector<dword> calls; } cases[] = {
		{ { 10 },                   { 10 } },
		{ { 70000 },                { 70000 } },
		{ { 65530, 10 },            { 65530, 10 } },
		{ { 65536, 1 },             { 65536, 1 } },
		{ { 30000, 30000, 30000 },  { 60000, 30000 } },
		{ { -1, -1, -1 },           { 3 } }, // single bytes
	};
	for(auto& c : cases) {
		RecordingOut s;
		std::string expect;
		for(int n : c.writes)
			if(n < 0) {
				s.Put('z');
				expect += 'z';
			}
			else {
				s.Put(block, n);
				expect.append(block, n);
			}
		// Close hands over what is still buffered; without it the last call of a case could be
		// missing.
		s.Close();
		EXPECT_EQ(s.calls, c.calls);
		EXPECT_EQ(s.data, expect);
	}
}

TEST(OutStream, SingleBytesFillTheBlockBeforeItGoesOut) {
	RecordingOut s;
	for(int i = 0; i < 65536 + 5; i++)
		s.Put(i);
	EXPECT_EQ(s.calls, std::vector<dword>({ 65536 }));
	// The position counts from the start of the current block, not over the whole output: 65541 -
	// 65536 = 5.
	EXPECT_EQ(s.GetPos(), 5);
	s.Flush();
	EXPECT_EQ(s.calls, std::vector<dword>({ 65536, 5 }));
}

TEST(OutStream, DestroyingDoesNotFlushButATeeDoes) {
	std::vector<dword> calls;
	{
		// The list lives outside the stream and is held by reference, so it can still be checked
		// after the stream is destroyed.
		struct Silent : OutStream {
			std::vector<dword>& calls;
			Silent(std::vector<dword>& c) : calls(c) {}
			void Out(const void *, dword n) override { calls.push_back(n); }
		} s(calls);
		s.Put("abc", 3);
	}
	EXPECT_TRUE(calls.empty());

	StringStream a, b;
	{
		TeeStream t(a, b);
		t.Put("tee", 3);
		// The tee buffers as well, so its targets stay empty until its destructor flushes.
		EXPECT_EQ(a.GetSize(), 0);
	}
	EXPECT_EQ(a.GetResult(), "tee");
	EXPECT_EQ(b.GetResult(), "tee");
}

TEST(NilStream, SwallowsWritesAndReadsNothing) {
	Stream& s = NilStream();
	EXPECT_EQ(&s, &NilStream());
	EXPECT_EQ(s.Get(), -1);
	EXPECT_EQ(s.Peek(), -1);
	static char block[100000];
	s.Put(block, 100000);
	s.Put('x');
	s.Put32(5);
	EXPECT_FALSE(s.IsError());
	EXPECT_TRUE(s.IsOpen());
}
