// Uuid generation from the thread's random generator, its text forms and its binary form.
#include <Core/Core.h>

#include <stdio.h>

namespace Qel {

void Uuid::Generate()
{
	// All zero is the Null value, so such a draw is discarded and repeated.
	do {
		uint64 q[2];
		RandomFill64(q, 2);
		a = (dword)q[0];
		b = (dword)(q[0] >> 32);
		c = (dword)q[1];
		d = (dword)(q[1] >> 32);
	}
	while((a | b | c | d) == 0);
}

String Uuid::ToString() const
{
	char h[40];
	snprintf(h, sizeof(h), "%08X%08X%08X%08X", a, b, c, d);
	return String(h, 32);
}

String Uuid::ToStringWithDashes() const
{
	char h[40];
	// b and c are split into 16-bit halves, the high half first: b = 89ABCDEF prints as 89AB-CDEF.
	// With four dashes the text has 36 characters.
	snprintf(h, sizeof(h), "%08X-%04X-%04X-%04X-%04X%08X", a, b >> 16, b & 0xFFFF, c >> 16, c & 0xFFFF, d);
	return String(h, 36);
}

String Uuid::DebugString() const { return "UUID: " + ToString(); }

Uuid Uuid::Parse(const char *text)
{
	dword w[4] = {};
	int n = 0;
	for(const char *s = text ? text : ""; *s && n < 32; s++) {
		int c = (byte)*s;
		int v = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
		if(v >= 0) {
			// Each run of eight digits fills one word, its first digit ending up highest.
			// Hexadecimal letters in surrounding words count as digits too.
			w[n / 8] = w[n / 8] << 4 | v;
			n++;
		}
	}
	Uuid u;
	if(n == 32) {
		u.a = w[0];
		u.b = w[1];
		u.c = w[2];
		u.d = w[3];
	}
	return u;
}

void Uuid::Serialize(Stream& s)
{
	dword version = 1; // 0, in the packed form of the value plus one
	s.SerializePackedCount(version);
	uint64 q[2] = {(uint64)b << 32 | a, (uint64)d << 32 | c};
	s.SerializeRaw64(q, 2);
	// The words are replaced only after a read without error, so a failed load keeps the old
	// value.
	if(s.IsLoading() && !s.IsError()) {
		a = (dword)q[0];
		b = (dword)(q[0] >> 32);
		c = (dword)q[1];
		d = (dword)(q[1] >> 32);
	}
}

} // namespace Qel
