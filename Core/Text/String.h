// String: the 16-byte 8-bit text value (inline, pooled or shared copy-on-write block),
// and StringBuffer, the builder whose block a String takes over without copying.
#pragma once

namespace Qel {

class String;
class StringBuffer;
class WString;

// The hash of raw memory: h = h * 31 ^ word over the little-endian 32-bit words, then
// the same over the 0 to 3 remaining bytes. Long strings hash with it.
dword HashMemory(const void *p, int n);

// The representation. Byte 14 is the kind (0 small, 31 pooled 32-byte block, 32..255 a
// shared counted block whose capacity is min(capacity, 255)); byte 15 is the length of a
// small string and 15 otherwise, so one signed test of byte 15 against 14 finds a small
// string with room for one more byte. Word 0 points at the text of the block forms,
// word 2 holds their length. A small string keeps every byte after its text zero, so its
// 16 bytes alone decide equality and hash.
class String0 : public Moveable<String0> {
public:
	typedef char tchar;
	enum { KIND = 14, SLEN = 15 };
	enum { SMALL = 0, MEDIUM = 31, NULLMARKER = 50 };

	bool        IsSmall() const       { return chr[KIND] == 0; }
	byte        GetKind() const       { return (byte)chr[KIND]; }
	int         GetLength() const     { return IsSmall() ? chr[SLEN] : (int)w[2]; }
	const char *Begin() const         { return IsSmall() ? chr : ptr; }
	int         GetAlloc() const; // capacity in bytes, the NUL not counted
	bool        IsNullMarker() const  { return GetKind() >= 32 && ptr == VoidText(); }

	// Building in raw storage: nothing is released first.
	void InitBytes(const char *s, int n) {
		ASSERT(n >= 0);
		if(n <= 14) {
			Zero();
			CopyShort(chr, s, n);
			chr[SLEN] = (char)n;
		}
		else
			InitLongBytes(s, n);
	}
	void InitLongBytes(const char *s, int n);
	void CopyBuffer(const String0& s);
	void CopyFrom(const String0& s)   { if(s.IsSmall()) CopyWords(s); else CopyBuffer(s); }
	static void SetNullMarker(String0& s);

	void ReleaseBuffer()              { if(!IsSmall()) FreeBuffer(); }
	void AssignBytes(const char *s, int n);

	// Every change makes the text private first (a shared block is copied).
	void  Unshare()                   { if(GetKind() >= 32 && Refs() != 1) UnshareSlow(); }
	char *MakeRoom(int pos, int n, const char *src);
	void  CatBytes(const char *s, int n);
	void  CatChar(int c); // the slow path of the one-byte append
	void  Reserve(int n);
	void  TrimSmall(int n);

	// Two small strings are equal exactly when their 16 bytes are; the rest compares
	// lengths, then bytes.
	bool        Equals(const String0& s) const {
		if((chr[KIND] | s.chr[KIND]) == 0)
			return ((w[0] ^ s.w[0]) | (w[1] ^ s.w[1]) | (w[2] ^ s.w[2]) | (w[3] ^ s.w[3])) == 0;
		return EqualsLong(s);
	}
	bool        EqualsLong(const String0& s) const;
	static int  Compare(const String0& a, const String0& b);
	dword       GetHashValue() const  { return IsSmall() ? SmallHash(w) : HashLong(); }
	dword       HashLong() const;

	// The shared empty block's text: static, zero, never counted, never freed.
	static char *VoidText()           { return (char *)&voidBlock[2]; }

	// Copies n bytes that do not overlap. Short copies are done inline: the C run time's
	// memcpy costs a call of tens of nanoseconds for a few bytes.
	static void CopyBytes(char *d, const char *s, int n) {
		if(n > 16)
			CopyLong(d, s, n);
		else
			CopyShort(d, s, n);
	}
	static void CopyLong(char *d, const char *s, int n); // memcpy, kept out of line
	// n <= 16. The test of n >= 4 comes first: short appends of mixed sizes then take
	// fewer branches, which keeps them predictable.
	static void CopyShort(char *d, const char *s, int n) {
		if(n >= 4) {
			if(n >= 8) {
				uint64 a, b;
				memcpy(&a, s, 8);
				memcpy(&b, s + n - 8, 8);
				memcpy(d, &a, 8);
				memcpy(d + n - 8, &b, 8);
			}
			else {
				dword a, b;
				memcpy(&a, s, 4);
				memcpy(&b, s + n - 4, 4);
				memcpy(d, &a, 4);
				memcpy(d + n - 4, &b, 4);
			}
		}
		else if(n > 0) {
			char a = s[0], b = s[n / 2], c = s[n - 1];
			d[0] = a;
			d[n / 2] = b;
			d[n - 1] = c;
		}
	}

protected:
	union {
		char   chr[16];
		char  *ptr;
		dword  w[4];
		uint64 q[2];
	};

	static dword voidBlock[4];

	static dword SmallHash(const dword *w) {
		const dword k = 0xACF34CE7;
		return ((w[0] * k ^ w[1]) * k ^ w[2]) * k ^ w[3];
	}

	void Zero()                       { q[0] = q[1] = 0; }
	void CopyWords(const String0& s)  { q[0] = s.q[0]; q[1] = s.q[1]; }
	// Block forms: pointer, length, bytes 12-13 zero, the kind, byte 15 = 15.
	void SetBlock(char *p, int len, int kind) {
		ptr = p;
		w[1] = 0;
		w[2] = len;
		w[3] = (15u << 24) | ((dword)kind << 16);
	}
	int&  Refs() const                { return ((int *)ptr)[-2]; }
	int   LargeAlloc() const          { return GetKind() == 255 ? ((int *)ptr)[-1] : GetKind(); }
	bool  IsPrivate() const           { return GetKind() < 32 || Refs() == 1; }
	bool  IsInside(const char *s) const {
		const char *b = Begin();
		return s >= b && s <= b + GetLength();
	}
	char *Text()                      { return IsSmall() ? chr : ptr; }
	void  SetLength(int n); // the length word of either form, and the NUL at n

	static char *Alloc(int capacity, int& kind);
	char *Regrow(int len, int pos, int n, const char *src);
	void FreeBuffer();
	void UnshareSlow();

	friend class StringBuffer;
};

// The text operations common to the string representations B.
template <class B>
class AString : public B {
public:
	typedef typename B::tchar tchar;

	int          GetCount() const     { return B::GetLength(); }
	bool         IsEmpty() const      { return B::GetLength() == 0; }
	const tchar *End() const          { return B::Begin() + B::GetLength(); }
	const tchar *begin() const        { return B::Begin(); }
	const tchar *end() const          { return End(); }
	int          Last() const         { ASSERT(!IsEmpty()); return (std::make_unsigned_t<tchar>)End()[-1]; }
	int operator[](int i) const       { ASSERT(i >= 0 && i <= B::GetLength()); return (std::make_unsigned_t<tchar>)B::Begin()[i]; }
	int operator[](unsigned i) const  { return (*this)[(int)i]; }
	operator const tchar *() const    { return B::Begin(); }

	int Find(int c, int from = 0) const {
		ASSERT(from >= 0 && from <= B::GetLength());
		const tchar *s = B::Begin();
		for(int i = from, n = B::GetLength(); i < n; i++)
			if(s[i] == (tchar)c)
				return i;
		return -1;
	}
	// The last position of c at or before from (from the end by default), or -1.
	int ReverseFind(int c, int from) const {
		ASSERT(from >= -1 && from < B::GetLength());
		const tchar *s = B::Begin();
		for(int i = from; i >= 0; i--)
			if(s[i] == (tchar)c)
				return i;
		return -1;
	}
	int ReverseFind(int c) const      { return ReverseFind(c, B::GetLength() - 1); }

	bool StartsWith(const tchar *s, int n) const {
		return n <= B::GetLength() && memcmp(B::Begin(), s, n * sizeof(tchar)) == 0;
	}
	bool EndsWith(const tchar *s, int n) const {
		return n <= B::GetLength() && memcmp(End() - n, s, n * sizeof(tchar)) == 0;
	}
};

class String : public Moveable<String, AString<String0>> {
public:
	String()                                { Zero(); }
	String(const char *s)                   { if(s) InitBytes(s, (int)strlen(s)); else Zero(); }
	String(const char *s, int n)            { InitBytes(s, n); }
	String(const char *b, const char *e)    { InitBytes(b, (int)(e - b)); }
	String(const String& s)                 { if(s.IsSmall()) CopyWords(s); else CopyBuffer(s); }
	String(String&& s)                      { CopyWords(s); s.Zero(); }
	String(StringBuffer& b);
	~String()                               { ReleaseBuffer(); }

	// The distinct empty value that tells a missing result from an empty one.
	static String GetNullMarker()           { String s; SetNullMarker(s); return s; }

	String& operator=(const String& s) {
		if(this != &s) {
			ReleaseBuffer();
			CopyFrom(s);
		}
		return *this;
	}
	String& operator=(String&& s) {
		if(this != &s) {
			ReleaseBuffer();
			CopyWords(s);
			s.Zero();
		}
		return *this;
	}
	String& operator=(const char *s)        { AssignBytes(s, s ? (int)strlen(s) : 0); return *this; }
	void    AssignBuffer(StringBuffer& b);

	void Clear()                            { ReleaseBuffer(); Zero(); }

	// One byte: stored inline while a small string has room (byte 15 below 14) or a
	// private block has room, else String0::CatChar.
	void Cat(int c) {
		int n = chr[SLEN];
		if(__builtin_expect(n < 14, 0)) { // the block path falls through: long texts
			chr[n] = (char)c;
			chr[SLEN] = (char)(n + 1);
			return;
		}
		int kind = GetKind();
		if(kind >= MEDIUM) {
			char *p = ptr;
			n = w[2];
			if(BlockRoom(kind, p, n, 0)) {
				w[2] = n + 1;
				p[n] = (char)c;
				p[n + 1] = 0;
				return;
			}
		}
		CatChar(c);
	}
	// Inline while a small string or a private block has room, else String0::CatBytes.
	// A block's new length is stored before the bytes are copied: appends in a row then
	// depend on one another only through the length.
	void Cat(const char *s, int n) {
		int len = (byte)chr[SLEN]; // 0..15: the compiler then knows the copy stays inside
		// A small string with room (13 - 15 excludes the others). Marked unlikely so the
		// block path falls through, which long texts built piece by piece need; the small
		// path costs a taken branch more.
		if(__builtin_expect(n >= 0 && n <= 13 - len, 0)) {
			CopyShort(chr + len, s, n);
			chr[SLEN] = (char)(len + n);
			return;
		}
		int kind = GetKind();
		if(kind >= MEDIUM) {
			char *p = ptr;
			len = w[2];
			if(BlockRoom(kind, p, len, n)) {
				w[2] = len + n;
				p += len;
				CopyBytes(p, s, n);
				p[n] = 0;
				return;
			}
		}
		CatBytes(s, n);
	}
	void Cat(const char *s)                 { if(s) Cat(s, (int)strlen(s)); }
	void Cat(const String& s)               { Cat(s.Begin(), s.GetLength()); }
	String& operator+=(char c)              { Cat(c); return *this; }
	String& operator+=(const char *s)       { Cat(s); return *this; }
	String& operator+=(const String& s)     { Cat(s); return *this; }

	void Insert(int pos, int c)             { *MakeRoom(pos, 1, nullptr) = (char)c; }
	void Insert(int pos, const char *s, int n) { MakeRoom(pos, n, s); }
	void Insert(int pos, const char *s)     { if(s) MakeRoom(pos, (int)strlen(s), s); }
	void Insert(int pos, const String& s)   { MakeRoom(pos, s.GetLength(), s.Begin()); }

	void   Remove(int pos, int count = 1);
	void   SetAt(int i, int c);
	void   Trim(int n);
	void   Shrink();
	String Mid(int pos, int count = INT_MAX) const;

	// Replaces every occurrence of find, scanning once from the start.
	void Replace(const char *find, int findLen, const char *repl, int replLen);
	void Replace(const String& find, const String& repl);

	using AString::Find;
	int  Find(const char *s, int n, int from) const;
	int  Find(const char *s, int from = 0) const  { return Find(s, (int)strlen(s), from); }
	int  Find(const String& s, int from = 0) const { return Find(s.Begin(), s.GetLength(), from); }
	using AString::ReverseFind;
	int  ReverseFind(const char *s, int n) const;
	int  ReverseFind(const char *s) const     { return ReverseFind(s, (int)strlen(s)); }
	int  ReverseFind(const String& s) const   { return ReverseFind(s.Begin(), s.GetLength()); }

	using AString::StartsWith;
	bool StartsWith(const char *s) const      { return StartsWith(s, (int)strlen(s)); }
	bool StartsWith(const String& s) const    { return StartsWith(s.Begin(), s.GetLength()); }
	using AString::EndsWith;
	bool EndsWith(const char *s) const        { return EndsWith(s, (int)strlen(s)); }
	bool EndsWith(const String& s) const      { return EndsWith(s.Begin(), s.GetLength()); }

	// Defined with WString: the text decoded in the default character set, and its
	// length in characters (UTF-16 units when the default set is UTF-8).
	WString ToWString() const;
	int     GetCharCount() const;

private:
	// True when the block of the given kind (text p, length len) is private and its
	// capacity exceeds len + n: the in-place rule of a range append, and with n = 0 that
	// of one byte. A negative n is never true. (The shared empty block has count 0.)
	static bool BlockRoom(int kind, const char *p, int len, int n) {
		const int *h = (const int *)p;
		if(kind == MEDIUM)
			return (unsigned)n < (unsigned)(31 - len);
		return h[-2] == 1 && (unsigned)n < (unsigned)(h[-1] - len);
	}

	friend class StringBuffer;
};

inline bool operator==(const String& a, const String& b) { return a.Equals(b); }
bool operator==(const String& a, const char *b);
inline int  Compare(const String& a, const String& b)    { return String0::Compare(a, b); }
int  Compare(const String& a, const char *b);
inline int  Compare(const char *a, const String& b)      { return -Compare(b, a); }

inline bool operator<(const String& a, const String& b)  { return Compare(a, b) < 0; }
inline bool operator>(const String& a, const String& b)  { return Compare(a, b) > 0; }
inline bool operator<=(const String& a, const String& b) { return Compare(a, b) <= 0; }
inline bool operator>=(const String& a, const String& b) { return Compare(a, b) >= 0; }
inline bool operator<(const String& a, const char *b)    { return Compare(a, b) < 0; }
inline bool operator>(const String& a, const char *b)    { return Compare(a, b) > 0; }
inline bool operator<=(const String& a, const char *b)   { return Compare(a, b) <= 0; }
inline bool operator>=(const String& a, const char *b)   { return Compare(a, b) >= 0; }
inline bool operator<(const char *a, const String& b)    { return Compare(a, b) < 0; }
inline bool operator>(const char *a, const String& b)    { return Compare(a, b) > 0; }
inline bool operator<=(const char *a, const String& b)   { return Compare(a, b) <= 0; }
inline bool operator>=(const char *a, const String& b)   { return Compare(a, b) >= 0; }

// Begin, end and limit of the text, then a 256-byte inline area. Outside the inline area
// the text lives in a block of a string's kinds (a pooled 32-byte block, capacity 31, or
// a counted heap block whose header capacity is limit - begin), so a String can take it
// over. The byte at end is not kept NUL while building.
class StringBuffer : NoCopy {
public:
	StringBuffer()                          { Reset(); }
	explicit StringBuffer(int length)       { Reset(); SetLength(length); }
	StringBuffer(String& s)                 { Take(s); }
	~StringBuffer()                         { Free(); }

	// Takes s's block over (as the constructor does) in place of the current text.
	void Set(String& s)                     { Free(); Take(s); }

	char *Begin() const                     { return begin; }
	char *End() const                       { return end; }
	int   GetLength() const                 { return (int)(end - begin); }
	int   GetAlloc() const                  { return (int)(limit - begin); }
	bool  IsEmpty() const                   { return end == begin; }
	void  Clear()                           { Free(); Reset(); }

	void Cat(int c) {
		if(end >= limit)
			Expand();
		*end++ = (char)c;
	}
	void Cat(const char *s, int n) {
		if(n >= 0 && n <= limit - end) {
			String0::CopyBytes(end, s, n);
			end += n;
		}
		else
			CatSlow(s, n);
	}
	void Cat(const char *s)                 { Cat(s, (int)strlen(s)); }
	void Cat(const String& s)               { Cat(s.Begin(), s.GetLength()); }
	void CatFill(int c, int n);

	void Expand();
	void SetLength(int n);
	void Reserve(int n);
	void Shrink();

private:
	char *begin;
	char *end;
	char *limit;
	char  buffer[256];

	bool  IsInline() const                  { return begin == buffer; }
	void  Reset()                           { begin = end = buffer; limit = buffer + 255; }
	void  Free();
	void  Take(String& s);
	void  CatSlow(const char *s, int n);
	void  Realloc(int64 n, const char *src = nullptr, int count = 0);
	static char *Alloc(int n, int& capacity);

	friend class String;
};

} // namespace Qel
