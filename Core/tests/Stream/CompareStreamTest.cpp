// Tests of CompareStream.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <string>

using namespace Qel;

namespace {

bool WritesEqual(const String& content, void (*write)(Stream&)) {
	StringStream other(content);
	CompareStream c(other);
	write(c);
	c.Close();
	EXPECT_FALSE(c.IsOpen());
	return c.IsEqual();
}

} // namespace

TEST(CompareStream, EqualOnlyForTheSameBytesAndSize) {
	struct { void (*write)(Stream&); bool equal; } cases[] = {
		{ [](Stream& s) { s.Put("hello", 5); },                   true },
		{ [](Stream& s) { s.Put("hell", 4); },                    false },
		{ [](Stream& s) { s.Put("help", 4); },                    false },
		{ [](Stream& s) { s.Put("hello!", 6); },                  false },
		{ [](Stream& s) { for(char c : std::string("hello")) s.Put(c); }, true },
		{ [](Stream& s) { s.Put("hexlo", 5); s.Seek(2); s.Put('l'); }, false },
		{ [](Stream& s) { s.Put("he", 2); s.Seek(4); s.Put('o'); s.Seek(2); s.Put("ll", 2); }, true },
		{ [](Stream& s) { s.Put("hello world", 11); s.SetSize(5); }, false },
		{ [](Stream&) {},                                          false },
	};
	for(auto& c : cases)
		EXPECT_EQ(WritesEqual("hello", c.write), c.equal);
}

TEST(CompareStream, LongContentDiffersAtAnyPosition) {
	std::string content(1000, 0);
	for(int i = 0; i < 1000; i++)
		content[i] = char(i * 7);
	String text(content.data(), 1000);
	for(int at : { 0, 1, 127, 128, 129, 255, 256, 500, 999 })
		for(int chunk : { 1, 13, 128, 200, 1000 }) {
			std::string w = content;
			w[at] ^= 1;
			StringStream other(text);
			CompareStream c(other);
			for(int i = 0; i < 1000; i += chunk)
				c.Put(w.data() + i, std::min(chunk, 1000 - i));
			c.Close();
			EXPECT_FALSE(c.IsEqual()) << at << " " << chunk;

			StringStream same(text);
			CompareStream d(same);
			for(int i = 0; i < 1000; i += chunk)
				d.Put(content.data() + i, std::min(chunk, 1000 - i));
			EXPECT_EQ(d.GetSize(), 1000);
			d.Close();
			EXPECT_TRUE(d.IsEqual()) << chunk;
		}
}

TEST(CompareStream, AClosedStreamComparesNothing) {
	CompareStream c;
	EXPECT_FALSE(c.IsOpen());
	c.Put("abc", 3);
	c.Close();
	EXPECT_FALSE(c.IsError());
}
