// The log: LogStream, which assembles each thread's output into lines with an indentation
// depth (character 30 one level deeper, 31 one back) and hands them to the line hook; the
// log file record with its stamps, outputs, size limit and rotation; and the one place where
// tracing callers redact secrets before they write.
#pragma once

namespace Qel {

enum {
	LOG_FILE     = 0x1,    // the log file
	LOG_COUT     = 0x2,    // standard output, without the stamps
	LOG_CERR     = 0x4,    // standard error, without the stamps
	LOG_DBG      = 0x8,    // OutputDebugStringA
	LOG_ELAPSED  = 0x80,   // "[+%6d ms] " since the previous line
	LOG_TIMESTAMP = 0x100, // the local date and time at the start of each line
	LOG_TIMESTAMP_UTC = 0x200, // the UTC date and time; wins over LOG_TIMESTAMP
	LOG_APPEND   = 0x400,  // open for appending instead of truncating
	LOG_ROTATE_GZIP = 0x800, // rotated copies 2 and higher are gzip files
	LOG_COUTSTREAM = 0x1000, // the console output stream, with the stamps
	LOG_CERRSTREAM = 0x2000, // the console error stream, with the stamps
};

constexpr dword LOG_ROTATE(int copies) { return (dword)copies << 24; } // copies kept

// The standard log and every other log stream: no buffer, every byte goes to the calling
// thread's line assembler.
class LogStream : public Stream {
public:
	LogStream() {}

	int64 GetSize() const override; // the log file's written size
	bool  IsOpen() const override;  // the log file is open
	void  Flush() override;         // writes the lines the log file's buffer holds
	void  Close() override;         // the same: the file is complete, and later lines still go to it

protected:
	void PutSlow(int c) override;
	void PutBytes(const void *data, dword size) override;
};

// The assembly of one thread's lines, also usable on its own: lines end at a line feed or
// after 501 bytes and go to the line hook with their depth.
class LogLineAssembler {
public:
	void Put(int c);
	void Put(const void *data, dword size);

private:
	char line[512];
	int  length = 0;
	int  lineDepth = 0; // the depth the pending line is written with
	int  depth = 0;     // 0..20
};

// The process's log file; there is one (GetLogFile).
class LogFile {
public:
	// Rotates, opens and writes the header; the result of the last write (false when the
	// file did not open).
	bool Open(bool append);
	// One line of at most 501 bytes at a depth of at most 20 (longer text goes in pieces of
	// 501, deeper depths count as 20): stamped and handed to every output of the options.
	void WriteLine(const char *text, int length, int depth);
	// The file's lines wait in a buffer for at most 100 ms; this writes them now. Closing,
	// reopening and the program's end (also by a panic or a crash) write them too.
	void Flush();
	void Close();
	bool IsOpen() const       { return file && file != (void *)-1; }

	dword       options = LOG_FILE;
	int         sizeLimit = 10485760; // 0 or less: none
	void       *file = nullptr;       // null: never opened; -1: closed, or the last open failed
	char        path[512] = {};
	int         writtenSize = 0;
	bool        atLineStart = true;
	dword       previousTick = 0;

private:
	void Rotate();
	void WriteHeader();
	bool WriteFileBytes(const char *data, int n);
	void BufferFileBytes(const char *data, int n);
};

LogFile& GetLogFile();

Stream&    GetStdLog();
Stream*    SetLogStream(Stream *s); // what GetStdLog returns from now on
LogStream* CreateStdLog();          // the standard log, created and opened once

typedef int (*LogLineHook)(const char *text, int length, int depth);
LogLineHook SetLogLineHook(LogLineHook hook); // the previous one

// The setters are for start-up: they take no lock. The three that open answer -1 when the
// last open failed (nothing is opened then), else the result of the open.
int    LogSetup(dword options, const char *path = nullptr, int sizeLimit = 10485760);
int    SetLogPath(const String& path); // a path of more than 511 bytes is refused: -1
String GetLogPath();
int    SetLogSizeLimit(int limit);
void   SetLogAppend();
int    ReopenLog();
void   CloseStdLog();

// Tracing callers pass every header block or header line through here before it reaches a
// log: the values of Authorization, Proxy-Authorization, Cookie and Set-Cookie fields (the
// name in any letter case, at the start of a line), and of the folded lines that continue
// them, become "<redacted>". Line ends and all other text stay as they are.
String RedactLogSecrets(const String& text);

} // namespace Qel
