// The log: per-thread line assembly, the line hook, the log file with its stamps, outputs,
// size limit, rotation and buffer, and the standard log.
#include <Core/Core.h>
#include "../Heap/ThreadSlot.h"

#include <emmintrin.h>
#include <windows.h>
#include <stdio.h>

namespace Qel {

static LogFile   sLogFile;
static LazyMutex sWriteLock;

LogFile& GetLogFile() { return sLogFile; }

static int sWriteToLogFile(const char *text, int length, int depth) {
	sLogFile.WriteLine(text, length, depth);
	return 0;
}

static LogLineHook sLineHook = sWriteToLogFile;

LogLineHook SetLogLineHook(LogLineHook hook) {
	LogLineHook previous = sLineHook;
	sLineHook = hook;
	return previous;
}

// Line assembly. Bytes that end a line or change the depth are the only ones looked at one by
// one; runs of the others are copied whole.
static bool sSpecial(byte c) {
	return c < 32 && ((1u << 10 | 1u << 13 | 1u << 30 | 1u << 31) >> c & 1);
}

// The first of those bytes from s on, or e: sixteen at a time, as each is a control character.
static const byte *sFindSpecial(const byte *s, const byte *e) {
	const __m128i top = _mm_set1_epi8(31);
	for(; e - s >= 16; s += 16) {
		__m128i v = _mm_loadu_si128((const __m128i *)s);
		for(int controls = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v)); controls;
		    controls &= controls - 1)
			if(sSpecial(s[__builtin_ctz(controls)]))
				return s + __builtin_ctz(controls);
	}
	while(s < e && !sSpecial(*s))
		s++;
	return s;
}

void LogLineAssembler::Put(int c) {
	c = (byte)c;
	if(c == 31) {
		if(depth > 0)
			depth--;
		return;
	}
	if(c == 30) {
		if(depth < 20)
			depth++;
		return;
	}
	line[length++] = (char)c;
	if(c == '\n' || length > 500) {
		sLineHook(line, length, lineDepth);
		length = 0;
	}
	if(c != '\r')
		lineDepth = depth;
}

void LogLineAssembler::Put(const void *data, dword size) {
	const byte *s = (const byte *)data;
	const byte *e = s + size;
	while(s < e) {
		const byte *limit = e - s > 501 - length ? s + (501 - length) : e;
		const byte *q = sFindSpecial(s, limit);
		if(q > s) {
			memcpy(line + length, s, q - s);
			length += int(q - s);
			lineDepth = depth;
			s = q;
			if(length > 500) {
				sLineHook(line, length, lineDepth);
				length = 0;
			}
		}
		else
			Put(*s++);
	}
}

// Each thread's assembler is a block of the system heap (the thread may end without telling
// the framework heap), reached through a thread slot and released by the fiber-local storage
// callback when the thread ends.
static void WINAPI sReleaseAssembler(void *p) {
	if(p)
		HeapFree(GetProcessHeap(), 0, p);
}

static dword sAssemblerSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

static LogLineAssembler& sThreadAssembler() {
	dword slot = sAssemblerSlot();
	if(void *p = ReadThreadSlot(slot))
		return *(LogLineAssembler *)p;
	static DWORD fls = FlsAlloc(sReleaseAssembler);
	void *p = HeapAlloc(GetProcessHeap(), 0, sizeof(LogLineAssembler));
	if(!p)
		Panic("Out of memory!");
	LogLineAssembler *a = new(p) LogLineAssembler;
	WriteThreadSlot(slot, a);
	if(fls != FLS_OUT_OF_INDEXES)
		FlsSetValue(fls, a);
	return *a;
}

void LogStream::PutSlow(int c) { sThreadAssembler().Put(c); }

void LogStream::PutBytes(const void *data, dword size) { sThreadAssembler().Put(data, size); }

int64 LogStream::GetSize() const { return sLogFile.writtenSize; }

void LogStream::Flush() { sLogFile.Flush(); }

// A caller closes the log to read, copy or send the file: it must hold every line so far.
void LogStream::Close() { sLogFile.Flush(); }

bool LogStream::IsOpen() const { return sLogFile.IsOpen(); }

// The log file.

void LogFile::WriteLine(const char *text, int length, int depth) {
	while(length > 501) { // only direct callers pass more
		WriteLine(text, 501, depth);
		text += 501;
		length -= 501;
	}
	if(depth > 20)
		depth = 20;
	Mutex::Lock __(sWriteLock);
	char h[600];
	int n = 0;
	if(options & LOG_ELAPSED) {
		dword tick = GetTickCount();
		int d = previousTick ? GetElapsedTicks(previousTick) : 0;
		previousTick = tick;
		n += snprintf(h + n, 40, "[+%6d ms] ", d);
	}
	if((options & (LOG_TIMESTAMP | LOG_TIMESTAMP_UTC)) && atLineStart) {
		SYSTEMTIME t;
		if(options & LOG_TIMESTAMP_UTC)
			GetSystemTime(&t);
		else
			GetLocalTime(&t);
		n += snprintf(h + n, 40, "%02d.%02d.%04d %02d:%02d:%02d ", t.wDay, t.wMonth, t.wYear,
		              t.wHour, t.wMinute, t.wSecond);
	}
	int stamps = n;
	for(int i = 0; i < depth; i++)
		h[n++] = '\t';
	atLineStart = length > 0 && text[length - 1] == '\n';
	memcpy(h + n, text, length);
	n += length;
	h[n] = 0;
	if(n == 0)
		return;
	if(options & LOG_COUT)
		fwrite(h + stamps, 1, n - stamps, stdout);
	if(options & LOG_CERR)
		fwrite(h + stamps, 1, n - stamps, stderr);
	if(options & LOG_COUTSTREAM)
		Cout().Put(h, n);
	if(options & LOG_CERRSTREAM)
		Cerr().Put(h, n);
	if((options & LOG_FILE) && IsOpen())
		BufferFileBytes(h, n);
	if(options & LOG_DBG)
		OutputDebugStringA(h);
	writtenSize += n;
	if(sizeLimit > 0 && writtenSize > sizeLimit)
		Open(false);
}

bool LogFile::WriteFileBytes(const char *data, int n) {
	DWORD written = 0;
	return WriteFile(file, data, n, &written, nullptr) && (int)written == n;
}

// The file's lines wait in a buffer, so that a line costs a copy and not a system call. It
// is written when it is full, before the file is closed or rotated, when the program ends
// (at exit, in a panic, after the crash handler's lines) and, by a thread of its own, at
// most FLUSH_DELAY ms after it took its first line: a reader of the live file waits no
// longer, and a program killed meanwhile loses no more.
static const int FLUSH_DELAY = 100;
static char      sBuffer[64 * 1024];
static int       sBuffered;
static bool      sWriteThrough; // the program ends: every line goes to the file at once
static HANDLE    sFirstLine;    // auto-reset: the buffer took its first line
static bool      sFlushIdle;    // the flush thread waits for sFirstLine; then the buffer is empty

static DWORD WINAPI sFlushLater(void *) {
	for(;;) {
		WaitForSingleObject(sFirstLine, INFINITE);
		Sleep(FLUSH_DELAY);
		Mutex::Lock __(sWriteLock);
		sLogFile.Flush();
		sFlushIdle = true;
	}
}

// Under the write lock, with the buffer empty: the delayed flush is armed. A thread that
// already sleeps towards its flush is left alone, so that a busy log does not pay a call to
// the system per buffer. Without the thread, lines go to the file at once.
static void sArmDelayedFlush() {
	if(!sFirstLine) {
		sFirstLine = CreateEventA(nullptr, FALSE, FALSE, nullptr);
		HANDLE t = sFirstLine ? CreateThread(nullptr, 64 * 1024, sFlushLater, nullptr, 0, nullptr) : nullptr;
		if(!t) {
			sWriteThrough = true;
			return;
		}
		CloseHandle(t);
		sFlushIdle = true;
	}
	if(sFlushIdle) {
		sFlushIdle = false;
		SetEvent(sFirstLine);
	}
}

static void sFlushAtExit() {
	Mutex::Lock __(sWriteLock);
	sLogFile.Flush();
	sWriteThrough = true; // static destructors that run later still log
}

void LogFile::BufferFileBytes(const char *data, int n) {
	if(sWriteThrough || IsPanicking()) {
		Flush();
		WriteFileBytes(data, n);
		return;
	}
	if(sBuffered + n > (int)sizeof(sBuffer))
		Flush();
	memcpy(sBuffer + sBuffered, data, n);
	if(sBuffered == 0)
		sArmDelayedFlush();
	sBuffered += n;
	if(sWriteThrough)
		Flush();
}

void LogFile::Flush() {
	Mutex::Lock __(sWriteLock);
	if(sBuffered && IsOpen())
		WriteFileBytes(sBuffer, sBuffered);
	sBuffered = 0;
}

void LogFile::Close() {
	Flush();
	if(IsOpen())
		CloseHandle(file);
	file = INVALID_HANDLE_VALUE;
}

// Copy 0 is the log itself, copy 1 "path.1", copy k "path.k" or, compressed, "path.k.gz".
static String sCopyName(const char *path, int k, bool gzip) {
	if(k == 0)
		return path;
	return Sprintf(k >= 2 && gzip ? "%s.%d.gz" : "%s.%d", path, k);
}

void LogFile::Rotate() {
	int copies = options >> 24;
	bool gzip = options & LOG_ROTATE_GZIP;
	for(int k = copies; k >= 0; k--) {
		String name = sCopyName(path, k, gzip);
		if(!FileExists(name))
			continue;
		if(k == copies)
			RemoveFile(name);
		else if(k == 1 && gzip && !IsPanicking()) {
			// A copy that does not compress completely stays as it is.
			String target = sCopyName(path, 2, gzip);
			if(ZlibProcessFile(target, name))
				RemoveFile(name);
			else
				RemoveFile(target);
		}
		else
			MoveFileTo(name, sCopyName(path, k + 1, gzip));
	}
}

bool LogFile::Open(bool append) {
	Flush();
	if(IsOpen())
		CloseHandle(file);
	file = INVALID_HANDLE_VALUE;
	atLineStart = true;
	if(options > 0x00FFFFFF)
		Rotate();
	writtenSize = 0;
	file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
	                   nullptr, append ? OPEN_ALWAYS : CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	if(file == INVALID_HANDLE_VALUE)
		return false;
	if(append) {
		LARGE_INTEGER size;
		SetFilePointer(file, 0, nullptr, FILE_END);
		if(GetFileSizeEx(file, &size))
			writtenSize = size.QuadPart > INT_MAX ? INT_MAX : (int)size.QuadPart;
	}
	char exe[512];
	DWORD n = GetModuleFileNameA(GetAppInstance(), exe, sizeof(exe));
	exe[n < sizeof(exe) ? n : sizeof(exe) - 1] = 0;
	char user[2048];
	DWORD un = sizeof(user);
	if(!GetUserNameA(user, &un))
		*user = 0;
	SYSTEMTIME t;
	GetLocalTime(&t);
	String header = Sprintf("* %s %02d.%02d.%04d %02d:%02d:%02d, user: %s\n\r\n", exe, t.wDay,
	                        t.wMonth, t.wYear, t.wHour, t.wMinute, t.wSecond, user);
	return WriteFileBytes(header.Begin(), header.GetLength());
}

// The standard log and the settings.

static Stream *sLogStream;

LogStream *CreateStdLog() {
	static LazyMutex lock;
	static LogStream *stdLog;
	Mutex::Lock __(lock);
	if(!stdLog) {
		// Never destroyed: the reports of probes and counters reach it from static destructors.
		alignas(LogStream) static byte storage[sizeof(LogStream)];
		LogStream *s = new(storage) LogStream;
		if(!*sLogFile.path) {
			char h[512];
			DWORD n = GetModuleFileNameA(nullptr, h, sizeof(h) - 4);
			h[n < sizeof(h) - 4 ? n : sizeof(h) - 5] = 0;
			char *name = strrchr(h, '\\');
			char *dot = strrchr(name ? name : h, '.');
			strcpy(dot ? dot : h + strlen(h), ".log");
			strcpy(sLogFile.path, h);
		}
		sLogFile.Open(sLogFile.options & LOG_APPEND);
		__atomic_store_n(&stdLog, s, __ATOMIC_RELEASE);
	}
	return stdLog;
}

Stream& GetStdLog() {
	Stream *s = __atomic_load_n(&sLogStream, __ATOMIC_ACQUIRE);
	if(s)
		return *s;
	s = CreateStdLog();
	__atomic_store_n(&sLogStream, s, __ATOMIC_RELEASE);
	return *s;
}

Stream *SetLogStream(Stream *s) {
	__atomic_store_n(&sLogStream, s, __ATOMIC_RELEASE);
	return s;
}

int ReopenLog() {
	if(sLogFile.file == INVALID_HANDLE_VALUE)
		return -1;
	sLogFile.Close();
	return sLogFile.Open(sLogFile.options & LOG_APPEND);
}

int LogSetup(dword options, const char *path, int sizeLimit) {
	sLogFile.options = options;
	sLogFile.sizeLimit = sizeLimit;
	if(path) {
		if(strlen(path) >= sizeof(sLogFile.path))
			return -1; // refused, not cut
		strcpy(sLogFile.path, path);
	}
	return ReopenLog();
}

int SetLogPath(const String& path) {
	if(path.GetLength() >= (int)sizeof(sLogFile.path))
		return -1;
	strcpy(sLogFile.path, path);
	return ReopenLog();
}

String GetLogPath() { return sLogFile.path; }

int SetLogSizeLimit(int limit) { return sLogFile.sizeLimit = limit; }

void SetLogAppend() { sLogFile.options |= LOG_APPEND; }

void CloseStdLog() { CreateStdLog()->Close(); }

INI_BOOL(user_log, false, "Activates logging of user actions");

// At exit the buffer is written; what static destructors that run later log goes to the file
// at once.
static struct sInitLog {
	sInitLog() { atexit(sFlushAtExit); }
} sInitLog__;

} // namespace Qel
