/*
 * Checks the diagnostic helpers: durations and hex dumps as text, a memory pattern check, type
 * names, timing probes, hit counters and the crash handler. What goes to the log in this process
 * is caught by CaptureLog, which puts a hook in place and collects the text in one shared string.
 * Reports written at the end of a program, and crashes, need a process of their own, so those
 * tests run a copy of AppChild.exe in a temporary folder and read the files it leaves there.
 */
#include "Fixtures.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <regex>
#include <string>
#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

// Global because the hook is a plain function with no object passed to it. Two CaptureLog scopes
// must not overlap, as the second would clear the first one's text.
std::string sLines;

int sCapture(const char *text, int length, int) {
	sLines.append(text, length);
	return 0;
}

// What reaches the log's line hook while the scope lasts.
class CaptureLog {
public:
	CaptureLog() {
		sLines.clear();
		previous = SetLogLineHook(sCapture);
	}
	~CaptureLog() { SetLogLineHook(previous); }
	const std::string& Text() const { return sLines; }

private:
	LogLineHook previous;
};

std::string Dump(const void *p, int size, bool addresses, int maximum = 1024) {
	StringStream out;
	HexDumpMemory(out, p, size, addresses, maximum);
	String r = out.GetResult();
	return std::string(r.Begin(), r.GetLength());
}

} // namespace

TEST(Diagnostics, FormatDuration) {
	// The unit is the largest that keeps the number at 1 or more: 0.0005 s becomes 500.00 us. Zero
	// and the negative case end up in ns. Numbers are padded to five characters and units to two,
	// so that columns line up.
	struct Case {
		double      seconds;
		const char *text;
	} cases[] = {
		{0.5, "500.00 ms"}, {2, " 2.00 s "}, {1, " 1.00 s "}, {0.001, " 1.00 ms"},
		{0.0005, "500.00 us"}, {1e-6, " 1.00 us"}, {2.5e-8, "25.00 ns"}, {0, " 0.00 ns"},
		{-1e-9, "-1.00 ns"}, {125, "125.00 s "},
	};
	for(const Case& c : cases)
		EXPECT_EQ(FormatDuration(c.seconds), c.text) << c.seconds;
}

TEST(Diagnostics, HexDump) {
	// The space after \x80 is needed: a hex escape takes in every hex digit that follows, and
	// "cdef" would become part of it.
	char data[21] = "AB\x01\x7f\x80 cdefghijklmnop";
	// A row holds 16 bytes, so 20 bytes make two rows, the second padded to keep the text column
	// in place. 01 and 80 show as dots, 7F as itself.
	EXPECT_EQ(Dump(data, 20, false),
	          "    +0 41 42 01 7F 80 20 63 64 65 66 67 68 69 6A 6B 6C     AB.\x7f. cdefghijkl\n"
	          "   +16 6D 6E 6F 70                                         mnop            \n");
	EXPECT_EQ(Dump(data, 20, false, 3),
	          "    +0 41 42 01                                            AB.             \n");
	EXPECT_EQ(Dump(data, 0, false), "");
	char address[16];
	snprintf(address, sizeof(address), "0x%08X", (unsigned)(uintptr_t)data);
	// The 50 blanks are 15 absent bytes of three columns each, 45, and the usual gap of five
	// before the text.
	EXPECT_EQ(Dump(data, 1, true), std::string("    +0 ") + address + " 41" + std::string(46 + 4, ' ') + "A" +
	                                   std::string(15, ' ') + "\n");
}

TEST(Diagnostics, DumpMemorySafe) {
	char data[4] = {1, 2, 3, 4};
	StringStream out;
	DumpMemorySafe(out, data, 4, 1024);
	String text = out.GetResult();
	EXPECT_EQ(text.Mid(0, text.Find('\n') + 1), Sprintf("Memory at 0x%08X, size 0x4 = 4\n", (unsigned)(uintptr_t)data));
	EXPECT_NE(text.Find(" 01 02 03 04 "), -1);
	// Reserved but never committed, so the address is valid to name while a read of it faults. The
	// dump must then keep its heading and put the violation line in place of the rows.
	void *reserved = VirtualAlloc(nullptr, 4096, MEM_RESERVE, PAGE_NOACCESS);
	StringStream bad;
	DumpMemorySafe(bad, reserved, 4096, 1024);
	EXPECT_EQ(bad.GetResult(), Sprintf("Memory at 0x%08X, size 0x1000 = 4096\n   <MEMORY ACCESS VIOLATION>\n",
	                                 (unsigned)(uintptr_t)reserved));
	VirtualFree(reserved, 0, MEM_RELEASE);
}

TEST(Diagnostics, LogHexAndDumps) {
	CaptureLog log;
	// The casts choose the overload: 64-bit values are written without leading zeros, a dword with
	// eight digits.
	LogHex((uint64)0x1F);
	LogHex((dword)0xAB);
	LogHexDump(String("xy"));
	LogHexDump(WString(L"A"));
	std::vector<String> lines = Lines(String(log.Text().c_str()));
	// One line for each LogHex and two for each dump, a heading and a row: 1 + 1 + 2 + 2 = 6.
	// ASSERT, because the lines are indexed next.
	ASSERT_EQ(lines.size(), 6u);
	EXPECT_EQ(lines[0], "0x1f");
	EXPECT_EQ(lines[1], "0x000000ab");
	EXPECT_NE(lines[2].Find("size 0x2 = 2"), -1);
	EXPECT_NE(lines[3].Find(" 78 79 "), -1);
	// One wide character is two bytes, the low one first: 41 00.
	EXPECT_NE(lines[4].Find("size 0x2 = 2"), -1);
	EXPECT_NE(lines[5].Find(" 41 00 "), -1);
}

TEST(Diagnostics, MagicArea) {
	byte area[1000];
	FillMagicArea(area, 1000);
	EXPECT_EQ(area[0], 0);
	EXPECT_EQ(area[257], 1);
	CheckMagicArea(area, 1000);
	// The death test's statement runs in a process of its own, so the flipped bit never reaches
	// this process's area. A single wrong bit must be enough to end the program.
	EXPECT_DEATH({
		area[300] ^= 1;
		CheckMagicArea(area, 1000);
	}, "^Failed magic area!\\n$");
}

TEST(Diagnostics, CleanTypeName) {
	EXPECT_EQ(CleanTypeName("class X"), "X");
	EXPECT_EQ(CleanTypeName("struct X"), "X");
	EXPECT_EQ(CleanTypeName("X"), "X");
	// "class " is stripped first and "struct " after it, once each. That is why both go here,
	// while "struct class X" keeps its "class". The space is part of the prefix, so "classX" stays
	// whole.
	EXPECT_EQ(CleanTypeName("class struct X"), "X");
	EXPECT_EQ(CleanTypeName("struct class X"), "class X");
	EXPECT_EQ(CleanTypeName("classX"), "classX");
}

TEST(Diagnostics, TimingProbeReports) {
	CaptureLog log;
	{
		TimingProbe idle("idle");
		EXPECT_EQ(idle.Report(), "TIMING idle           : No active hit");
		TimingProbe probe("nested");
		{
			// Sections of the same probe inside each other: only the outermost counts as a
			// measurement.
			TimedSection outer(probe);
			for(int i = 0; i < 2; i++) {
				TimedSection inner(probe);
				TimedSection innermost(probe);
			}
		}
		{
			TimedSection again(probe);
		}
		// Two outermost sections, outer and again. The calls are 1 + 2 * 2 + 1 = 6, and the
		// nesting starts at 0 for outer, so innermost is at 2.
		EXPECT_EQ(probe.count, 2);
		EXPECT_EQ(probe.calls, 6);
		EXPECT_EQ(probe.maxNesting, 2);
		EXPECT_LE(probe.minimum, probe.maximum);
		std::string report(probe.Report().Begin());
		// Times vary from run to run, so the pattern fixes only the layout, the divisor 2 and the
		// closing "2 - 6", which is deepest nesting and calls.
		std::regex layout(R"(TIMING nested         : [ \d.]+ [num ]s - [ \d.]+ [num ]s \([ \d.]+ [num ]s / 2 \), )"
		                  R"(min: [ \d.]+ [num ]s, max: [ \d.]+ [num ]s, nesting: 2 - 6)");
		EXPECT_TRUE(std::regex_match(report, layout)) << report;
	}
	// the destructors write the reports, the nested probe last constructed first
	std::regex written(R"(TIMING nested         : .*\r\nTIMING idle           : No active hit\r\n)");
	EXPECT_TRUE(std::regex_match(log.Text(), written)) << log.Text();
}

TEST(Diagnostics, HitCounterReports) {
	CaptureLog log;
	{
		HitCounter hits("loop");
		for(int i = 0; i < 3; i++)
			hits.count++;
	}
	// The inner block ends before this line because the counter reports from its destructor.
	EXPECT_EQ(log.Text(), "HITCOUNT loop: hit count = 3\r\n");
}

TEST(Diagnostics, ProbesReportAtTheEndOfTheProgram) {
	TempFolder tmp;
	String exe = tmp("probe.exe");
	ASSERT_TRUE(CopyFileA((TestProgramFolder() + "\\AppChild.exe").c_str(), exe, FALSE));
	std::string out;
	EXPECT_EQ(RunProgram("\"" + std::string(exe) + "\" probe", out, nullptr, exe), 0);
	std::vector<String> lines = Lines(LoadFile(tmp("probe.log")));
	// The log's first two lines come before the reports; the probe's and the counter's are the
	// third and fourth.
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_TRUE(lines[2].StartsWith("TIMING child probe    : ")) << lines[2];
	// Two calls, neither inside the other.
	EXPECT_TRUE(lines[2].EndsWith(", nesting: 0 - 2")) << lines[2];
	EXPECT_EQ(lines[3], "HITCOUNT child hits: hit count = 2");
}

TEST(Diagnostics, CrashHandlerWritesTheFileAndTheLogEntry) {
	TempFolder tmp;
	String exe = tmp("crash.exe");
	ASSERT_TRUE(CopyFileA((TestProgramFolder() + "\\AppChild.exe").c_str(), exe, FALSE));
	String log = tmp("crash.log");
	std::string out;
	int code = RunProgram("\"" + std::string(exe) + "\" crash abcdefghijklmnopqrstuvwxyz0123 \"" +
	                      std::string(log) + "\"", out, nullptr, exe);
	// The exit code arrives as a signed int, so it is cast to compare with the exception code.
	EXPECT_EQ((dword)code, 0xC0000005u) << out; // the prefix's post-mortem "debugger" ends it
	EXPECT_EQ(out, "crashing\n");
	// the suffix keeps its first 18 characters
	std::regex name(R"(crash\.exe crash\.exe\.\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.abcdefghijklmnopqr\.crash crash\.log )");
	std::string names = tmp.Names();
	ASSERT_TRUE(std::regex_match(names, name)) << names;
	String file;
	// The name holds the time of the crash, so the file is found by its extension; the listing
	// above has shown that there is just one.
	for(FindFile ff(tmp("*.crash")); ff.IsOpen(); ff.Next())
		file = LoadFile(tmp(ff.GetName()));
	ASSERT_GE(file.GetLength(), 24);
	dword head[6];
	// The file starts with six dwords, 24 bytes: version, exception code, address, parameter count
	// and the two parameters.
	memcpy(head, file.Begin(), 24);
	EXPECT_EQ(head[0], 1u);           // version
	EXPECT_EQ(head[1], 0xC0000005u);  // access violation
	EXPECT_EQ(head[3], 2u);           // parameters: written, at address 0
	EXPECT_EQ(head[4], 1u);
	EXPECT_EQ(head[5], 0u);
	EXPECT_GT(file.GetLength(), 24 + 64); // the stack follows
	std::vector<String> lines = Lines(LoadFile(log));
	ASSERT_EQ(lines.size(), 4u);
	EXPECT_EQ(lines[2], "============ CRASH ================================================");
	std::regex entry(R"(CRASH: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d code: 0xC0000005  address: 0x[0-9A-F]{8})");
	EXPECT_TRUE(std::regex_match(std::string(lines[3]), entry)) << lines[3];
	EXPECT_NE(lines[3].Find(Sprintf("0x%08X", head[2])), -1); // the same address as the file's
}

TEST(Diagnostics, CrashFileNames) {
	TempFolder tmp;
	String exe = tmp("crash.exe");
	ASSERT_TRUE(CopyFileA((TestProgramFolder() + "\\AppChild.exe").c_str(), exe, FALSE));
	std::string out;
	RunProgram("\"" + std::string(exe) + "\" crash \"\" \"" + std::string(tmp("a.log")) + "\" \"" +
	           std::string(tmp("named.crash")) + "\"", out, nullptr, exe);
	// The length is given because the text contains NULs: the version 1 as a little-endian dword.
	EXPECT_EQ(LoadFile(tmp("named.crash")).Mid(0, 4), String("\x01\0\0\0", 4));
	// a name longer than the crash file's setting holds is refused: the default name is used
	std::string longName = std::string(tmp.GetPath()) + "\\" + std::string(600, 'n') + ".crash";
	RunProgram("\"" + std::string(exe) + "\" crash \"\" \"" + std::string(tmp("b.log")) + "\" \"" +
	           longName + "\"", out, nullptr, exe);
	// The default name comes only from the second run. With an empty suffix it goes straight from
	// the time to ".crash", without an empty part between two dots.
	std::regex names(R"(a\.log b\.log crash\.exe crash\.exe\.\d{4}-\d\d-\d\d-\d\d-\d\d-\d\d\.crash named\.crash )");
	std::string found = tmp.Names();
	EXPECT_TRUE(std::regex_match(found, names)) << found;
	EXPECT_NE(LoadFile(tmp("b.log")).Find("============ CRASH"), -1);
}
