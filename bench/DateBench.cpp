// Date arithmetic: 1M dates to day numbers and back, against the Win32 pair
// SystemTimeToFileTime / FileTimeToSystemTime on the same dates, in the same run.
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>
#include <stdio.h>
#include <vector>

using namespace Qel;
using namespace QelBench;

int main() {
	const int N = 1000000;
	std::vector<Date> dates(N);
	std::vector<SYSTEMTIME> sts(N);
	dword seed = 12345;
	for(int i = 0; i < N; i++) {
		seed = seed * 1103515245 + 12345;
		Date d;
		// The shift leaves 24 bits, so the cast to int cannot go negative and the remainder is 0
		// to 159999 days, about 438 years. Counting starts at 1 January 1601 because FILETIME does
		// too.
		d.SetDayNumber(Date(1601, 1, 1).GetDayNumber() + (int)(seed >> 8) % 160000);
		dates[i] = d;
		SYSTEMTIME& s = sts[i];
		memset(&s, 0, sizeof(s));
		s.wYear = d.year;
		s.wMonth = d.month;
		s.wDay = d.day;
	}
	volatile int sink = 0;
	double ours, peer;
	MeasurePair([&] {
		int s = 0;
		for(const Date& d : dates) {
			Date back;
			back.SetDayNumber(d.GetDayNumber() + 1);
			s += back.day;
		}
		sink = s;
	}, [&] {
		int s = 0;
		for(const SYSTEMTIME& st : sts) {
			FILETIME ft;
			SystemTimeToFileTime(&st, &ft);
			// The addition goes through a 64-bit value so that a carry out of the low half reaches
			// the high half. FILETIME counts 100 ns ticks: 86400 s times 10,000,000.
			ULARGE_INTEGER u;
			u.LowPart = ft.dwLowDateTime;
			u.HighPart = ft.dwHighDateTime;
			u.QuadPart += 864000000000ULL; // one day
			ft.dwLowDateTime = u.LowPart;
			ft.dwHighDateTime = u.HighPart;
			SYSTEMTIME back;
			FileTimeToSystemTime(&ft, &back);
			s += back.wDay;
		}
		sink = s;
	}, ours, peer, 5);
	printf("Date -> day number -> next Date, 1M dates: %.2fx SystemTimeToFileTime/FileTimeToSystemTime (%.1f vs %.1f ns)\n",
	       peer / ours, ours * 1e9 / N, peer * 1e9 / N);
	return 0;
}
