// Shared test fixtures: the temporary folder.
#include "Fixtures.h"
#include "Peers.h"

#include <windows.h>

#include <algorithm>
#include <stdio.h>
#include <vector>

namespace QelTest {

static std::wstring sWide(const Qel::String& s) {
	// With an explicit length no terminating NUL is counted, so n is exactly the size of the wide
	// text. An empty text gives 0 and an empty result.
	int n = MultiByteToWideChar(CP_UTF8, 0, s.Begin(), s.GetLength(), NULL, 0);
	std::wstring w(n, L'\0');
	MultiByteToWideChar(CP_UTF8, 0, s.Begin(), s.GetLength(), w.data(), n);
	return w;
}

static Qel::String sUtf8(const wchar_t *w) {
	// Length -1 makes the count include the terminating NUL, hence the n - 1 characters of s; a
	// failed call gives 0 and so an empty text.
	int n = WideCharToMultiByte(CP_UTF8, 0, w, -1, NULL, 0, NULL, NULL);
	std::string s(n > 0 ? n - 1 : 0, '\0');
	WideCharToMultiByte(CP_UTF8, 0, w, -1, s.data(), n, NULL, NULL);
	return Qel::String(s.data(), (int)s.size());
}

TempFolder::TempFolder() {
	static LONG serial;
	wchar_t tmp[MAX_PATH];
	GetTempPathW(MAX_PATH, tmp);
	for(;;) {
		wchar_t name[MAX_PATH + 64];
		swprintf(name, MAX_PATH + 64, L"%lsqeltest-%lu-%ld", tmp, GetCurrentProcessId(), InterlockedIncrement(&serial));
		// The call fails on a name that already exists, so success means the folder is new and
		// belongs to this object. Process id and interlocked serial keep parallel fixtures apart.
		if(CreateDirectoryW(name, NULL)) {
			path = sUtf8(name);
			return;
		}
	}
}

static void sDeleteTree(const std::wstring& dir) {
	WIN32_FIND_DATAW fd;
	HANDLE h = FindFirstFileW((dir + L"\\*").c_str(), &fd);
	if(h != INVALID_HANDLE_VALUE) {
		do {
			std::wstring name = fd.cFileName;
			if(name == L"." || name == L"..")
				continue;
			std::wstring full = dir + L"\\" + name;
			// Removing the link itself leaves its target alone; entering it would delete files
			// outside the folder.
			if(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) // a link: never entered
				(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(full.c_str()) : DeleteFileW(full.c_str());
			else if(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
				sDeleteTree(full);
			else {
				// DeleteFileW refuses a read-only file, and the folder, then not empty, could not
				// be removed either.
				SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
				DeleteFileW(full.c_str());
			}
		}
		while(FindNextFileW(h, &fd));
		// The open search handle keeps the directory in use, so it is closed before
		// RemoveDirectoryW.
		FindClose(h);
	}
	RemoveDirectoryW(dir.c_str());
}

TempFolder::~TempFolder() {
	sDeleteTree(sWide(path));
}

Qel::String TempFolder::operator()(const char *name) const {
	Qel::String r = path;
	r.Cat('\\');
	r.Cat(name);
	return r;
}

std::string TempFolder::Names() const {
	std::vector<std::string> names;
	WIN32_FIND_DATAW fd;
	HANDLE h = FindFirstFileW((sWide(path) + L"\\*").c_str(), &fd);
	if(h != INVALID_HANDLE_VALUE) {
		do
			if(wcscmp(fd.cFileName, L".") && wcscmp(fd.cFileName, L".."))
				names.push_back(sUtf8(fd.cFileName).Begin());
		while(FindNextFileW(h, &fd));
		FindClose(h);
	}
	// The search returns entries in an order that depends on the file system; sorting lets a test
	// compare with one fixed text.
	std::sort(names.begin(), names.end());
	std::string r;
	for(const std::string& n : names)
		r += n + ' ';
	return r;
}

std::string TestProgramFolder() {
	char path[MAX_PATH];
	GetModuleFileNameA(NULL, path, MAX_PATH);
	*strrchr(path, '\\') = 0;
	return path;
}

int RunProgram(const std::string& commandLine, std::string& output, const wchar_t *environment,
               const char *application) {
	SECURITY_ATTRIBUTES sa = {sizeof(sa), NULL, TRUE};
	HANDLE readEnd, writeEnd;
	CreatePipe(&readEnd, &writeEnd, &sa, 0);
	// CreatePipe made both ends inheritable through sa, but the child needs only the write end.
	SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	si.dwFlags = STARTF_USESTDHANDLES;
	si.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
	si.hStdOutput = writeEnd;
	si.hStdError = writeEnd;
	PROCESS_INFORMATION pi;
	std::vector<char> line(commandLine.begin(), commandLine.end());
	line.push_back(0);
	if(!CreateProcessA(application, line.data(), NULL, NULL, TRUE,
	                   environment ? CREATE_UNICODE_ENVIRONMENT : 0, (void *)environment, NULL, &si, &pi)) {
		CloseHandle(readEnd);
		CloseHandle(writeEnd);
		return -1;
	}
	// ReadFile reports the end of the pipe only once the last write handle is closed. If the
	// parent kept its own, the loop below would never finish.
	CloseHandle(writeEnd);
	char buffer[512];
	DWORD n;
	// The output is drained before the wait: a child that filled the pipe would block in its write
	// and never exit.
	while(ReadFile(readEnd, buffer, sizeof(buffer), &n, NULL) && n)
		output.append(buffer, n);
	CloseHandle(readEnd);
	WaitForSingleObject(pi.hProcess, INFINITE);
	DWORD code = 0;
	GetExitCodeProcess(pi.hProcess, &code);
	CloseHandle(pi.hProcess);
	CloseHandle(pi.hThread);
	return code;
}

std::vector<Qel::String> Lines(const Qel::String& text) {
	std::vector<Qel::String> r;
	const char *s = text.Begin(), *e = text.End();
	while(s < e) {
		const char *q = (const char *)memchr(s, '\n', e - s);
		const char *end = q ? q : e;
		// A CR is dropped only in front of an LF: "a\r\nb\r" gives "a" and "b\r".
		r.push_back(Qel::String(s, end > s && end[-1] == '\r' && q ? end - 1 : end));
		s = q ? q + 1 : e;
	}
	return r;
}

PeerFolder::PeerFolder(const char *n) : name(n) {
	// The name reaches the script as $0 instead of being pasted into its text, so blanks and
	// quotes in it need no escaping.
	Peers::Get().Run({"/bin/sh", "-c", "rm -rf \"$0\" && mkdir \"$0\"", name});
}

Qel::String PeerFolder::operator()(const char *file) const {
	return Qel::String(Peers::Get().File(name + "\\" + file).c_str());
}

int PeerFolder::Shell(const Qel::String& script, Qel::String *output) {
	std::string out;
	// Leaving with 99 keeps the script from running in another directory when the folder cannot be
	// entered.
	int code = Peers::Get().Run({"/bin/sh", "-c", "cd \"$0\" || exit 99\n" + std::string(script.Begin(), script.GetLength()), name}, &out);
	if(output)
		*output = Qel::String(out.data(), (int)out.size());
	else if(code != 0)
		fprintf(stderr, "host script ended with %d:\n%s\n", code, out.c_str());
	return code;
}

// The thread creator's signature has no place for the caller's reserve, so RunOnStack passes it
// through this variable; its calls must not overlap.
static size_t sStackReserve;

static void *sCreateWithReserve(void *security, size_t, Qel::RawThreadRoutine start, void *arg,
                                Qel::dword flags, Qel::dword *id) {
	DWORD tid = 0;
	// Without the reservation flag CreateThread would take the size as the initial commit.
	HANDLE h = CreateThread((LPSECURITY_ATTRIBUTES)security, sStackReserve, start, arg,
	                        flags | STACK_SIZE_PARAM_IS_A_RESERVATION, &tid);
	*id = tid;
	return h;
}

void RunOnStack(size_t reserve, const Qel::Function<void ()>& fn) {
	sStackReserve = reserve;
	Qel::ThreadCreator__ previous = Qel::SetThreadCreator__(sCreateWithReserve);
	Qel::Thread t;
	bool started = t.Run(fn);
	Qel::SetThreadCreator__(previous);
	if(started)
		t.Wait();
}

} // namespace QelTest
