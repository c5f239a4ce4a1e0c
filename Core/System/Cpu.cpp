// Processor features through CPUID, the usable core count and the physical memory test.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Reads the processor's CPUID feature bits once and hands them out through small accessors, each
// of which runs DetectCpu first. The flags are plain bools written under cpuLock and published by
// cpuDone, so they must not be read before DetectCpu returns. The core count and the memory test
// ask Windows instead.
static LazyMutex cpuLock;
static bool      cpuDone;
static bool      cpuMMX, cpuSSE, cpuSSE2, cpuSSE3, cpuHypervisor;

static void Cpuid(dword leaf, dword& a, dword& b, dword& c, dword& d)
{
	asm volatile("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "a"(leaf), "c"(0));
}

// A processor offers CPUID when bit 21 of EFLAGS can be flipped.
static bool HasCpuid()
{
	dword before, after;
	asm volatile("pushfl\n\t"
	             "popl %0\n\t"
	             "movl %0, %1\n\t"
	             "xorl $0x200000, %1\n\t"
	             "pushl %1\n\t"
	             "popfl\n\t"
	             "pushfl\n\t"
	             "popl %1\n\t"
	             "pushl %0\n\t"
	             "popfl"
	             : "=&r"(before), "=&r"(after)
	             :
	             : "cc");
	return ((before ^ after) & 0x200000) != 0;
}

static void DetectCpu()
{
	if(__atomic_load_n(&cpuDone, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(cpuLock);
	// Another thread may have finished the detection while this one waited for the lock.
	if(cpuDone)
		return;
	if(HasCpuid()) {
		dword a, b, c, d;
		Cpuid(0, a, b, c, d);
		// Leaf 0 returns the highest supported leaf in a; without leaf 1 the flags stay false.
		if(a >= 1) {
			Cpuid(1, a, b, c, d);
			cpuMMX = d & (1u << 23);
			cpuSSE = d & (1u << 25);
			cpuSSE2 = d & (1u << 26);
			cpuSSE3 = c & 1;
			cpuHypervisor = c & (1u << 31);
		}
	}
	// Pairs with the acquire load above: a thread that sees true also sees the finished flags.
	__atomic_store_n(&cpuDone, true, __ATOMIC_RELEASE);
}

bool CpuMMX()        { DetectCpu(); return cpuMMX; }
bool CpuSSE()        { DetectCpu(); return cpuSSE; }
bool CpuSSE2()       { DetectCpu(); return cpuSSE2; }
bool CpuSSE3()       { DetectCpu(); return cpuSSE3; }
bool CpuHypervisor() { DetectCpu(); return cpuHypervisor; }

static int CountCpuCores()
{
	DWORD_PTR process = 0, system = 0;
	if(!GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
		return 1;
	int n = __builtin_popcount((unsigned)process);
	return n ? n : 1;
}

int CpuCores()
{
	static int cores = CountCpuCores(); // the compiler's guard is the lock and the done flag
	return cores;
}

bool HasLargePhysicalMemory()
{
	if(!IsWindows2000OrLater())
		return false;
	MEMORYSTATUS m = {};
	m.dwLength = sizeof(m);
	GlobalMemoryStatus(&m);
	// The limit is 500 * 1,048,576 bytes, and exactly that much does not pass.
	return m.dwTotalPhys > 524288000;
}

} // namespace Qel
