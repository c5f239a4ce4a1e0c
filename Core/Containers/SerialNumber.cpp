// Process-wide serial numbers and the per-thread range record.
#include <Core/Core.h>

namespace Qel {

int64 NewSerialNumber()
{
	// Created on first use under the guard of the local static, deleted at exit.
	static Mutex lock;
	static int64 serial;
	Mutex::Lock __(lock);
	return ++serial;
}

namespace {
struct ThreadRange {
	int key[2];
	int value;
	int low;
	int high;
};
// Not on any hot path, so plain thread-local storage does.
thread_local ThreadRange sRange;
} // namespace

void SetThreadRange(int keyLow, int keyHigh, int value, int low, int high)
{
	sRange = {{keyLow, keyHigh}, value, low, high};
}

void ClearThreadRange()
{
	sRange.key[0] = sRange.key[1] = 0;
}

int FindThreadRange(int keyLow, int keyHigh, int& pos, int& base)
{
	const ThreadRange& r = sRange;
	if(r.key[0] != keyLow || r.key[1] != keyHigh || pos < r.low || pos >= r.high)
		return -1;
	base = r.low;
	pos -= r.low;
	return r.value;
}

int *ThreadRangeKey()   { return sRange.key; }
int *ThreadRangeValue() { return &sRange.value; }
int *ThreadRangeLow()   { return &sRange.low; }
int *ThreadRangeHigh()  { return &sRange.high; }

} // namespace Qel
