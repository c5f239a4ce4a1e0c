// Process-wide serial numbers, and the per-thread range record: one key, a value and the
// bounds of the positions it covers, for the calling thread only.
#pragma once

namespace Qel {

int64 NewSerialNumber(); // 1, 2, 3, ... from any thread

void SetThreadRange(int keyLow, int keyHigh, int value, int low, int high);
void ClearThreadRange();
// When the key is the stored one and low <= pos < high: base = low, pos -= low, and the
// value; otherwise -1, changing nothing.
int  FindThreadRange(int keyLow, int keyHigh, int& pos, int& base);

int *ThreadRangeKey();   // the two key words
int *ThreadRangeValue();
int *ThreadRangeLow();
int *ThreadRangeHigh();

} // namespace Qel
