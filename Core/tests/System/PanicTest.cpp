// Tests of the fatal paths, the system error texts and the elapsed-time functions.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <windows.h>
#include <io.h>
#include <stdlib.h>

using namespace Qel;

namespace {

// Runs the fatal paths in the child processes of death tests and matches what they leave on stderr
// or in a log file; error texts, timing and the abort exception are checked in the test process
// itself. Hooks and the panicking state are set only inside the death statements, so they end with
// the child and cannot reach another test. Err writes straight to descriptor 2, so its text needs
// no flush even when the child leaves through _exit.
void Err(const char *s) { _write(2, s, (unsigned)strlen(s)); }

} // namespace

// ShowFatalMessage writes its text and returns; from then on IsPanicking holds, and Panic and
// AssertFailed come back silently. Exit code 7 proves that control got past all three calls.
TEST(PanicDeath, ASecondFatalErrorReturnsWithoutWriting) {
	EXPECT_EXIT(
		{
			ShowFatalMessage("Fatal error", "first");
			Panic("second");
			AssertFailed("x.cpp", 1, "third");
			Err(IsPanicking() ? "returned\n" : "not panicking\n");
			_exit(7);
		},
		testing::ExitedWithCode(7), "^first\nreturned\n$");
}

TEST(PanicDeath, TheHookShowsTheFatalMessage) {
	// The pattern is anchored at both ends, so a message shown by the hook must not also appear as
	// plain text on stderr.
	EXPECT_DEATH(
		{
			// The window core's box answers which button closed it.
			SetMessageBoxHook([](const char *title, const char *text) -> int {
				Err("[");
				Err(title);
				Err("|");
				Err(text);
				Err("]");
				return IDOK;
			});
			Panic("Too many items in container!");
		},
		"^\\[Fatal error\\|Too many items in container!\\]$");
}

TEST(PanicDeath, AssertionMessage) {
	EXPECT_DEATH(AssertFailed("Core/Vector.h", 123, "i >= 0 && i < items"),
	             "^Assertion failed in Core/Vector.h, line 123\ni >= 0 && i < items\n\n$");
	// The assert hook runs first and does not replace the normal output, so the message appears
	// twice. The hook's text ends in one newline; the stderr copy has a second.
	EXPECT_DEATH(
		{
			SetAssertHook([](const char *m) { Err("hook: "); Err(m); });
			AssertFailed("a.cpp", 7, "false");
		},
		"^hook: Assertion failed in a.cpp, line 7\nfalse\nAssertion failed in a.cpp, line 7\nfalse\n\n$");
}

TEST(PanicDeath, ALongAssertionIsCutToItsBufferAndEndsItsLine) {
	// 2047 characters and the closing zero fill 2048 bytes. The condition loses its tail, but the
	// final newline is kept. The pattern has no end anchor because the assertion's own output
	// follows the hook's.
	EXPECT_DEATH(
		{
			SetAssertHook([](const char *m) {
				char h[64];
				size_t n = strlen(m);
				snprintf(h, sizeof(h), "length %d, ends %s\n", (int)n, m[n - 1] == '\n' ? "LF" : "?");
				Err(h);
			});
			std::string condition(5000, 'c');
			AssertFailed("f.cpp", 1, condition.c_str());
		},
		"^length 2047, ends LF\n");
}

// The child of a death test runs the test again from its start: it finds the path of the
// log in the environment that the parent set.
TEST(PanicDeath, PanicsAndAssertionsAreLogged) {
	char path[MAX_PATH];
	if(!GetEnvironmentVariableA("QELTEST_PANIC_LOG", path, MAX_PATH)) {
		// The name holds the process id, so a child that built it anew would log to a different
		// file from the one the parent reads.
		snprintf(path, MAX_PATH, "%sqeltest-panic-%lu.log", GetTempFolder().Begin(), GetCurrentProcessId());
		SetEnvironmentVariableA("QELTEST_PANIC_LOG", path);
	}
	EXPECT_DEATH({ LogSetup(LOG_FILE, path); Panic("Heap is corrupted!"); }, "^Heap is corrupted!\n$");
	EXPECT_TRUE(LoadFile(path).EndsWith("\r\n****************** PANIC: Heap is corrupted!\n\r\n"));
	EXPECT_DEATH({
		LogSetup(LOG_FILE, path);
		SetLastError(2);
		AssertFailed("a.cpp", 7, "x > 0");
	}, "^Assertion failed");
	String log = LoadFile(path);
	// The wording after LastErrorMessage depends on the system and its language, so only the code
	// 2 at the very end is compared.
	int at = log.Find("\r\n****************** ASSERT FAILED: Assertion failed in a.cpp, line 7\nx > 0\n\r\n"
	                  "LastErrorMessage: ");
	EXPECT_GE(at, 0) << log;
	EXPECT_TRUE(log.EndsWith(" (2)\r\n")) << log;
	SetEnvironmentVariableA("QELTEST_PANIC_LOG", nullptr);
	DeleteFileA(path);
}

// The cleaning rules over every message the system has, whatever its wording.
TEST(Panic, SystemErrorTextsAreOneCleanLine) {
	int messages = 0, inserts = 0;
	for(int code = 0; code < 16000; code++) {
		char raw[2048];
		if(!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
		                   0, raw, sizeof(raw), nullptr))
			continue;
		messages++;
		SCOPED_TRACE(testing::Message() << code << ": " << raw);
		String t = GetSystemErrorText(code);
		ASSERT_FALSE(t.IsEmpty());
		EXPECT_NE(t[0], ' ');
		EXPECT_NE(t.Last(), ' ');
		EXPECT_EQ(t.Find("  "), -1);
		for(int i = 0; i < t.GetLength(); i++)
			ASSERT_TRUE(t[i] >= ' ') << "character " << i;
		for(int i = 0; i + 1 < t.GetLength(); i++)
			ASSERT_FALSE(t[i] == '%' && t[i + 1] >= '0' && t[i + 1] <= '9');
		// Nothing but white space and inserts changed.
		std::string want;
		// Builds the expected text without white space: "%1 is bad.\r\n" becomes "<###>isbad.".
		// The extra s++ passes the '%' and the loop's own step passes the digit.
		for(const char *s = raw; *s; s++)
			if(*s == '%' && s[1] >= '0' && s[1] <= '9') {
				want += "<###>";
				s++;
			}
			else if((byte)*s > ' ')
				want += *s;
		String got = t;
		got.Replace(" ", "");
		EXPECT_EQ(std::string(got.Begin(), got.GetLength()), want);
		if(strstr(raw, "%1"))
			inserts++;
	}
	// Without these counts the test would pass even if the system gave no message at all.
	EXPECT_GT(messages, 100);
	EXPECT_GT(inserts, 0) << "some system messages have an unexpanded insert";
}

TEST(Panic, ErrorTextOfACodeWithoutAMessage) {
	// Bit 29 marks application-defined codes, for which the system has no text. The fallback is
	// eight lower-case hex digits; GetLastErrorText adds the code as an unsigned decimal.
	EXPECT_EQ(GetSystemErrorText(0x20001234), "20001234");
	EXPECT_EQ(GetSystemErrorText(-1), "ffffffff");
	SetLastError(0x20001234);
	EXPECT_EQ(GetLastErrorText(), "20001234 (536875572)");
	SetLastError(0xE0000001);
	EXPECT_EQ(GetLastErrorText(), "e0000001 (3758096385)");
	SetLastError(ERROR_FILE_NOT_FOUND);
	String t = GetLastErrorText();
	EXPECT_TRUE(t.EndsWith(" (2)"));
	EXPECT_EQ(t, GetSystemErrorText(ERROR_FILE_NOT_FOUND) + " (2)");
}

TEST(Panic, ElapsedTicksAcrossTheWrap) {
	dword now = GetTickCount();
	struct { dword start; dword least; } cases[] = {
		{now - 100, 100},
		{0xFFFFFFFFu - 99, now + 100}, // taken 100 ms before the tick count wrapped
		{0xFFFFFFFFu, now + 1},
	};
	for(auto c : cases) {
		// The difference is taken modulo 2^32: with now at 1000, a start of 0xFFFFFF9C gives 1100.
		// The cast back to dword matters because spans above 2^31 are negative as int.
		dword got = (dword)GetElapsedTicks((int)c.start);
		EXPECT_GE(got, c.least) << c.start;
		EXPECT_LT(got, c.least + 60000) << c.start;
	}
}

TEST(Panic, ElapsedMicroseconds) {
	int64 a = GetElapsedMicroseconds();
	Sleep(20);
	int64 d = GetElapsedMicroseconds(a);
	// Sleep counts in system ticks and can end slightly early, so the floor is 15 ms, not 20.
	EXPECT_GE(d, 15000);
	EXPECT_LT(d, 20000000);
	EXPECT_GE(GetElapsedMicroseconds(), a);
	StopWatch w;
	Sleep(5);
	String t = w.ToString();
	EXPECT_TRUE(t.EndsWith(" ms") || t.EndsWith(" s")) << t.Begin();
	w.Reset();
	EXPECT_NE(w.ToString().Find(' '), -1);
}

TEST(Panic, UserAbortCarriesItsMessage) {
	try {
		throw UserAbortExc();
	}
	catch(const Exc& e) {
		// Caught as Exc, so a general handler also receives a user abort unless UserAbortExc is
		// caught before it.
		EXPECT_EQ(e, "Aborted by user.");
	}
}
