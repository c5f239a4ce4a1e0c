// FileStream sequential writing and reading of 256 MB against raw WriteFile/ReadFile and
// msvcrt fwrite/fread with the same block size, as speed ratios.
#include <Core/Core.h>
#include "Timing.h"

#include <windows.h>

#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::Measure;

namespace {

const int64 TOTAL = 256 << 20;

std::wstring TempPath() {
	wchar_t dir[MAX_PATH], name[MAX_PATH];
	GetTempPathW(MAX_PATH, dir);
	GetTempFileNameW(dir, L"qfb", 0, name);
	return name;
}

std::string Utf8(const std::wstring& w) {
	int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, NULL, 0, NULL, NULL);
	std::string s(n - 1, '\0');
	WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, NULL, NULL);
	return s;
}

volatile unsigned sink;

void Case(const std::wstring& wpath, int block) {
	std::string path = Utf8(wpath);
	std::string data(block, 0);
	for(int i = 0; i < block; i++)
		data[i] = char(i * 7);
	std::string in(block, 0);

	double qelWrite = Measure([&] {
		FileOut out(path.c_str());
		for(int64 done = 0; done < TOTAL; done += block)
			out.Put(data.data(), block);
		out.Close();
		if(out.IsError())
			printf("FileStream write failed\n");
	});
	double rawWrite = Measure([&] {
		HANDLE h = CreateFileW(wpath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
		                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
		DWORD n;
		for(int64 done = 0; done < TOTAL; done += block)
			WriteFile(h, data.data(), block, &n, NULL);
		CloseHandle(h);
	});
	double crtWrite = Measure([&] {
		FILE *f = _wfopen(wpath.c_str(), L"wb");
		for(int64 done = 0; done < TOTAL; done += block)
			fwrite(data.data(), 1, block, f);
		fclose(f);
	});

	double qelRead = Measure([&] {
		FileIn f(path.c_str());
		unsigned sum = 0;
		while(f.Get(in.data(), block) == block)
			sum += (byte)in[block - 1];
		sink = sum;
	});
	double rawRead = Measure([&] {
		HANDLE h = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
		                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
		DWORD n;
		unsigned sum = 0;
		while(ReadFile(h, in.data(), block, &n, NULL) && n == (DWORD)block)
			sum += (byte)in[block - 1];
		sink = sum;
		CloseHandle(h);
	});
	double crtRead = Measure([&] {
		FILE *f = _wfopen(wpath.c_str(), L"rb");
		unsigned sum = 0;
		while(fread(in.data(), 1, block, f) == (size_t)block)
			sum += (byte)in[block - 1];
		sink = sum;
		fclose(f);
	});

	int kb = block >> 10;
	printf("FileStream write 256 MB in %d KB blocks: %.2fx raw WriteFile, %.2fx msvcrt fwrite\n",
	       kb, rawWrite / qelWrite, crtWrite / qelWrite);
	printf("FileStream read 256 MB in %d KB blocks: %.2fx raw ReadFile, %.2fx msvcrt fread\n",
	       kb, rawRead / qelRead, crtRead / qelRead);
}

} // namespace

int main() {
	std::wstring path = TempPath();
	for(int block : { 65536, 4096 })
		Case(path, block);
	DeleteFileW(path.c_str());
	return 0;
}
