// Shared test fixtures: hexadecimal byte texts and a temporary folder that cleans up.
#pragma once

#include <Core/Core.h>
#include <string>
#include <vector>

namespace QelTest {

// "41 42 CB" <-> the bytes; blanks are optional when parsing.
inline std::string Hex(const void *data, int n) {
	static const char d[] = "0123456789ABCDEF";
	std::string r;
	for(int i = 0; i < n; i++) {
		if(i)
			r += ' ';
		r += d[((const Qel::byte *)data)[i] >> 4];
		r += d[((const Qel::byte *)data)[i] & 15];
	}
	return r;
}

inline std::string Hex(const Qel::String& s) { return Hex(s.Begin(), s.GetLength()); }

inline Qel::String Bytes(const char *hex) {
	Qel::String r;
	int v = -1;
	for(; *hex; hex++) {
		int c = *hex;
		int x = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
		if(x < 0)
			continue;
		if(v < 0)
			v = x;
		else {
			r.Cat(v * 16 + x);
			v = -1;
		}
	}
	return r;
}

// Bytes of a fixed pseudo-random sequence, which no compressor can shrink.
inline Qel::String Noise(int n, Qel::dword seed) {
	Qel::StringBuffer b(n);
	for(int i = 0; i < n; i++) {
		seed = seed * 1103515245 + 12345;
		b.Begin()[i] = (char)(seed >> 23);
	}
	return Qel::String(b);
}

// Text-like bytes: words of a small vocabulary with a line end now and then.
inline Qel::String TextLike(int n, Qel::dword seed) {
	static const char *const words[] = {"stream", "the", "of", "buffer", "a", "window", "line\n"};
	Qel::String s;
	while(s.GetLength() < n) {
		seed = seed * 1103515245 + 12345;
		s.Cat(words[(seed >> 16) % 7]);
		s.Cat(' ');
	}
	s.Trim(n);
	return s;
}

// Limits the memory in use to this many KB above the present use while a test runs:
// MemTryAllocate refuses what would go beyond. Allocations that may not fail must stay
// below it.
struct MemoryLimitScope {
	explicit MemoryLimitScope(int moreKb) { Qel::MemoryLimitKb(Qel::MemoryUsedKb() + moreKb); }
	~MemoryLimitScope() { Qel::MemoryLimitKb(2147483647); }
};

// Restores the default character set when a test has changed it.
struct DefaultCharsetScope {
	Qel::byte saved = Qel::GetDefaultCharset();
	~DefaultCharsetScope() { Qel::SetDefaultCharset(saved); }
};

// Creates or replaces the file at path with data.
inline void Touch(const Qel::String& path, const char *data = "x") {
	Qel::FileOut out(path);
	out.Put(data);
}

// A fresh folder under the system's temporary folder, deleted with its files.
class TempFolder {
public:
	TempFolder();
	~TempFolder();
	TempFolder(const TempFolder&) = delete;
	TempFolder& operator=(const TempFolder&) = delete;

	Qel::String operator()(const char *name) const; // the path of a file in the folder
	const Qel::String& GetPath() const { return path; }
	std::string Names() const; // of the entries in the folder, sorted, each followed by ' '


private:
	Qel::String path;
};

// The folder of the running test program, where the child programs of tests/child are built.
std::string TestProgramFolder();

// Runs a program to its end with the command line (the program's path is taken from the
// command line unless application is given) and an optional environment block (UTF-16
// "name=value" entries, each ended by NUL, then a NUL). Its exit code, or -1 when it did not
// start; its standard output and error in output.
int RunProgram(const std::string& commandLine, std::string& output, const wchar_t *environment = nullptr,
               const char *application = nullptr);

// The message of the ValueTypeError that f throws, or "no error".
inline Qel::String TypeErrorText(const Qel::Function<void ()>& f) {
	try {
		f();
	}
	catch(Qel::ValueTypeError& e) {
		return e;
	}
	return "no error";
}

// The lines of a text, without their LF (and a CR before it); no last empty line.
std::vector<Qel::String> Lines(const Qel::String& text);

// Runs fn on a framework thread whose stack reserves the given bytes, and waits for it; fn
// catches its own exceptions (none may leave a thread).
void RunOnStack(size_t reserve, const Qel::Function<void ()>& fn);

// A folder of one test inside the peer controller's folder (Peers.h): the test writes and
// reads its files through Wine's path, host programs run inside it.
class PeerFolder {
public:
	explicit PeerFolder(const char *name); // created empty
	PeerFolder(const PeerFolder&) = delete;
	PeerFolder& operator=(const PeerFolder&) = delete;

	Qel::String operator()(const char *file) const; // the Windows path of a file in it
	const std::string& Name() const { return name; } // relative to the controller's folder
	// Runs a /bin/sh script in the folder: its exit code; its output (standard output and
	// error) in output when given, else written to the test's log when the code is not 0.
	int Shell(const Qel::String& script, Qel::String *output = nullptr);

private:
	std::string name;
};

} // namespace QelTest
