// Looking into a running program: timing probes and hit counters reported to the log at
// exit, hexadecimal dumps, magic areas that detect overwritten memory, the crash handler that
// writes a crash file, and small texts for durations and type names.
#pragma once

struct _EXCEPTION_POINTERS;

namespace Qel {

// Measures a code section (usually a function-local static, reported when the program
// ends). Only outermost sections count in the samples; nested ones count in calls and
// maxNesting.
class TimingProbe : NoCopy {
public:
	explicit TimingProbe(const char *name);
	~TimingProbe(); // writes Report() to the standard log

	void   Add(dword start, int depth); // start: timeGetTime() at entry; depth after leaving
	String Report();

	const char *name;
	int         count = 0;
	dword       total = 0;
	dword       minimum = 0;
	dword       maximum = 0;
	int         maxNesting = 0;
	int         calls = 0;

private:
	LazyMutex lock;
};

// One timed section: takes the start and raises the thread's timing depth; at its end lowers
// the depth and adds the sample.
class TimedSection : NoCopy {
public:
	explicit TimedSection(TimingProbe& probe);
	~TimedSection();

private:
	TimingProbe& probe;
	dword        start;
};

#define TIMING(name)                                                                          \
	static Qel::TimingProbe qel_timing_probe__(name);                                          \
	Qel::TimedSection qel_timed_section__(qel_timing_probe__)

// The owner counts; the destructor writes "HITCOUNT name: hit count = n" to the standard log.
class HitCounter : NoCopy {
public:
	explicit HitCounter(const char *name) : name(name) {}
	~HitCounter();

	const char *name;
	int         count = 0;
};

void RaiseTimerResolution(); // 1 ms, once per process; never lowered

// "%5.2f" in ns, us, ms or "s " (all four the same width).
String FormatDuration(double seconds);

// Rows of 16 bytes: offset (and address), the bytes in hexadecimal, the printable characters.
void HexDumpMemory(Stream& out, const void *address, int size, bool showAddresses = true,
                   int maximum = 1024);
// The "Memory at" line, then the dump, or the violation line when the range is unreadable.
void DumpMemorySafe(Stream& out, const void *address, int size, int maximum = 1024);
void LogHexDump(const String& s);
void LogHexDump(const WString& s);
void LogHex(uint64 value); // "0x" and the digits without leading zeros
void LogHex(dword value);  // "0x" and eight digits
void LogHex(const void *address);

void FillMagicArea(void *address, int length);        // byte i holds i modulo 256
void CheckMagicArea(const void *address, int length); // "Failed magic area!" otherwise

// Writes a binary crash file (the exception record and the faulting thread's stack) and a
// log entry when the process dies of an unhandled exception. The file is named after the
// executable with the time and the suffix (at most 18 characters) unless set.
void InstallCrashHandler(const char *suffix = nullptr);
void SetCrashFileName(const char *path); // a path of 512 bytes or more is refused
long __stdcall CrashHandler(::_EXCEPTION_POINTERS *pointers);

// Without a leading "class ", then without a leading "struct ".
String CleanTypeName(const char *name);

} // namespace Qel
