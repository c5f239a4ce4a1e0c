// Character sets: set numbers, the registry of the built-in 8-bit sets with their tables and
// reverse maps, names, the default set, and conversions between the sets, UTF-8 and UTF-16.
#pragma once

namespace Qel {

class WString;

constexpr int CHARSET_DEFAULT  = 0;   // the process default set
constexpr int CHARSET_TOASCII  = 253; // as a conversion target: the ASCII approximation
constexpr int CHARSET_UTF8     = 255;
constexpr int CHARSET_UNMAPPED = 31;  // a byte or character that a set does not have

// The process default set: 255 (UTF-8) until something sets another.
byte GetDefaultCharset();
void SetDefaultCharset(byte cs);
// The low byte of cs, or the default set when that byte is 0.
int  ResolveCharset(int cs);

// One registered 8-bit set. The reverse map is built at the first conversion into the set.
struct CharsetData : NoCopy {
	const word *table;     // code points of the bytes 128..255
	byte       *low[16];   // pages of bytes for U+0000..U+07FF, 31 for none; null until built
	HashIndex<int> high;   // code points from U+0800 up ...
	Vector<byte>   highByte; // ... and their bytes, at the same positions
	String      name;

	CharsetData(const char *name, const word *table);
	~CharsetData();

	bool IsReverseMapBuilt() const { return __atomic_load_n(&low[0], __ATOMIC_ACQUIRE); }
	void BuildReverseMap();

	int  ToUnicode(int b) const    { return b < 128 ? b : table[b - 128]; }
	// The byte of the 16-bit character c, 31 when the set has none; the map must be built.
	int  Lookup(dword c) const {
		if(c < 0x800)
			return low[c >> 7][c & 127];
		return IsUtf8Escape(c) ? (int)(c & 255) : LookupHigh(c);
	}
	int  FromUnicode(dword c, int defchar) const {
		int b = Lookup(c);
		return b == CHARSET_UNMAPPED ? defchar : b;
	}
	// Converts the run s..e into t; with the replacement 31 the looked-up bytes go unchanged.
	void FromUnicode(char *t, const wchar *s, const wchar *e, int defchar) const;

private:
	int LookupHigh(dword c) const;
};

// The registry: names in insertion order with their records; a set's number is its position.
// Registration may run while other threads convert: the records stay where they are (set
// numbers are bytes, and 253 to 255 stand for other things, so 253 entries are the most),
// and the count is raised only once its entry is complete.
struct CharsetRegistryMap : NoCopy {
	enum { CAPACITY = 253 };
	HashIndex<String> names;          // changed under the registration lock only
	CharsetData      *data[CAPACITY] = {};
	int               count = 0;
	bool filling = false;
	bool filled = false;

	int  GetCount() const { return __atomic_load_n(&count, __ATOMIC_ACQUIRE); }
	~CharsetRegistryMap();
};

// The registry, filled with the built-in sets at the first call.
CharsetRegistryMap& CharsetRegistry();

int         CharsetCount();
// "UTF-8" for 255, the empty text for a number that names no set.
const char *CharsetName(int cs);
// The set of a name as files and headers write it ("ISO_8859-2", "win1250"); 255 for UTF-8,
// 0 for an unknown name.
int         CharsetByName(const char *name);
// Registers a further set; the table is rewritten in place (31 becomes 0xEE80 + k) and must
// outlive the registry. More than 253 entries are a panic.
int         AddCharset(const char *name, word *table);

// The record of a registered 8-bit set (resolved, 1..count-1), its reverse map built.
const CharsetData& GetCharsetReverse(int cs);
inline const CharsetData& GetCharsetData(int cs) { return *CharsetRegistry().data[cs]; }

// Primitives on registered 8-bit sets (not UTF-8).
int  ByteToUnicode(int b, int cs);
void ByteToUnicode(wchar *t, const char *s, int n, int cs);
int  UnicodeToByte(int c, int cs, int defchar);
void UnicodeToByte(char *t, const wchar *s, int n, int cs, int defchar);
// Byte by byte from scs to tcs; a character the target lacks becomes 31. The target 253 writes
// the ASCII approximation of each character.
void ConvertCharset(char *t, int tcs, const char *s, int scs, int n);

// One character: a byte of the set, or a code point when the set is UTF-8.
bool IsLetter(int c, int cs);
bool IsUpper(int c, int cs);
bool IsLower(int c, int cs);
int  ToUpper(int c, int cs);
int  ToLower(int c, int cs);
int  ToAscii(int c, int cs);

// Runs of bytes of an 8-bit set; t may be s.
void ToUpperBytes(char *t, const char *s, int n, int cs);
void ToLowerBytes(char *t, const char *s, int n, int cs);
void ToAsciiBytes(char *t, const char *s, int n, int cs);
inline void ToUpperBytes(char *s, int n, int cs) { ToUpperBytes(s, s, n, cs); }
inline void ToLowerBytes(char *s, int n, int cs) { ToLowerBytes(s, s, n, cs); }
inline void ToAsciiBytes(char *s, int n, int cs) { ToAsciiBytes(s, s, n, cs); }

// Text between a set and UTF-16: one character per byte in an 8-bit set.
WString ToWString(const char *s, int n, int cs);
WString ToWString(const String& s, int cs);
String  FromWString(const wchar *s, int n, int cs, int defchar);
String  FromWString(const WString& s, int cs, int defchar);
String  FromWString(const wchar *s); // NUL-terminated, default set, replacement 31

// Text between two sets (either may be UTF-8).
String  ConvertCharset(const String& s, int tcs, int scs, int defchar);

// Whole texts in a set.
String  ToUpper(const String& s, int cs);
String  ToLower(const String& s, int cs);
String  ToUpper(const char *s, int cs);
String  ToLower(const char *s, int cs);
String  ToAscii(const String& s, int cs);
String  ToAscii(const char *s, int cs);
String  ToUpperAscii(const String& s, int cs);
String  ToLowerAscii(const String& s, int cs);

// Three-way comparison without case in a set: 0 when equal, -1 / 1 when one text is a prefix
// of the other, else the difference of the first differing upper-case characters.
int     CompareNoCase(const String& a, const String& b, int cs);
int     CompareNoCase(const String& a, const char *b, int cs);

} // namespace Qel
