// WString, the 16-bit (UTF-16) text value with copy-on-write blocks, and WStringBuffer, its builder.
#pragma once

#include <string>

namespace Qel {

class String;
class WStringBuffer;

// Pointer, length and alloc. Alloc tells the form: 0 empty and -1 the null marker (both on a
// static zero unit, owning nothing), 1..23 a private 48-byte pooled block, 24 and more a shared
// heap block whose atomic reference count is the int32 just before the units.
class WString0 : public Moveable<WString0> {
public:
	typedef wchar tchar;

	const wchar *Begin() const                { return ptr; }
	int          GetLength() const            { return length; }
	int          GetAlloc() const             { return alloc; }

protected:
	wchar *ptr;
	int    length;
	int    alloc;

	static const wchar zero[1];
};

class WString : public Moveable<WString, AString<WString0>> {
public:
	WString()                                 { Zero(); }
	WString(const wchar *s);
	WString(const wchar *s, int n)            { InitChars(s, n); }
	WString(const wchar *b, const wchar *e)   { InitChars(b, int(e - b)); }
	WString(const char *s);
	WString(const char *s, int n);
	WString(const char *b, const char *e);
	WString(const std::wstring& s)            { InitChars(s.data(), (int)s.size()); }
	WString(const WString& s)                 { CopyFrom(s); }
	WString(WString&& s)                      { ptr = s.ptr; length = s.length; alloc = s.alloc; s.Zero(); }
	WString(WStringBuffer& b);
	~WString()                                { if(alloc > 0) Release(); }

	WString& operator=(const WString& s);
	WString& operator=(WString&& s);
	WString& operator=(const wchar *s);
	WString& operator=(WStringBuffer& b);

	// The null marker: empty, yet tells "no value" apart from the empty text.
	static WString GetVoid()                  { WString s; s.alloc = -1; return s; }
	void MakeVoid()                           { Clear(); alloc = -1; }
	bool IsVoid() const                       { return alloc < 0; }

	const wchar *operator~() const            { return ptr; }

	int  Compare(const WString& s) const      { return Compare(s.ptr, s.length); }
	int  Compare(const wchar *s) const;
	int  Compare(const wchar *s, int n) const;
	bool IsEqual(const wchar *s, int n) const { return n == length && memcmp(ptr, s, 2 * n) == 0; }
	bool IsEqual(const WString& s) const      { return IsEqual(s.ptr, s.length); }
	bool IsEqual(const wchar *s) const;

	using AString::StartsWith;
	bool StartsWith(const WString& s) const   { return StartsWith(s.ptr, s.length); }
	using AString::EndsWith;
	bool EndsWith(const WString& s) const     { return EndsWith(s.ptr, s.length); }

	using AString::Find;
	int  Find(const wchar *s, int n, int from) const;
	int  Find(const WString& s, int from = 0) const { return Find(s.ptr, s.length, from); }

	WString Mid(int pos, int count = INT_MAX) const;
	WString Left(int count) const             { return Mid(0, count); }
	WString Right(int count) const            { return Mid(length - count, count); }

	dword   GetHashValue() const              { return HashMemory(ptr, 2 * length); }
	String  ToString() const;
	std::wstring ToStd() const                { return std::wstring(ptr, length); }

	void   Clear()                            { if(alloc > 0) Release(); Zero(); }
	wchar *Insert(int pos, int n, const wchar *src);
	void   Insert(int pos, const wchar *src, int n) { Insert(pos, n, src); }
	void   Insert(int pos, const WString& s)  { Insert(pos, s.length, s.ptr); }
	void   Insert(int pos, int c)             { *Insert(pos, 1, nullptr) = (wchar)c; }
	void   Cat(const wchar *src, int n);
	void   Cat(const wchar *src);
	void   Cat(const WString& s)              { Cat(s.ptr, s.length); }
	void   Cat(int c, int count);
	void   CatChar(int c)                     { *Insert(length, 1, nullptr) = (wchar)c; }
	void   Cat(int c)                         { CatChar(c); }
	void   AssignChars(const wchar *src, int n);
	void   SetAt(int i, int c);
	void   Trim(int n);
	void   Remove(int pos, int count = 1);
	void   Shrink();
	void   Unshare();
	void   Reserve(int n);

	WString& operator+=(const WString& s)     { Cat(s); return *this; }
	WString& operator+=(const wchar *s)       { Cat(s); return *this; }
	WString& operator+=(wchar c)              { CatChar(c); return *this; }

	// A block for `capacity` units and its NUL: pooled up to 23 units (capacity set to 23), else
	// a counted heap block whose extra bytes raise the capacity. Returns the unit pointer.
	static wchar *Alloc(int& capacity);

private:
	void Zero()                               { ptr = const_cast<wchar *>(zero); length = alloc = 0; }
	int *Count() const                        { return (int *)ptr - 1; }
	bool IsShared() const                     { return alloc > 23 && __atomic_load_n(Count(), __ATOMIC_ACQUIRE) != 1; }
	void InitChars(const wchar *s, int n);
	void CopyFrom(const WString& s);
	void Release();
	void Take(WStringBuffer& b);
	static void Free(wchar *p, int alloc);

	friend class WStringBuffer;
};

inline bool operator==(const WString& a, const WString& b)  { return a.IsEqual(b); }
inline bool operator==(const WString& a, const wchar *b)    { return a.IsEqual(b); }
inline bool operator==(const wchar *a, const WString& b)    { return b.IsEqual(a); }
inline bool operator!=(const WString& a, const WString& b)  { return !a.IsEqual(b); }
inline bool operator!=(const WString& a, const wchar *b)    { return !a.IsEqual(b); }
inline bool operator!=(const wchar *a, const WString& b)    { return !b.IsEqual(a); }
inline bool operator<(const WString& a, const WString& b)   { return a.Compare(b) < 0; }
inline bool operator>(const WString& a, const WString& b)   { return a.Compare(b) > 0; }
inline bool operator<=(const WString& a, const WString& b)  { return a.Compare(b) <= 0; }
inline bool operator>=(const WString& a, const WString& b)  { return a.Compare(b) >= 0; }

WString operator+(const WString& a, const WString& b);
WString operator+(const WString& a, const wchar *b);
WString operator+(const wchar *a, const WString& b);
WString operator+(const WString& a, wchar b);

// Units compared upper-cased (per unit: surrogates stand for themselves).
int CompareNoCase(const WString& a, const WString& b);
int CompareNoCase(const WString& a, const wchar *b);

// Copies without the leading or trailing units 9..13 and 32.
WString TrimLeftW(const WString& s);
WString TrimRightW(const WString& s);

// Three pointers: begin, end (the length) and limit (the capacity). Empty, all three are on a
// static zero unit; else the units are in a 48-byte pooled block (23 units) or a counted heap block.
class WStringBuffer : NoCopy {
public:
	WStringBuffer()                           { Zero(); }
	WStringBuffer(WString& s);
	~WStringBuffer()                          { Free(); }

	wchar       *Begin()                      { return begin; }
	wchar       *End()                        { return end; }
	const wchar *Begin() const                { return begin; }
	const wchar *End() const                  { return end; }
	wchar       *operator~()                  { return begin; }
	int  GetLength() const                    { return int(end - begin); }
	int  GetCount() const                     { return int(end - begin); }
	int  GetAlloc() const                     { return int(limit - begin); }
	bool IsEmpty() const                      { return end == begin; }

	void Cat(int c)                           { if(end >= limit) Expand(); *end++ = (wchar)c; }
	void Cat(const wchar *src, int n);
	void Cat(const wchar *src);
	void Cat(const WString& s)                { Cat(s.Begin(), s.GetLength()); }
	void CatFill(int c, int n);
	void SetLength(int n);
	void Reserve(int n);                      // room for n more units
	void Clear()                              { Free(); Zero(); }
	void Expand();

	static wchar *Alloc(int n, int& capacity);

private:
	wchar *begin;
	wchar *end;
	wchar *limit;

	void Zero()                               { begin = end = limit = const_cast<wchar *>(WString::zero); }
	void Free();
	void Realloc(int64 n, const wchar *src = nullptr, int count = 0);

	friend class WString;
};

} // namespace Qel
