/*
 * Follows logging from single bytes to the finished file: a LogStream feeds its thread's line
 * assembler, which passes on pieces of text with a depth, and the log file adds the header,
 * stamps, size limit and rotation. The line tests catch the pieces with a hook installed by
 * CaptureLines, and the file tests aim the one process-wide log file at a temporary path through
 * LogFileScope and read back what it holds. Two tests run AppChild and check the log it leaves
 * after returning, panicking, crashing or being killed. The last test covers the redaction of
 * credential fields in text.
 */
#include "Fixtures.h"
#include "App/LogFixture.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

struct Piece {
	std::string text;
	int         depth;
	bool operator==(const Piece& b) const { return text == b.text && depth == b.depth; }
};

// The hook is a plain function without a context argument, so its pieces go to a global; the lock
// is there because a test logs from a second thread.
std::vector<Piece> sPieces;
LazyMutex          sPiecesLock;

int sCapture(const char *text, int length, int depth) {
	Mutex::Lock __(sPiecesLock);
	// The text is copied by its length, so the piece stays valid after the hook returns.
	sPieces.push_back({std::string(text, length), depth});
	return 0;
}

// The pieces the line hook gets while the scope lasts; the thread's assembler is left with
// no pending line and depth 0.
class CaptureLines {
public:
	CaptureLines() {
		// Emptied before the hook goes in, so pieces of an earlier scope are not counted.
		sPieces.clear();
		previous = SetLogLineHook(sCapture);
	}
	~CaptureLines() {
		LogStream s;
		// Depth stops at 20, so 21 steps out reach 0 from any depth; surplus steps do nothing
		// because depth does not go below 0. The capture hook is still installed here, which keeps
		// these bytes away from the previous one.
		for(int i = 0; i < 21; i++)
			s.Put(31);
		SetLogLineHook(previous);
	}
	std::vector<Piece> Get() const {
		Mutex::Lock __(sPiecesLock);
		return sPieces;
	}

private:
	LogLineHook previous;
};

std::string Repeat(char c, int n) { return std::string(n, c); }

// Lets a failed comparison print its pieces, with control bytes escaped by PrintToString. It has
// to be in the namespace of Piece for the lookup by argument type to find it.
std::ostream& operator<<(std::ostream& os, const Piece& p) {
	return os << "{" << testing::PrintToString(p.text) << ", " << p.depth << "}";
}

} // namespace

TEST(LogLines, DepthAndPieces) {
	// Byte 0x1e steps the depth in and 0x1f steps it out; neither appears in a piece. A piece
	// holds at most 501 bytes, so 1,200 bytes and a line feed leave as 501, 501 and 199.
	struct Case {
		const char        *name;
		std::string        input;
		std::vector<Piece> pieces;
	} cases[] = {
		{"plain", "a\nbc\n", {{"a\n", 0}, {"bc\n", 0}}},
		{"two levels", "\x1e\x1eline\n\x1f\x1f", {{"line\n", 2}}},
		{"at most 20", Repeat('\x1e', 25) + "x\n" + Repeat('\x1f', 25), {{"x\n", 20}}},
		{"not below 0", "\x1f\x1fx\n", {{"x\n", 0}}},
		// a line takes the depth that was current at its previous character
		{"depth of the previous character", "a\x1e\nb\n\x1f", {{"a\n", 0}, {"b\n", 1}}},
		{"a carriage return keeps the line depth", "x\n\x1e\r\n\x1f", {{"x\n", 0}, {"\r\n", 0}}},
		{"1,200 bytes", Repeat('x', 1200) + "\n",
		 {{Repeat('x', 501), 0}, {Repeat('x', 501), 0}, {Repeat('x', 198) + "\n", 0}}},
		{"the line feed as byte 501", Repeat('y', 500) + "\nz\n", {{Repeat('y', 500) + "\n", 0}, {"z\n", 0}}},
		// blocks are searched sixteen bytes at a time: control bytes at every place of a run
		{"line feeds at the 16th, 17th and 33rd byte",
		 Repeat('x', 15) + "\n" + Repeat('x', 16) + "\n" + Repeat('x', 32) + "\n",
		 {{Repeat('x', 15) + "\n", 0}, {Repeat('x', 16) + "\n", 0}, {Repeat('x', 32) + "\n", 0}}},
		{"other bytes below 32 and above 127 in long runs",
		 Repeat('a', 17) + "\t" + Repeat('b', 20) + "\x1e" + Repeat('c', 15) + "\n\x01\x7f\x80\xff" +
		     Repeat('d', 31) + "\x1f\r\n",
		 {{Repeat('a', 17) + "\t" + Repeat('b', 20) + Repeat('c', 15) + "\n", 1},
		  {"\x01\x7f\x80\xff" + Repeat('d', 31) + "\r\n", 1}}},
	};
	// Every input goes through twice, as one block and byte by byte, because the two forms of Put
	// must cut the same pieces.
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		{
			CaptureLines capture;
			LogStream s;
			s.Put(c.input.data(), (int)c.input.size()); // as one block
			EXPECT_EQ(capture.Get(), c.pieces);
		}
		{
			CaptureLines capture;
			LogStream s;
			for(char ch : c.input) // one byte at a time
				s.Put(ch);
			EXPECT_EQ(capture.Get(), c.pieces);
		}
	}
}

TEST(LogLines, EachThreadAssemblesItsOwnLines) {
	CaptureLines capture;
	LogStream s;
	// This line is left unfinished while the other thread logs a whole one; a shared assembler
	// would mix the two.
	s.Put("main ");
	std::thread([] {
		LogStream t;
		t.Put("\x1eother ");
		t.Put("thread\n\x1f");
	}).join();
	s.Put("thread\n");
	// The other thread's line comes first because it is complete before join returns, whereas the
	// main line ends only afterwards.
	std::vector<Piece> expected = {{"other thread\n", 1}, {"main thread\n", 0}};
	EXPECT_EQ(capture.Get(), expected);
}

TEST(LogLines, StandaloneAssemblerFollowsTheSameRules) {
	CaptureLines capture;
	LogLineAssembler a;
	// The literal is split because the hex escape would otherwise take "ab" as further digits.
	a.Put("\x1e" "ab", 3);
	a.Put('\n');
	std::string big = Repeat('q', 600);
	a.Put(big.data(), (dword)big.size());
	// Of the 600 bytes without a line feed, 501 leave at once as a full piece and 99 stay pending
	// in the assembler. The depth is still 1, as nothing stepped it out.
	std::vector<Piece> expected = {{"ab\n", 1}, {Repeat('q', 501), 1}};
	EXPECT_EQ(capture.Get(), expected);
}

TEST(LogFile, HeaderAndLines) {
	TempFolder tmp;
	String path = tmp("a.log");
	{
		// The inner block makes the scope end, and so close the log, before the file is read.
		LogFileScope scope(LOG_FILE, path);
		GetStdLog() << "first line\n";
		GetStdLog() << "\x1e" "indented\n" "\x1f";
	}
	String text = LoadFile(path);
	std::string s(text.Begin(), text.GetLength());
	char exe[512];
	GetModuleFileNameA(nullptr, exe, sizeof(exe));
	char user[256];
	DWORD n = sizeof(user);
	GetUserNameA(user, &n);
	// The program path is compared as plain text, not through the expression, where its
	// backslashes would be read as escapes.
	std::string head = std::string("* ") + exe + " ";
	ASSERT_EQ(s.compare(0, head.size(), head), 0) << s;
	std::regex layout(R"(\d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d, user: )" + std::string(user) +
	                  "\n\r\nfirst line\n\tindented\n");
	EXPECT_TRUE(std::regex_match(s.substr(head.size()), layout)) << s;
	EXPECT_EQ(GetLogPath(), GetLogFile().path);
}

TEST(LogFile, Stamps) {
	TempFolder tmp;
	String path = tmp("stamps.log");
	{
		LogFileScope scope(LOG_FILE | LOG_TIMESTAMP | LOG_ELAPSED, path);
		LogFile& f = GetLogFile();
		f.WriteLine("one ", 4, 0);  // a line in two pieces: one date, two elapsed stamps
		f.WriteLine("piece\n", 6, 0);
		f.WriteLine("two\n", 4, 2);
	}
	std::vector<String> lines = Lines(LoadFile(path));
	ASSERT_EQ(lines.size(), 4u);
	std::string body = std::string(lines[2]) + "\n" + std::string(lines[3]);
	// The order is elapsed time, date, tabs for the depth, text. The scope cleared previousTick,
	// and the first elapsed stamp must be exactly 0; the later ones may be any number.
	std::regex layout(R"(\[\+     0 ms\] \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d one \[\+ +\d+ ms\] piece)"
	                  "\n"
	                  R"(\[\+ +\d+ ms\] \d\d\.\d\d\.\d{4} \d\d:\d\d:\d\d \t\ttwo)");
	EXPECT_TRUE(std::regex_match(body, layout)) << body;
}

TEST(LogFile, UtcStampWinsAndMatchesTheClock) {
	TempFolder tmp;
	String path = tmp("utc.log");
	SYSTEMTIME before;
	{
		// Both the local and the UTC stamp are asked for, and the line must carry the UTC one.
		LogFileScope scope(LOG_FILE | LOG_TIMESTAMP | LOG_TIMESTAMP_UTC, path);
		GetSystemTime(&before);
		GetLogFile().WriteLine("x\n", 2, 0);
	}
	std::vector<String> lines = Lines(LoadFile(path));
	ASSERT_EQ(lines.size(), 3u);
	char date[16];
	snprintf(date, sizeof(date), "%02d.%02d.%04d ", before.wDay, before.wMonth, before.wYear);
	// Only the 11 characters of the date and its blank are compared, since the time may move on
	// between the clock reading and the write.
	EXPECT_EQ(std::string(lines[2]).substr(0, 11), date); // (a run across midnight UTC aside)
}

TEST(LogFile, LongDirectLinesGoInPieces) {
	TempFolder tmp;
	String path = tmp("long.log");
	std::string big = Repeat('z', 1200) + "\n";
	{
		LogFileScope scope(LOG_FILE, path);
		GetLogFile().WriteLine(big.data(), (int)big.size(), 99);
	}
	String text = LoadFile(path);
	std::string tabs = Repeat('\t', 20);
	// Depth 99 is held to 20 tabs, and each of the three pieces gets its own tabs.
	std::string body = tabs + Repeat('z', 501) + tabs + Repeat('z', 501) + tabs + Repeat('z', 198) + "\n";
	// Must hold before the next step, which would otherwise point in front of the text.
	ASSERT_GE(text.GetLength(), (int)body.size());
	EXPECT_EQ(std::string(text.End() - body.size(), text.End()), body);
}

TEST(LogFile, SizeLimitRestartsTheFile) {
	TempFolder tmp;
	String path = tmp("limit.log");
	{
		LogFileScope scope(LOG_FILE, path, 1000);
		std::string line = Repeat('a', 99) + "\n";
		for(int i = 0; i < 10; i++) // exactly 1,000 bytes: still the first file
			GetLogFile().WriteLine(line.data(), 100, 0);
		// The header is not counted: 10 lines of 100 bytes give exactly 1,000.
		EXPECT_EQ(GetStdLog().GetSize(), 1000);
		GetLogFile().WriteLine("b\n", 2, 0); // past the limit: a new file with a header
		EXPECT_EQ(GetStdLog().GetSize(), 0);
		GetLogFile().WriteLine("c\n", 2, 0);
	}
	std::vector<String> lines = Lines(LoadFile(path));
	// The new file holds the header, its blank line and "c". The "b" that took the count to 1,002
	// went out with the old file.
	ASSERT_EQ(lines.size(), 3u);
	EXPECT_EQ(lines[0].Mid(0, 2), "* ");
	EXPECT_EQ(lines[1], "");
	EXPECT_EQ(lines[2], "c");
}

TEST(LogFile, AppendKeepsTheFileAndCountsIt) {
	TempFolder tmp;
	String path = tmp("append.log");
	SaveFile(path, "old\n");
	{
		LogFileScope scope(LOG_FILE | LOG_APPEND, path);
		// The 4 bytes of "old\n" count towards the size; the header added on opening does not.
		EXPECT_EQ(GetStdLog().GetSize(), 4);
		GetLogFile().WriteLine("new\n", 4, 0);
	}
	String text = LoadFile(path);
	EXPECT_EQ(text.Mid(0, 6), "old\n* ");
	EXPECT_TRUE(text.EndsWith("\n\r\nnew\n"));
}

TEST(LogFile, RotationKeepsNumberedCopies) {
	TempFolder tmp;
	String path = tmp("r.log");
	{
		LogFileScope scope(LOG_FILE | LOG_ROTATE(3), path);
		for(int i = 1; i <= 5; i++) {
			String line = Sprintf("generation %d\n", i);
			GetLogFile().WriteLine(line, line.GetLength(), 0);
			// No reopening after the fifth line, which leaves generation 5 in the live file.
			if(i < 5)
				ReopenLog();
		}
	}
	EXPECT_EQ(tmp.Names(), "r.log r.log.1 r.log.2 r.log.3 ");
	const char *files[] = {"r.log", "r.log.1", "r.log.2", "r.log.3"};
	for(int i = 0; i < 4; i++) {
		SCOPED_TRACE(files[i]);
		// Four rotations with three copies kept push generation 1 out: r.log holds 5, r.log.1
		// holds 4, and r.log.3 holds 2.
		EXPECT_TRUE(LoadFile(tmp(files[i])).EndsWith(Sprintf("\r\ngeneration %d\n", 5 - i)));
	}
}

TEST(LogFile, CompressedRotationPassesGzip) {
	PeerFolder peer("log-rotation");
	String path = peer("g.log");
	{
		LogFileScope scope(LOG_FILE | LOG_ROTATE(3) | LOG_ROTATE_GZIP, path);
		for(int i = 1; i <= 5; i++) {
			String line = Sprintf("generation %d\n", i);
			for(int j = 0; j < 50; j++)
				GetLogFile().WriteLine(line, line.GetLength(), 0);
			if(i < 5)
				ReopenLog();
		}
	}
	String out;
	// The newest copy stays plain and older ones are compressed, so g.log.1 is read with tail
	// alone. The order of the commands fixes the expected output: generation 3 from copy 2,
	// generation 2 from copy 3, then generation 4.
	ASSERT_EQ(peer.Shell("ls; gzip -t g.log.2.gz g.log.3.gz && zcat g.log.2.gz | tail -1 && "
	                     "zcat g.log.3.gz | tail -1 && tail -1 g.log.1",
	                     &out), 0) << out;
	EXPECT_EQ(out, "g.log\ng.log.1\ng.log.2.gz\ng.log.3.gz\ngeneration 3\ngeneration 2\ngeneration 4\n");
}

TEST(LogFile, ACopyThatDoesNotCompressIsKept) {
	TempFolder tmp;
	String path = tmp("k.log");
	SaveFile(tmp("k.log.1"), "the previous log\n");
	CreateDirectoryA(tmp("k.log.2.gz"), nullptr); // in the compressed copy's way
	{
		// Opening the log is enough to start the rotation, so the scope needs no body. The
		// previous copy cannot become k.log.2.gz and must stay where it is, contents included.
		LogFileScope scope(LOG_FILE | LOG_ROTATE(3) | LOG_ROTATE_GZIP, path);
	}
	EXPECT_EQ(LoadFile(tmp("k.log.1")), "the previous log\n");
}

TEST(LogFile, FileThatCannotBeCreated) {
	TempFolder tmp;
	String path = tmp("missing\\folder\\x.log");
	LogFileScope scope(LOG_FILE, path);
	EXPECT_FALSE(GetLogFile().IsOpen());
	EXPECT_EQ(ReopenLog(), -1);
	int before = GetLogFile().writtenSize;
	GetLogFile().WriteLine("x\n", 2, 0); // other outputs would still work; the size grows
	EXPECT_EQ(GetLogFile().writtenSize, before + 2);
	// The record's path field has 512 bytes, so 600 characters do not fit, and the path set before
	// must survive the refusal.
	EXPECT_EQ(SetLogPath(Repeat('p', 600).c_str()), -1); // too long for the record: refused
	EXPECT_STREQ(GetLogFile().path, path);
}

// Whatever a caller does to have the file complete (closing the standard log, reopening or
// rotating it, moving it elsewhere) finds in it every line that eight threads logged before.
TEST(LogFile, EveryLineIsInTheFileOnceTheLogIsClosedReopenedOrMoved) {
	struct Case {
		const char *name;
		dword       options;
		// Gets the path of a second file, for the cases that move the log; the lambdas capture
		// nothing, so they fit a plain function pointer.
		void (*act)(const String& other);
		const char *file; // the file that must hold the lines
	} cases[] = {
		{"CloseStdLog", LOG_FILE, [](const String&) { CloseStdLog(); }, "a.log"},
		{"ReopenLog appending", LOG_FILE | LOG_APPEND, [](const String&) { ReopenLog(); }, "a.log"},
		{"ReopenLog rotating", LOG_FILE | LOG_ROTATE(2), [](const String&) { ReopenLog(); }, "a.log.1"},
		{"SetLogPath", LOG_FILE, [](const String& other) { SetLogPath(other); }, "a.log"},
		{"LogSetup", LOG_FILE, [](const String& other) { LogSetup(LOG_FILE, other, 0); }, "a.log"},
	};
	const int threads = 8, lines = 3000;
	for(const Case& c : cases) {
		SCOPED_TRACE(c.name);
		TempFolder tmp;
		// A limit of 0 must not restart the file, since all 24,000 lines are expected in one.
		LogFileScope scope(c.options, tmp("a.log"), 0);
		std::vector<std::thread> t;
		for(int k = 0; k < threads; k++)
			t.emplace_back([k] {
				// The number and the changing count of dots make each line predictable, so a torn,
				// lost or repeated one shows in the comparison.
				for(int i = 0; i < lines; i++)
					GetStdLog() << Sprintf("t%d %04d %s\n", k, i, std::string(i % 40, '.').c_str());
			});
		for(std::thread& x : t)
			x.join();
		// Runs after every thread has been joined but with the scope still alive, so the lines
		// must be on disk through this call and not through the scope's destructor.
		c.act(tmp("b.log"));
		// The number each thread's next line must have: threads may interleave freely, but each
		// one's own lines must come in order.
		std::vector<int> next(threads);
		int whole = 0;
		for(const String& s : Lines(LoadFile(tmp(c.file)))) {
			// Header lines do not start with "t" and a digit; they get -1 and are passed over.
			int k = s.GetLength() > 1 && s[0] == 't' ? s[1] - '0' : -1;
			if(k < 0 || k >= threads)
				continue;
			String expected = Sprintf("t%d %04d %s", k, next[k], std::string(next[k] % 40, '.').c_str());
			if(s != expected) {
				ADD_FAILURE() << "\"" << s.Begin() << "\" instead of \"" << expected.Begin() << "\"";
				// Stops at the first wrong line, as every later line of that thread would fail
				// too.
				break;
			}
			next[k]++;
			whole++;
		}
		EXPECT_EQ(whole, threads * lines);
	}
}

namespace {

// What is wrong with a log that AppChild's "log" mode wrote: both threads' 2,000 numbered
// lines must be there, whole and each thread's in its order; "" when nothing is.
std::string MissingLines(const String& text) {
	std::vector<String> lines = Lines(text);
	int next[2] = {0, 0};
	// Starts behind the header and its blank line. Empty text skips the loop and is reported as 0
	// and 0 lines.
	for(size_t i = 2; i < lines.size(); i++) {
		const String& s = lines[i];
		// Passes over lines of neither thread, such as the closing "last" or the panic message.
		if(s.GetLength() < 2 || (s[0] != 'a' && s[0] != 'b') || s[1] != ' ')
			continue;
		int t = s[0] - 'a';
		String expected = Sprintf("%c %04d %s", s[0], next[t], std::string(next[t] % 70, '.').c_str());
		if(s != expected)
			return "line " + std::to_string(i) + " is \"" + std::string(s) + "\", not \"" + std::string(expected) + "\"";
		next[t]++;
	}
	// Catches lines lost at the end, which no comparison in the loop can notice.
	if(next[0] != 2000 || next[1] != 2000)
		return "only " + std::to_string(next[0]) + " and " + std::to_string(next[1]) + " lines";
	return "";
}

// Quoted because the folder may contain blanks and the result starts a command line.
std::string AppChild() { return "\"" + TestProgramFolder() + "\\AppChild.exe\""; }

} // namespace

// The file's lines wait in a buffer; however the program ends, none is lost.
TEST(LogFile, EveryLineReachesTheFileHoweverTheProgramEnds) {
	struct Case {
		const char *end;
		dword       code;
		const char *tail; // what the log ends with
	} cases[] = {
		{"return", 0, "\nlast\n"},
		{"panic", 3, "\n****************** PANIC: log ends\n\r\n"},
		{"crash", 0xC0000005, " code: 0xC0000005  address: "},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(c.end);
		TempFolder tmp;
		String log = tmp("child.log");
		std::string out;
		int code = RunProgram(AppChild() + " log " + c.end + " \"" + std::string(log) + "\"", out);
		// The exit code of the crash, 0xC0000005, is negative as an int, hence the cast.
		EXPECT_EQ((dword)code, c.code) << out;
		String text = LoadFile(log);
		EXPECT_EQ(MissingLines(text), "");
		int at = text.Find(c.tail);
		EXPECT_GE(at, 0);
		EXPECT_EQ(text.Find("\na ", at), -1) << "logged after the end";
		// The crash text goes on with an address that differs between runs, so for that case only
		// the final line end is checked.
		EXPECT_TRUE(text.EndsWith(c.end == std::string("crash") ? "\r\n" : c.tail)) << text.Mid(std::max(0, text.GetLength() - 200));
	}
}

// A live log reaches its file within a moment of the last line, and a program killed after
// that has lost nothing.
TEST(LogFile, ALiveLogIsWrittenAtOnceAndKeepsItsLinesWhenKilled) {
	TempFolder tmp;
	String log = tmp("live.log");
	SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
	HANDLE readEnd, writeEnd;
	ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &sa, 0));
	// The child is to inherit the write end only; the read end stays with this process.
	SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	si.dwFlags = STARTF_USESTDHANDLES;
	si.hStdOutput = si.hStdError = writeEnd;
	PROCESS_INFORMATION pi;
	std::string cmd = AppChild() + " log wait \"" + std::string(log) + "\"";
	ASSERT_TRUE(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
	// While this process held its own copy of the write end, the pipe would not end with the
	// child, and the loop below could wait forever on a child that died early.
	CloseHandle(writeEnd);
	std::string out;
	char c;
	DWORD n;
	// Reads byte by byte until the child reports that it has logged; a failed or empty read ends
	// the loop as well.
	while(out.find("logged\n") == std::string::npos && ReadFile(readEnd, &c, 1, &n, nullptr) && n)
		out += c;
	ASSERT_EQ(out, "logged\n");
	std::string missing = "never read";
	// Polls for up to 3 seconds, as the lines may reach the file slightly after the report. The
	// unsigned difference stays right when the tick count wraps.
	for(dword start = GetTickCount(); GetTickCount() - start < 3000 && !missing.empty(); Sleep(20))
		missing = MissingLines(LoadFile(log));
	EXPECT_EQ(missing, "") << "while it runs";
	// Ends the child without running any of its code, so lines it still held in memory would be
	// lost.
	TerminateProcess(pi.hProcess, 9);
	// Termination is asynchronous; the file is read again only once the process is gone.
	WaitForSingleObject(pi.hProcess, INFINITE);
	EXPECT_EQ(MissingLines(LoadFile(log)), "") << "once it was killed";
	CloseHandle(readEnd);
	CloseHandle(pi.hProcess);
	CloseHandle(pi.hThread);
}

TEST(LogSecrets, CredentialAndCookieValuesAreRedacted) {
	// Field names match in any case and after an indent. The value is replaced up to its line end,
	// which stays, and one blank follows the colon even where the input had none.
	struct Case {
		const char *in, *out;
	} cases[] = {
		{"Authorization: Basic dXNlcjpwYXNz\r\n", "Authorization: <redacted>\r\n"},
		{"proxy-AUTHORIZATION:Digest x", "proxy-AUTHORIZATION: <redacted>"},
		{"Cookie: a=1; b=2\nSet-Cookie: id=7; Path=/\n", "Cookie: <redacted>\nSet-Cookie: <redacted>\n"},
		{"GET / HTTP/1.1\r\nHost: h\r\nCookie: s=1\r\nAccept: */*\r\n\r\n",
		 "GET / HTTP/1.1\r\nHost: h\r\nCookie: <redacted>\r\nAccept: */*\r\n\r\n"},
		// a folded line continues the value and goes with it
		{"Authorization: Basic\r\n dXNlcjpwYXNz\r\nHost: h\r\n", "Authorization: <redacted>\r\nHost: h\r\n"},
		{"  Cookie: indented", "  Cookie: <redacted>"},
		// not the fields: other names, the name elsewhere in a line, no colon
		{"Cookies: x\r\nX-Cookie: y\r\nReferer: http://h/?Cookie: z\r\nCookie\r\n",
		 "Cookies: x\r\nX-Cookie: y\r\nReferer: http://h/?Cookie: z\r\nCookie\r\n"},
		{"", ""},
	};
	for(const Case& c : cases)
		EXPECT_EQ(RedactLogSecrets(c.in), c.out) << c.in;
}
