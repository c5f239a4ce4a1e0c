// Shared test fixtures: the temporary folder.
#include "Fixtures.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

namespace QelTest {

static std::wstring sWide(const Qel::String& s) {
	int n = MultiByteToWideChar(CP_UTF8, 0, s.Begin(), s.GetLength(), NULL, 0);
	std::wstring w(n, L'\0');
	MultiByteToWideChar(CP_UTF8, 0, s.Begin(), s.GetLength(), w.data(), n);
	return w;
}

static Qel::String sUtf8(const wchar_t *w) {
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
			if(fd.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) // a link: never entered
				(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? RemoveDirectoryW(full.c_str()) : DeleteFileW(full.c_str());
			else if(fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
				sDeleteTree(full);
			else {
				SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
				DeleteFileW(full.c_str());
			}
		}
		while(FindNextFileW(h, &fd));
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

std::vector<Qel::String> Lines(const Qel::String& text) {
	std::vector<Qel::String> r;
	const char *s = text.Begin(), *e = text.End();
	while(s < e) {
		const char *q = (const char *)memchr(s, '\n', e - s);
		const char *end = q ? q : e;
		r.push_back(Qel::String(s, end > s && end[-1] == '\r' && q ? end - 1 : end));
		s = q ? q + 1 : e;
	}
	return r;
}

typedef char *(CDECL *sUnixFileName)(LPCWSTR);

Qel::String UnixPath(const Qel::String& path) {
	sUnixFileName toUnix = (sUnixFileName)(void *)GetProcAddress(GetModuleHandleA("kernel32.dll"),
	                                                             "wine_get_unix_file_name");
	if(!toUnix)
		return Qel::String();
	char *p = toUnix(sWide(path).c_str());
	Qel::String r = p ? Qel::String(p) : Qel::String();
	HeapFree(GetProcessHeap(), 0, p);
	return r;
}

bool HostJob::Start(const Qel::String& folder, const Qel::String& script) {
	static LONG serial;
	started = false;
	Qel::String dir = UnixPath(folder);
	if(dir.IsEmpty())
		return false;
	char name[64];
	snprintf(name, sizeof(name), "job-%ld.status", InterlockedIncrement(&serial));
	status = folder + "\\" + name;
	// The script goes through a file: no quoting of it into the command line.
	Qel::String file = status + ".sh";
	if(!Qel::SaveFile(file, script + "\n"))
		return false;
	Qel::String cmd = Qel::String("/bin/sh -c \"cd '") + dir + "' && sh " + name + ".sh 2> " + name + ".err; echo $? > " +
	                  name + ".tmp && mv " + name + ".tmp " + name + "\"";
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	PROCESS_INFORMATION pi = {};
	std::string line(cmd.Begin(), cmd.End());
	if(!CreateProcessA("Z:\\bin\\sh", line.data(), NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
		return false;
	if(pi.hProcess)
		CloseHandle(pi.hProcess);
	if(pi.hThread)
		CloseHandle(pi.hThread);
	started = true;
	return true;
}

Qel::String HostJob::GetErrors() const {
	Qel::String s = Qel::LoadFile(status + ".err");
	return s.IsNullMarker() ? Qel::String() : s;
}

int HostJob::Wait(int boundMs) {
	if(!started)
		return -1;
	for(DWORD t0 = GetTickCount(); GetTickCount() - t0 < (DWORD)boundMs; Sleep(20)) {
		Qel::String s = Qel::LoadFile(status);
		if(!s.IsNullMarker() && !s.IsEmpty()) {
			started = false;
			return atoi(s);
		}
	}
	return -1;
}

int RunHost(const Qel::String& folder, const Qel::String& script) {
	HostJob job(folder, script);
	int status = job.Wait();
	if(status != 0) // what the script said goes into the test's log
		fprintf(stderr, "host script ended with %d:\n%s\n", status, job.GetErrors().Begin());
	return status;
}

Qel::String HostOutput(const Qel::String& folder, const Qel::String& script) {
	static LONG serial;
	char name[64];
	snprintf(name, sizeof(name), "out-%ld.txt", InterlockedIncrement(&serial));
	if(RunHost(folder, "{ " + script + "\n} > " + name) != 0)
		return Qel::String::GetNullMarker();
	return Qel::LoadFile(folder + "\\" + name);
}

} // namespace QelTest
