// Uuid: a 128-bit random identifier of four 32-bit words, with two text forms and a binary
// form; its XML, JSON and Value forms are in Value/UuidValue.h.
#pragma once

namespace Qel {

class Stream;
class Value;
class XmlMapper;
class JsonMapper;

struct Uuid : Moveable<Uuid> {
	dword a = 0, b = 0, c = 0, d = 0; // words 0 to 3

	void   Generate();                  // 128 random bits, never all zero
	bool   IsNullInstance() const       { return (a | b | c | d) == 0; }

	String ToString() const;            // 32 upper-case hexadecimal digits, a first
	String ToStringWithDashes() const;  // the same digits grouped 8-4-4-4-12
	String DebugString() const;         // "UUID: " and the 32 digits
	// The first 32 hexadecimal digits of the text, whatever stands between them; fewer
	// give the Null Uuid.
	static Uuid Parse(const char *text);

	// A packed version 0, then words 0 and 1, then 2 and 3, each pair a little-endian
	// 64-bit value.
	void   Serialize(Stream& s);
	void   Xmlize(XmlMapper& m);        // the attribute "value" with the 32 digits
	void   Jsonize(JsonMapper& m);      // a string of the 32 digits

	bool   operator==(const Uuid& u) const { return a == u.a && b == u.b && c == u.c && d == u.d; }
	operator Value() const;
};

} // namespace Qel
