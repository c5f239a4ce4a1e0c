// The console streams Cout and Cerr, and reading lines from standard input.
#pragma once

namespace Qel {

// Collects bytes until they form complete UTF-8, then writes them in the console's output
// code page; LF goes out as CR LF and CR alone is dropped.
class CoutStream : public Stream {
public:
	CoutStream() {}
	// Writes to the given handle in the given code page instead (-1: ask the console).
	CoutStream(void *handle, int codepage) : handle(handle), codepage(codepage) {}

	bool   IsOpen() const override           { return true; }

protected:
	void   PutSlow(int c) override;

private:
	void   PutPending(int c);

	String pending;
	void  *handle = nullptr;
	int    codepage = -1;
};

// Writes each byte to the standard error handle as it is.
class CerrStream : public Stream {
public:
	bool   IsOpen() const override           { return true; }

protected:
	void   PutSlow(int c) override;
};

Stream& Cout();
Stream& Cerr();

void   SetConsoleOutputUtf8();
String ReadStdIn();   // one line without its LF; the null marker at the end of input
String ReadSecret();  // the same without echo
void   DisableEcho();
void   EnableEcho(bool on = true);

} // namespace Qel
