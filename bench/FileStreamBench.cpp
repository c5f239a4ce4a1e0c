// FileStream sequential writing and reading of 256 MB against raw WriteFile/ReadFile and
// msvcrt fwrite/fread with the same block size, as speed ratios.
#include <Core/Core.h>
#include "Timing.h"

#include <windows.h>

#include <functional>
#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::Measure;

namespace {

// A multiple of each block size main passes, so the write loops produce exactly this many bytes
// and the read loops meet no partial block.
const int64 TOTAL = 256 << 20;

std::wstring TempPath() {
	wchar_t dir[MAX_PATH], name[MAX_PATH];
	GetTempPathW(MAX_PATH, dir);
	// With 0 as its third argument GetTempFileNameW also creates the file, which reserves the
	// name; main deletes it at the end.
	GetTempFileNameW(dir, L"qfb", 0, name);
	return name;
}

std::string Utf8(const std::wstring& w) {
	// A source length of -1 makes the count include the terminating NUL. The string is sized one
	// less, and the second call puts that NUL on the string's own terminator.
	int n = WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, NULL, 0, NULL, NULL);
	std::string s(n - 1, '\0');
	WideCharToMultiByte(CP_UTF8, 0, w.c_str(), -1, s.data(), n, NULL, NULL);
	return s;
}

volatile unsigned sink;

// The variants run in turns, best of five each, so that drift in the machine's load
// touches them alike. Every write starts from a deleted file.
void Case(const std::wstring& wpath, int block) {
	std::string path = Utf8(wpath);
	std::string data(block, 0);
	for(int i = 0; i < block; i++)
		data[i] = char(i * 7);
	std::string in(block, 0);

	auto qelWrite = [&] {
		FileOut out(path.c_str());
		for(int64 done = 0; done < TOTAL; done += block)
			out.Put(data.data(), block);
		// Each writer closes its file inside the timed run, so data still held in a buffer, as
		// fwrite's may be, is paid for in the measurement.
		out.Close();
		if(out.IsError())
			printf("FileStream write failed\n");
	};
	auto rawWrite = [&] {
		HANDLE h = CreateFileW(wpath.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, NULL,
		                       CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
		DWORD n;
		for(int64 done = 0; done < TOTAL; done += block)
			WriteFile(h, data.data(), block, &n, NULL);
		CloseHandle(h);
	};
	auto crtWrite = [&] {
		FILE *f = _wfopen(wpath.c_str(), L"wb");
		for(int64 done = 0; done < TOTAL; done += block)
			fwrite(data.data(), 1, block, f);
		fclose(f);
	};
	auto qelRead = [&] {
		FileIn f(path.c_str());
		unsigned sum = 0;
		// Reading stops at the first short block, which at the end of the file is an empty one.
		// Adding one byte per block gives the sink a value that depends on the data at almost no
		// cost.
		while(f.Get(in.data(), block) == block)
			sum += (byte)in[block - 1];
		sink = sum;
	};
	auto rawRead = [&] {
		HANDLE h = CreateFileW(wpath.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
		                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, NULL);
		DWORD n;
		unsigned sum = 0;
		// At the end of the file ReadFile still succeeds but reports 0 bytes, so the count has to
		// be tested as well as the result.
		while(ReadFile(h, in.data(), block, &n, NULL) && n == (DWORD)block)
			sum += (byte)in[block - 1];
		sink = sum;
		CloseHandle(h);
	};
	auto crtRead = [&] {
		FILE *f = _wfopen(wpath.c_str(), L"rb");
		unsigned sum = 0;
		while(fread(in.data(), 1, block, f) == (size_t)block)
			sum += (byte)in[block - 1];
		sink = sum;
		fclose(f);
	};

	// Slots 0 to 2 hold the writes and 3 to 5 the reads, both in the order ours, raw, msvcrt. The
	// ratios printed below rely on this order.
	double best[6] = { 1e9, 1e9, 1e9, 1e9, 1e9, 1e9 };
	for(int run = 0; run < 5; run++) {
		int k = 0;
		// Each lambda has its own type, so they are wrapped in std::function to share one list.
		for(auto write : { std::function<void ()>(qelWrite), std::function<void ()>(rawWrite), std::function<void ()>(crtWrite) }) {
			DeleteFileW(wpath.c_str());
			best[k] = std::min(best[k], Measure(write, 1));
			k++;
		}
		// The reads need the file complete, so they follow the writes and use what the last
		// writer, fwrite, left behind. k carries on from 3.
		for(auto read : { std::function<void ()>(qelRead), std::function<void ()>(rawRead), std::function<void ()>(crtRead) }) {
			best[k] = std::min(best[k], Measure(read, 1));
			k++;
		}
	}
	int kb = block >> 10;
	printf("FileStream write 256 MB in %d KB blocks: %.2fx raw WriteFile, %.2fx msvcrt fwrite\n",
	       kb, best[1] / best[0], best[2] / best[0]);
	printf("FileStream read 256 MB in %d KB blocks: %.2fx raw ReadFile, %.2fx msvcrt fread\n",
	       kb, best[4] / best[3], best[5] / best[3]);
}

} // namespace

int main() {
	std::wstring path = TempPath();
	for(int block : { 65536, 4096, 1024 })
		Case(path, block);
	DeleteFileW(path.c_str());
	return 0;
}
