// The log's throughput to its file (lines of 80 and 1,000 bytes through the standard log)
// against fprintf of the same lines to a FILE*, and the lookup of a cached INI setting
// against a HashMap find, as ratios.
#include <Core/Core.h>
#include "Timing.h"

#include <windows.h>

#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

std::string TempPath(const char *prefix) {
	char dir[MAX_PATH], name[MAX_PATH];
	GetTempPathA(MAX_PATH, dir);
	GetTempFileNameA(dir, prefix, 0, name);
	return name;
}

void LogLines(int length, int64 total) {
	std::string logPath = TempPath("qlb");
	std::string crtPath = TempPath("qcb");
	std::string line(length - 1, 'x');
	for(int i = 0; i < length - 1; i++)
		line[i] = "abcdefghijklmnopqrstuvwxyz -./0123456789"[i % 40];
	line += '\n';
	int count = int(total / length);
	LogSetup(LOG_FILE, logPath.c_str(), 0); // no size limit: every byte reaches the file
	auto ours = [&] {
		GetLogFile().Open(false); // from an empty file
		Stream& log = GetStdLog();
		for(int i = 0; i < count; i++)
			log.Put(line.data(), length);
		log.Flush(); // every byte in the file, as fclose leaves the peer's
	};
	auto peer = [&] {
		FILE *f = fopen(crtPath.c_str(), "wb");
		for(int i = 0; i < count; i++)
			fprintf(f, "%s", line.c_str());
		fclose(f);
	};
	// fwrite of the same lines for scale: msvcrt's fprintf is slow under Wine
	auto written = [&] {
		FILE *f = fopen(crtPath.c_str(), "wb");
		for(int i = 0; i < count; i++)
			fwrite(line.data(), 1, length, f);
		fclose(f);
	};
	double a, b, a2, c;
	MeasurePair(ours, peer, a, b, 5);
	MeasurePair(ours, written, a2, c, 5);
	double mb = (double)count * length / (1 << 20);
	printf("LogStream, %4d-byte lines: %7.1f MB/s (%8.0f lines/s); fprintf %7.1f MB/s, time ratio %.2f; "
	       "fwrite %7.1f MB/s, time ratio %.2f\n",
	       length, mb / a, count / a, mb / b, a / b, mb / c, a2 / c);
	if(GetStdLog().GetSize() != (int64)count * length)
		printf("the log file did not get every line\n");
	GetLogFile().Close();
	DeleteFileA(logPath.c_str());
	DeleteFileA(crtPath.c_str());
}

INI_BOOL(bench_switch, false, "A switch of the benchmark");

volatile int sink;

void IniLookup() {
	HashMap<String, bool> map;
	for(int i = 0; i < 20; i++)
		map.Add(Sprintf("bench_setting_%d", i), i & 1);
	map.Add("bench_switch", true);
	String key = "bench_switch";
	bench_switch.Load(); // cached from here on
	const int N = 5000000;
	auto ours = [&] {
		int n = 0;
		for(int i = 0; i < N; i++)
			n += bench_switch.Load();
		sink = n;
	};
	auto peer = [&] {
		int n = 0;
		for(int i = 0; i < N; i++)
			n += *map.FindPtr(key);
		sink = n;
	};
	double a, b;
	MeasurePair(ours, peer, a, b);
	printf("IniBoolParam::Load, cached: %5.1f ns; HashMap<String, bool> find %5.1f ns; time ratio %.2f\n",
	       a / N * 1e9, b / N * 1e9, a / b);
}

} // namespace

int main() {
	LogLines(80, 16 << 20);
	LogLines(1000, 64 << 20);
	IniLookup();
	return 0;
}
