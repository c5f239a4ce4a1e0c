// Element types shared by the container tests.
#pragma once

#include <Core/Core.h>

// Owns one heap int; a moved-from Owned holds null, so two owners of one block show.
struct Owned : Qel::Moveable<Owned> {
	int *p;
	static inline int live = 0;

	Owned(int v = 0) : p(new int(v)) { live++; }
	Owned(const Owned& o) : p(o.p ? new int(*o.p) : nullptr) { live++; }
	Owned(Owned&& o) noexcept : p(o.p) { o.p = nullptr; live++; }
	~Owned() { delete p; live--; }
	Owned& operator=(const Owned& o) { if(this != &o) { delete p; p = o.p ? new int(*o.p) : nullptr; } return *this; }
	Owned& operator=(Owned&& o) noexcept { if(this != &o) { delete p; p = o.p; o.p = nullptr; } return *this; }
	bool   operator==(const Owned& o) const { return Value() == o.Value(); }
	int    Value() const { return p ? *p : -1; }
	Qel::dword GetHashValue() const { return Qel::dword(Value()); }
};
