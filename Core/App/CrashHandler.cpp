// The crash handler: on an unhandled exception, a binary crash file with the exception
// record and the faulting thread's stack, and an entry in the log.
#include <Core/Core.h>

#include <windows.h>
#include <stdio.h>

namespace Qel {

static char                         sCrashFile[512];
static char                         sSuffix[20];
static LPTOP_LEVEL_EXCEPTION_FILTER sPrevious;
static bool                         sInstalled;

void InstallCrashHandler(const char *suffix) {
	*sSuffix = 0;
	if(suffix && *suffix) {
		sSuffix[0] = '.';
		strncpy(sSuffix + 1, suffix, 18);
		sSuffix[19] = 0;
	}
	if(!sInstalled) {
		sInstalled = true;
		sPrevious = SetUnhandledExceptionFilter(CrashHandler);
	}
}

void SetCrashFileName(const char *path) {
	if(path && strlen(path) < sizeof(sCrashFile))
		strcpy(sCrashFile, path);
}

static bool sWrite(HANDLE f, const void *data, dword n) {
	DWORD written;
	return WriteFile(f, data, n, &written, nullptr) && written == n;
}

// The stack from the faulting stack pointer up to the thread's stack base, as far as it can
// be read.
static void sWriteStack(HANDLE f, const CONTEXT *context) {
	NT_TIB *tib;
	asm("movl %%fs:0x18, %0" : "=r"(tib)); // the TEB's own address (GCC 12 warns on NtCurrentTeb)
	const byte *p = (const byte *)(uintptr_t)context->Esp;
	const byte *top = (const byte *)tib->StackBase;
	while(p < top) {
		MEMORY_BASIC_INFORMATION m;
		if(!VirtualQuery(p, &m, sizeof(m)) || m.State != MEM_COMMIT ||
		   (m.Protect & (PAGE_NOACCESS | PAGE_GUARD)))
			return;
		const byte *end = (const byte *)m.BaseAddress + m.RegionSize;
		if(end > top)
			end = top;
		if(!sWrite(f, p, dword(end - p)))
			return;
		p = end;
	}
}

long __stdcall CrashHandler(EXCEPTION_POINTERS *pointers) {
	SYSTEMTIME t;
	GetLocalTime(&t);
	if(!*sCrashFile) {
		char exe[512];
		DWORD n = GetModuleFileNameA(nullptr, exe, sizeof(exe));
		exe[n < sizeof(exe) ? n : sizeof(exe) - 1] = 0;
		int len = snprintf(sCrashFile, sizeof(sCrashFile), "%s.%d-%02d-%02d-%02d-%02d-%02d%s.crash",
		                   exe, t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, sSuffix);
		if(len < 0 || len >= (int)sizeof(sCrashFile))
			*sCrashFile = 0; // a name that does not fit is not cut: no file
	}
	const EXCEPTION_RECORD *r = pointers->ExceptionRecord;
	if(*sCrashFile) {
		HANDLE f = CreateFileA(sCrashFile, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
		                       nullptr, CREATE_ALWAYS,
		                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
		if(f != INVALID_HANDLE_VALUE) {
			dword n = r->NumberParameters < EXCEPTION_MAXIMUM_PARAMETERS
			              ? r->NumberParameters : EXCEPTION_MAXIMUM_PARAMETERS;
			dword head[4] = {1, r->ExceptionCode, (dword)(uintptr_t)r->ExceptionAddress, n};
			dword info[EXCEPTION_MAXIMUM_PARAMETERS];
			for(dword i = 0; i < n; i++)
				info[i] = (dword)r->ExceptionInformation[i];
			if(sWrite(f, head, sizeof(head)) && sWrite(f, info, 4 * n))
				sWriteStack(f, pointers->ContextRecord);
			CloseHandle(f);
		}
	}
	Stream& log = GetStdLog();
	log << "============ CRASH ================================================";
	log.PutCrLf();
	char line[128];
	snprintf(line, sizeof(line), "CRASH: %d-%02d-%02d %02d:%02d:%02d code: 0x%X  address: 0x%08X",
	         t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, (unsigned)r->ExceptionCode,
	         (unsigned)(uintptr_t)r->ExceptionAddress); // %p as the system's C run time writes it
	log << line;
	log.PutCrLf();
	log.Flush(); // the process ends without its exit functions
	return sPrevious ? sPrevious(pointers) : EXCEPTION_CONTINUE_SEARCH;
}

} // namespace Qel
