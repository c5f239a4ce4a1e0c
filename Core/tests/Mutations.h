// Seeded damage to a stored form: the mutations a broken disk, a cut download or a hand edit
// make, the same on every run, for tests that load each and check what the loader made of it.
#pragma once

#include <Core/Core.h>

#include <cstring>
#include <limits>
#include <string>

namespace QelTest {

// xorshift32: fast and the same on every run.
struct Xorshift {
	Qel::dword s;
	explicit Xorshift(Qel::dword seed) : s(seed ? seed : 1) {}
	Qel::dword Next() {
		s ^= s << 13;
		s ^= s >> 17;
		s ^= s << 5;
		return s;
	}
	int Below(int n) { return (int)(Next() % (Qel::dword)n); }
};

// One mutation: a byte changed, an int32 or a double set to an extreme at any offset, bytes
// cut off, dropped, doubled or inserted.
inline Qel::String Mutate(const Qel::String& s, Xorshift& r) {
	static const int ints[] = {0, -1, 1, 2, 49, 50, 254, 255, 256, 0x7FFFFFFF, INT_MIN, 0x10000, -0x10000, 0x3FFFFFFF};
	static const double doubles[] = {0, -0.0, -1, 1e300, -1e300, 3e9, 1e-300, 5e-324,
	                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::infinity(),
	                                 std::numeric_limits<double>::quiet_NaN(), 2147483647.0, 2147483648.0};
	std::string b(s.Begin(), s.GetLength());
	int n = (int)b.size();
	switch(r.Below(7)) {
	case 0:
		if(n)
			b[r.Below(n)] = (char)r.Next();
		break;
	case 1:
		if(n >= 4) {
			int v = ints[r.Below(sizeof(ints) / sizeof(ints[0]))];
			memcpy(&b[r.Below(n - 3)], &v, 4);
		}
		break;
	case 2:
		if(n >= 8) {
			double v = doubles[r.Below(sizeof(doubles) / sizeof(doubles[0]))];
			memcpy(&b[r.Below(n - 7)], &v, 8);
		}
		break;
	case 3:
		b.resize(n ? r.Below(n) : 0);
		break;
	case 4:
		if(n > 1) {
			int at = r.Below(n);
			b.erase(at, 1 + r.Below(std::min(8, n - at)));
		}
		break;
	case 5:
		if(n > 1) {
			int at = r.Below(n);
			b.insert(at, b.substr(at, 1 + r.Below(std::min(8, n - at))));
		}
		break;
	default:
		b.insert(b.begin() + (n ? r.Below(n + 1) : 0), (char)r.Next());
	}
	return Qel::String(b.data(), (int)b.size());
}

// The form with one to three mutations, for run number `run` of a loop seeded by `seed`.
inline Qel::String Damaged(const Qel::String& form, Qel::dword seed, int run) {
	Xorshift r(seed * 2654435761u + (Qel::dword)run * 40503u + 1);
	Qel::String d = Mutate(form, r);
	for(int extra = r.Below(3); extra > 0; extra--)
		d = Mutate(d, r);
	return d;
}

} // namespace QelTest
