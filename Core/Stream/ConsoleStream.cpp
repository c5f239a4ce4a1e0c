// Cout, Cerr, standard input lines and console echo.
#include <Core/Core.h>

#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>

namespace Qel {

static HANDLE sStdOut() {
	static HANDLE h = GetStdHandle(STD_OUTPUT_HANDLE);
	return h;
}

static HANDLE sStdErr() {
	static HANDLE h = GetStdHandle(STD_ERROR_HANDLE);
	return h;
}

void CoutStream::PutPending(int c) {
	pending.Cat(c);
	if(!CheckUtf8(pending.Begin(), pending.GetLength()))
		return; // the rest of a sequence is still to come
	// Without a console GetConsoleOutputCP gives 0, which converts to the ANSI code page.
	String out = ToCodePage(pending, codepage < 0 ? (int)GetConsoleOutputCP() : codepage);
	DWORD n;
	WriteFile(handle ? (HANDLE)handle : sStdOut(), out.Begin(), out.GetLength(), &n, NULL);
	pending.Clear();
}

void CoutStream::PutSlow(int c) {
	c &= 0xFF;
	if(c == '\r')
		return;
	if(c == '\n')
		PutPending('\r');
	PutPending(c);
}

void CerrStream::PutSlow(int c) {
	byte b = (byte)c;
	DWORD n;
	WriteFile(sStdErr(), &b, 1, &n, NULL);
}

Stream& Cout() {
	static CoutStream s;
	return s;
}

Stream& Cerr() {
	static CerrStream s;
	return s;
}

void SetConsoleOutputUtf8() {
	SetConsoleOutputCP(65001);
}

String ReadStdIn() {
	// The run time opens standard input in text mode, which would drop the CR of a CR LF.
	// Set each time: a reopened standard input starts in text mode again.
	_setmode(_fileno(stdin), _O_BINARY);
	StringBuffer line;
	int c = getchar();
	if(c == EOF)
		return String::GetNullMarker();
	while(c != EOF && c != '\n') {
		line.Cat(c);
		c = getchar();
	}
	return String(line);
}

void EnableEcho(bool on) {
	HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
	DWORD mode;
	if(!GetConsoleMode(h, &mode))
		return;
	SetConsoleMode(h, on ? mode | ENABLE_ECHO_INPUT : mode & ~ENABLE_ECHO_INPUT);
}

void DisableEcho() {
	EnableEcho(false);
}

String ReadSecret() {
	DisableEcho();
	String s = ReadStdIn();
	EnableEcho(true);
	Cout().PutCrLf(); // Enter was not echoed
	return s;
}

} // namespace Qel
