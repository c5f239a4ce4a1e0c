// A program that keeps every core of the machine busy: one spinning thread per core it may
// run on, for the milliseconds given on its command line (ten seconds by default). Exits with
// 2 when a spinner could not be started.
#include <windows.h>

#include <stdlib.h>

static volatile LONG stop;

static DWORD WINAPI Spin(void *)
{
	unsigned x = GetCurrentThreadId();
	while(!stop)
		x = x * 1664525u + 1013904223u;
	return x & 1;
}

int main(int argc, char **argv)
{
	int ms = argc > 1 ? atoi(argv[1]) : 10000;
	DWORD_PTR mask = 0, system = 0;
	GetProcessAffinityMask(GetCurrentProcess(), &mask, &system);
	int cores = 0;
	for(DWORD_PTR m = mask; m; m &= m - 1)
		cores++;
	for(int i = 0; i < (cores > 0 ? cores : 1); i++)
		if(!CreateThread(nullptr, 64 * 1024, Spin, nullptr, 0, nullptr))
			return 2;
	Sleep(ms);
	stop = 1;
	return 0;
}
