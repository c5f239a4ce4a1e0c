// Timing probes, hit counters, durations, hexadecimal dumps, magic areas and type names.
#include <Core/Core.h>
#include "../Heap/ThreadSlot.h"

#include <windows.h>
#include <mmsystem.h>

namespace Qel {

void RaiseTimerResolution() {
	// The atomic exchange lets exactly one caller see false, even when probes are constructed on
	// several threads at once.
	static bool raised;
	if(!__atomic_exchange_n(&raised, true, __ATOMIC_ACQ_REL))
		timeBeginPeriod(1);
}

static TimingProbe& sCalibration() {
	static TimingProbe probe(nullptr);
	return probe;
}

// Constructs the calibration probe during start-up. Static objects are destroyed in reverse order,
// so probes constructed later can still use it in their final reports.
static struct sDiagnosticsInit {
	sDiagnosticsInit() {
		sCalibration();
		RaiseTimerResolution();
	}
} sDiagnosticsInit;

TimingProbe::TimingProbe(const char *name) : name(name ? name : "") { RaiseTimerResolution(); }

TimingProbe::~TimingProbe() {
	if(this == &sCalibration())
		return;
	// Report takes the same lock again, so it has to be re-entrant.
	Mutex::Lock __(lock);
	Stream& log = *CreateStdLog();
	log << Report();
	log.PutCrLf();
}

void TimingProbe::Add(dword start, int depth) {
	// Read before the lock is taken, so that waiting for another thread does not count as measured
	// time.
	dword now = timeGetTime();
	Mutex::Lock __(lock);
	calls++;
	if(depth > maxNesting)
		maxNesting = depth;
	// The depth is shared by all probes of the thread, so a section inside another probe's section
	// is not sampled either; a probe used only that way reports "No active hit".
	if(depth == 0) {
		// The unsigned difference stays right when the timer wraps: from 0xFFFFFFF0 to 0x10 gives
		// 32 ms.
		dword d = now - start;
		total += d;
		if(count == 0)
			minimum = maximum = d;
		else {
			if(d < minimum)
				minimum = d;
			if(d > maximum)
				maximum = d;
		}
		count++;
	}
}

// The cost of taking a sample, measured once for 200 ms before the first report.
static void sCalibrate() {
	static LazyMutex lock;
	static bool done;
	Mutex::Lock __(lock);
	if(done)
		return;
	done = true;
	TimingProbe& c = sCalibration();
	dword begin = GetTickCount();
	while(GetTickCount() - begin <= 199)
		c.Add(timeGetTime(), 0);
}

String TimingProbe::Report() {
	Mutex::Lock __(lock);
	String text = Sprintf("TIMING %-15s: ", name);
	if(count == 0)
		return text + "No active hit";
	sCalibrate();
	TimingProbe& c = sCalibration();
	// The average sample in seconds: 600 ms in 3 samples give 0.2. The calibration average is
	// taken off next, and a result below zero becomes 0.
	double x = (double)total / count / 1000;
	if(c.count)
		x -= (double)c.total / c.count / 1000;
	if(x < 0)
		x = 0;
	// The first two durations are corrected for the sampling cost; the total in brackets, the
	// minimum and the maximum are as measured.
	return text + FormatDuration(count * x) + " - " + FormatDuration(x) + " (" +
	       FormatDuration(total / 1000.0) + " / " + Sprintf("%d )", count) + ", min: " +
	       FormatDuration(minimum / 1000.0) + ", max: " + FormatDuration(maximum / 1000.0) +
	       Sprintf(", nesting: %d - %d", maxNesting, calls);
}

// The thread's timing depth, shared by all probes.
static dword sDepthSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

TimedSection::TimedSection(TimingProbe& probe) : probe(probe), start(timeGetTime()) {
	dword slot = sDepthSlot();
	WriteThreadSlot(slot, (void *)((intptr_t)ReadThreadSlot(slot) + 1));
}

TimedSection::~TimedSection() {
	dword slot = sDepthSlot();
	// The depth after leaving: 0 for the outermost section, 1 for one directly inside it.
	int depth = (int)(intptr_t)ReadThreadSlot(slot) - 1;
	WriteThreadSlot(slot, (void *)(intptr_t)depth);
	probe.Add(start, depth);
}

HitCounter::~HitCounter() {
	Stream& log = GetStdLog();
	log << "HITCOUNT " << name << ": hit count = " << IntToString(count);
	log.PutCrLf();
}

// Each limit belongs to the larger unit: 1e-6 gives " 1.00 us", 0.0025 gives " 2.50 ms", and 0 is
// shown in ns.
String FormatDuration(double s) {
	if(s < 1e-6)
		return Sprintf("%5.2f ns", s * 1e9);
	if(s < 0.001)
		return Sprintf("%5.2f us", s * 1e6);
	if(s < 1)
		return Sprintf("%5.2f ms", s * 1000);
	return Sprintf("%5.2f s ", s);
}

void HexDumpMemory(Stream& out, const void *address, int size, bool showAddresses, int maximum) {
	int n = size < maximum ? size : maximum;
	const byte *p = (const byte *)address;
	for(int i = 0; i < n; i += 16) {
		char line[128];
		int len = showAddresses ? snprintf(line, 40, "%+6d 0x%08X ", i, (unsigned)(uintptr_t)(p + i))
		                        : snprintf(line, 40, "%+6d ", i);
		// A short last row is filled with blanks so that the character column stays aligned: 20
		// bytes give a second row of 4 bytes and 12 blanks.
		for(int j = i; j < i + 16; j++)
			len += j < n ? snprintf(line + len, 8, "%02X ", p[j]) : snprintf(line + len, 8, "   ");
		memcpy(line + len, "    ", 4);
		len += 4;
		for(int j = i; j < i + 16; j++)
			line[len++] = j >= n ? ' ' : p[j] >= 32 && p[j] <= 127 ? (char)p[j] : '.';
		line[len++] = '\n';
		out.Put(line, len);
	}
}

void DumpMemorySafe(Stream& out, const void *address, int size, int maximum) {
	// %p as the system's C run time writes it: eight upper-case digits
	out << Sprintf("Memory at 0x%08X, size 0x%X = %d\n", (unsigned)(uintptr_t)address, size, size);
	if(IsBadReadPtr(address, size))
		out << "   <MEMORY ACCESS VIOLATION>\n";
	else
		HexDumpMemory(out, address, size, true, maximum);
}

void LogHexDump(const String& s) { DumpMemorySafe(GetStdLog(), s.Begin(), s.GetLength(), INT_MAX); }

void LogHexDump(const WString& s) {
	// The dump takes its size in bytes, and a wchar has two.
	DumpMemorySafe(GetStdLog(), s.Begin(), 2 * s.GetLength(), INT_MAX);
}

void LogHex(uint64 value) { GetStdLog() << "0x" << FormatInt64Hex(value) << "\n"; }

void LogHex(dword value) { GetStdLog() << Sprintf("0x%08x\n", value); }

void LogHex(const void *address) { LogHex((dword)(uintptr_t)address); }

void FillMagicArea(void *address, int length) {
	byte *p = (byte *)address;
	// The pattern restarts after 256 bytes, so byte 299 holds 43. CheckMagicArea counts from its
	// own address and must be given the same start.
	for(int i = 0; i < length; i++)
		p[i] = (byte)i;
}

void CheckMagicArea(const void *address, int length) {
	const byte *p = (const byte *)address;
	for(int i = 0; i < length; i++)
		if(p[i] != (byte)i)
			Panic("Failed magic area!");
}

String CleanTypeName(const char *name) {
	if(!name)
		return String();
	// Only the front of the name is cut: "class Vector<class A>" becomes "Vector<class A>".
	if(strncmp(name, "class ", 6) == 0)
		name += 6;
	if(strncmp(name, "struct ", 7) == 0)
		name += 7;
	return name;
}

} // namespace Qel
