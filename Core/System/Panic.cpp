// Panic and assertion failures (log, show through the hook or on standard error, abort),
// system error texts, beeps and elapsed time.
#include <Core/Core.h>

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <io.h>

namespace Qel {

static bool panicking;
static int (*messageBoxHook)(const char *title, const char *text);
static void (*assertHook)(const char *message);

bool IsPanicking()                                     { return panicking; }
void SetMessageBoxHook(int (*hook)(const char *, const char *)) { messageBoxHook = hook; }
void SetAssertHook(void (*hook)(const char *))         { assertHook = hook; }

void ShowFatalMessage(const char *title, const char *text) {
	panicking = true;
	if(messageBoxHook) {
		messageBoxHook(title, text);
		return;
	}
	_write(2, text, (unsigned)strlen(text));
	_write(2, "\n", 1);
}

void Panic(const char *text) {
	if(panicking)
		return;
	panicking = true;
	GetStdLog() << "****************** PANIC: " << text << "\n";
	GetStdLog().PutCrLf();
	ShowFatalMessage("Fatal error", text);
	abort();
}

void PanicAndEnd(const char *text) {
	Panic(text);
	abort();
}

void AssertFailed(const char *file, int line, const char *condition) {
	if(panicking)
		return;
	panicking = true;
	dword lastError = GetLastError(); // the caller's; writing the log below changes it
	char message[2048];
	int n = snprintf(message, sizeof(message), "Assertion failed in %s, line %d\n%s\n", file, line,
	                 condition);
	// A message cut to the buffer still ends its line.
	if(n < 0 || n >= (int)sizeof(message)) {
		message[sizeof(message) - 2] = '\n';
		message[sizeof(message) - 1] = '\0';
	}
	if(assertHook)
		assertHook(message);
	Stream& log = GetStdLog();
	log << "****************** ASSERT FAILED: " << message;
	log.PutCrLf();
	SetLastError(lastError);
	log << "LastErrorMessage: " << GetLastErrorText();
	log.PutCrLf();
	ShowFatalMessage("Fatal error", message);
	abort();
}

// One line: every run of control characters and blanks is one blank (none at the start or
// the end), and an insert the system left unexpanded ("%1") shows as "<###>".
String GetSystemErrorText(int code) {
	char h[2048];
	snprintf(h, sizeof(h), "%08x", code);
	if(!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0,
	                   h, sizeof(h), nullptr))
		snprintf(h, sizeof(h), "%08x", code);
	StringBuffer r;
	for(const char *s = h; *s; s++) {
		byte c = *s;
		if(c <= ' ') {
			if(!r.IsEmpty() && r.End()[-1] != ' ')
				r.Cat(' ');
		}
		else if(c == '%' && s[1] >= '0' && s[1] <= '9') {
			r.Cat("<###>");
			s++;
		}
		else
			r.Cat(c);
	}
	while(!r.IsEmpty() && r.End()[-1] == ' ')
		r.SetLength(r.GetLength() - 1);
	return FromAnsiCodePage(String(r));
}

String GetLastErrorText() {
	dword code = GetLastError();
	char h[16];
	snprintf(h, sizeof(h), " (%lu)", (unsigned long)code);
	return GetSystemErrorText(code) + h;
}

void BeepInformation() { MessageBeep(MB_ICONINFORMATION); }
void BeepExclamation() { MessageBeep(MB_ICONWARNING); }
void BeepError()       { MessageBeep(MB_ICONERROR); }
void BeepQuestion()    { MessageBeep(MB_ICONQUESTION); }

int GetElapsedTicks(int start) { return (int)(GetTickCount() - (dword)start); }

static int64 CounterNanoseconds() {
	static int64 frequency; // read once; a race only reads it twice
	if(!frequency) {
		LARGE_INTEGER f;
		QueryPerformanceFrequency(&f);
		frequency = f.QuadPart;
	}
	LARGE_INTEGER c;
	QueryPerformanceCounter(&c);
	// Whole seconds and the remainder apart, so counter * 10^9 never overflows.
	int64 n = c.QuadPart;
	return n / frequency * 1000000000 + n % frequency * 1000000000 / frequency;
}

int64 GetElapsedMicroseconds(int64 since) { return CounterNanoseconds() / 1000 - since; }

void StopWatch::Reset() { start = (double)GetElapsedMicroseconds(); }

String StopWatch::ToString() const {
	double d = (double)GetElapsedMicroseconds() - start;
	if(d < 1000)
		return DoubleToString(d) + " us";
	if(d < 1000000)
		return DoubleToString(d / 1000) + " ms";
	return DoubleToString(d / 1000000) + " s";
}

UserAbortExc::UserAbortExc() : Exc(TranslateText("Aborted by user.")) {}

} // namespace Qel
