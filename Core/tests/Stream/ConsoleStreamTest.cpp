// Tests of the console streams (driven into a file) and of reading standard input.
#include "Fixtures.h"
#include <gtest/gtest.h>
#include <stdio.h>
#include <string>
#include <vector>

#include <windows.h>

using namespace Qel;

namespace {

// What a CoutStream writes in the given code page for the bytes, written one by one,
// and what has arrived after each byte.
std::vector<std::string> CoutSteps(const String& bytes, int codepage) {
	QelTest::TempFolder dir;
	String path = dir("cout.txt");
	HANDLE h = CreateFileA(path, GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_ALWAYS, 0, NULL);
	std::vector<std::string> steps;
	{
		CoutStream s(h, codepage);
		for(int i = 0; i < bytes.GetLength(); i++) {
			s.Put(bytes[i]);
			String now = LoadFile(path);
			steps.push_back(std::string(now.Begin(), now.GetLength()));
		}
	}
	CloseHandle(h);
	return steps;
}

std::string CoutOf(const String& bytes, int codepage) {
	auto steps = CoutSteps(bytes, codepage);
	return steps.empty() ? "" : steps.back();
}

} // namespace

TEST(ConsoleStream, LineEndsBecomeCrLf) {
	struct { const char *in; const char *out; } cases[] = {
		{ "a\n",     "a\r\n" },
		{ "a\r\n",   "a\r\n" },
		{ "\r\r",    "" },
		{ "x\ny\n",  "x\r\ny\r\n" },
	};
	for(auto& c : cases)
		EXPECT_EQ(CoutOf(c.in, 1252), c.out) << c.in;
}

TEST(ConsoleStream, Utf8GoesOutWhenComplete) {
	auto steps = CoutSteps(QelTest::Bytes("C3 A9"), 1252);
	EXPECT_EQ(steps[0], "");
	EXPECT_EQ(steps[1], "\xE9");
	EXPECT_EQ(CoutOf(QelTest::Bytes("C3 A9"), 65001), "\xC3\xA9");
	EXPECT_EQ(CoutOf(QelTest::Bytes("E2 82 AC 41"), 1252), "\x80" "A"); // the euro sign in 1252
	// Without a console the output code page reads 0, the ANSI code page (1252 here).
	EXPECT_EQ(CoutOf(QelTest::Bytes("C3 A9"), 0), "\xE9");
	// A stray continuation byte holds everything after it back.
	EXPECT_EQ(CoutOf(QelTest::Bytes("41 80 42"), 1252), "A");
}

TEST(ConsoleStream, SharedStreamsAreOpen) {
	EXPECT_EQ(&Cout(), &Cout());
	EXPECT_EQ(&Cerr(), &Cerr());
	EXPECT_TRUE(Cout().IsOpen());
	EXPECT_TRUE(Cerr().IsOpen());
	EXPECT_EQ(Cout().Get(), -1);
	// Without a console these only must not fail.
	DisableEcho();
	EnableEcho(true);
	SetConsoleOutputUtf8();
}

// A process of its own (the death test's), whose standard error the test reads: Cerr writes
// there unchanged, and so does Cout, pointed there before its first use. (The death test
// reads the output in text mode, so Cout's CR LF may come back as LF.)
TEST(ConsoleStreamDeathTest, SharedStreamsWriteToTheStandardHandles) {
	EXPECT_EXIT({
		Cerr() << "err\n";
		Cerr().Put("\rZ", 2);
		SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
		Cout() << "out\n";
		_exit(0);
	}, testing::ExitedWithCode(0), "^err\n\rZout\r?\n$");
}

TEST(ConsoleStream, ReadStdInLines) {
	QelTest::TempFolder dir;
	String path = dir("stdin.txt");
	ASSERT_TRUE(SaveFile(path, String("x\r\n\nlast", 8)));
	ASSERT_TRUE(freopen(path, "r", stdin)); // text mode, as the run time opens standard input
	EXPECT_EQ(ReadStdIn(), "x\r");
	String empty = ReadStdIn();
	EXPECT_TRUE(empty.IsEmpty());
	EXPECT_FALSE(empty.IsNullMarker());
	EXPECT_EQ(ReadStdIn(), "last");
	EXPECT_TRUE(ReadStdIn().IsNullMarker());
	fclose(stdin);
}
