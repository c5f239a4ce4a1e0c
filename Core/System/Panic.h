// Panic, assertions and the fatal-message hook; system error texts, beeps, elapsed time.
#pragma once

namespace Qel {

class String;

bool IsPanicking();
// The hook shows the fatal message (the window core's message box) and answers the box's result.
void SetMessageBoxHook(int (*hook)(const char *title, const char *text));
void SetAssertHook(void (*hook)(const char *message));
void ShowFatalMessage(const char *title, const char *text);

// The system's text of a Win32 error code on one line; its eight hexadecimal digits when
// the system has none.
String GetSystemErrorText(int code);
// The text of the calling thread's last error, then " (code)".
String GetLastErrorText();

void BeepInformation();
void BeepExclamation();
void BeepError();
void BeepQuestion();

// Milliseconds since start, a GetTickCount value; right across the wrap of the tick count.
int   GetElapsedTicks(int start);
// The high-resolution clock in microseconds, minus since.
int64 GetElapsedMicroseconds(int64 since = 0);

class StopWatch {
public:
	StopWatch()                  { Reset(); }
	void   Reset();
	String ToString() const; // the time since the start in " us", " ms" or " s"

private:
	double start;
};

} // namespace Qel
