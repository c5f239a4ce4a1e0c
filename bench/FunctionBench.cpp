// Function against std::function: making, copying and calling callbacks, as speed ratios.
#include <Core/Core.h>

#include "Timing.h"

#include <functional>
#include <stdio.h>

using namespace Qel;

namespace {

// Best of several runs of body(n), in seconds.
template <class B>
double Measure(B body, int n) {
	return QelBench::Measure([&] { body(n); }, 5);
}

// Volatile, so the compiler must perform each write and cannot discard the calls that produce the
// values.
volatile int sink;

// Eight 4-byte ints make the 32-byte capture, against the single int that MakeSmall captures.
struct Big {
	int a[8] = {1, 2, 3, 4, 5, 6, 7, 8};
};

// Kept out of line so that building the callback stays a real call and is not folded into the
// timed loop.
template <class Fn>
__attribute__((noinline)) Fn MakeSmall(int k) { return Fn([k](int x) { return x + k; }); }

template <class Fn>
__attribute__((noinline)) Fn MakeBig(int k) {
	Big b;
	b.a[0] = k;
	// Reads both ends of the captured array: with k = 3, f(1) gives 1 + 3 + 8 = 12.
	return Fn([b](int x) { return x + b.a[0] + b.a[7]; });
}

template <class Fn>
void Make(int n, Fn (*make)(int)) {
	for(int i = 0; i < n; i++) {
		// Made inside the loop, so each pass also pays for destroying it.
		Fn f = make(i);
		sink = sink + f(1);
	}
}

template <class Fn>
void Copy(int n, Fn (*make)(int)) {
	// The source is made once, outside the loop; each pass then times a copy, one call through it
	// and its destruction.
	Fn f = make(3);
	for(int i = 0; i < n; i++) {
		Fn c = f;
		sink = sink + c(i);
	}
}

template <class Fn>
void Call(int n) {
	Fn f = MakeSmall<Fn>(3);
	int s = 0;
	for(int i = 0; i < n; i++)
		s += f(i);
	// Stored once after the loop, so volatile accesses do not add to the cost of each call.
	sink = s;
}

// Takes times, not speeds: 0.02 s for ours and 0.03 s for the peer print 1.50x.
void Report(const char *name, double ours, double peer) {
	printf("%s: %.2fx the speed of std::function\n", name, peer / ours);
}

} // namespace

int main() {
	typedef Function<int(int)> QF;
	typedef std::function<int(int)> SF;
	const int n = 2000000;
	Report("function make+call+destroy, 4-byte capture",
	       Measure([](int n) { Make<QF>(n, MakeSmall<QF>); }, n),
	       Measure([](int n) { Make<SF>(n, MakeSmall<SF>); }, n));
	Report("function make+call+destroy, 32-byte capture",
	       Measure([](int n) { Make<QF>(n, MakeBig<QF>); }, n),
	       Measure([](int n) { Make<SF>(n, MakeBig<SF>); }, n));
	Report("function copy, 4-byte capture",
	       Measure([](int n) { Copy<QF>(n, MakeSmall<QF>); }, n),
	       Measure([](int n) { Copy<SF>(n, MakeSmall<SF>); }, n));
	Report("function copy, 32-byte capture",
	       Measure([](int n) { Copy<QF>(n, MakeBig<QF>); }, n),
	       Measure([](int n) { Copy<SF>(n, MakeBig<SF>); }, n));
	// Calls alone run five times as many passes, 10,000,000.
	Report("function call", Measure([](int n) { Call<QF>(n); }, 5 * n),
	       Measure([](int n) { Call<SF>(n); }, 5 * n));
	return 0;
}
