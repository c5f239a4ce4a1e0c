// Uuid: a 128-bit random identifier of four 32-bit words.
#pragma once

namespace Qel {

struct Uuid : Moveable<Uuid> {
	dword a = 0, b = 0, c = 0, d = 0;

	void   Generate();       // 128 random bits, never all zero
	String ToString() const; // 32 upper-case hexadecimal digits, a first
};

} // namespace Qel
