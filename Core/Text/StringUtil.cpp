// String utilities: concatenation, trimming, replacing, byte and 16-bit searching, hashing.
#include <Core/Core.h>

namespace Qel {

String CharPlusString(int c, const String& s) {
	String r;
	*r.MakeRoom(0, 1, nullptr) = (char)c;
	r.Cat(s);
	return r;
}

static bool IsWhite(byte c) { return c == ' ' || (byte)(c - 9) < 5; }

String TrimLeft(const String& s) {
	const char *p = s.Begin(), *e = s.End();
	if(p == e || !IsWhite(*p))
		return s;
	while(p < e && IsWhite(*p))
		p++;
	return String(p, e);
}

String TrimRight(const String& s) {
	const char *b = s.Begin(), *e = s.End();
	if(b == e || !IsWhite(e[-1]))
		return s;
	while(e > b && IsWhite(e[-1]))
		e--;
	return String(b, e);
}

String TrimBoth(const String& s) { return TrimLeft(TrimRight(s)); }

String TrimStart(const String& s, const char *prefix, int n) {
	return s.StartsWith(prefix, n) ? s.Mid(n) : s;
}

String TrimStart(const String& s, const String& prefix) {
	return TrimStart(s, prefix.Begin(), prefix.GetLength());
}

String TrimEnd(const String& s, const char *suffix, int n) {
	return s.EndsWith(suffix, n) ? s.Mid(0, s.GetLength() - n) : s;
}

String TrimEnd(const String& s, const String& suffix) {
	return TrimEnd(s, suffix.Begin(), suffix.GetLength());
}

void String::Replace(const char *find, int findLen, const char *repl, int replLen) {
	if(findLen <= 0)
		return;
	const char *text = Begin();
	int len = GetLength();
	int p = FindBytes(text, len, find, findLen, 0);
	if(p < 0)
		return;
	String r;
	int from = 0;
	for(; p >= 0; p = FindBytes(text, len, find, findLen, from)) {
		r.Cat(text + from, p - from);
		r.Cat(repl, replLen);
		from = p + findLen;
	}
	r.Cat(text + from, len - from);
	*this = std::move(r);
}

void String::Replace(const String& find, const String& repl) {
	Replace(find.Begin(), find.GetLength(), repl.Begin(), repl.GetLength());
}

static inline dword Peek32(const byte *p) { dword x; memcpy(&x, p, 4); return x; }
static inline word  Peek16(const byte *p) { word x; memcpy(&x, p, 2); return x; }

// Candidates data + k * step for k = 0 .. count - 1; a needle of nb bytes is compared up
// to four bytes per test: directly up to 4, its first and last four up to 8, else the
// first four and then four at a time from the end back towards the start (the last group
// may overlap the first four). Gives the candidate's index or -1.
template <int step>
static int FindIn(const byte *data, int count, const byte *needle, size_t nb) {
	const byte *p = data, *e = data + (size_t)count * step;
	switch(nb) {
	case 1: {
		byte c = needle[0];
		for(; p < e; p += step)
			if(*p == c)
				return int((p - data) / step);
		return -1;
	}
	case 2: {
		word c = Peek16(needle);
		for(; p < e; p += step)
			if(Peek16(p) == c)
				return int((p - data) / step);
		return -1;
	}
	case 3: {
		word c = Peek16(needle);
		byte c2 = needle[2];
		for(; p < e; p += step)
			if(Peek16(p) == c && p[2] == c2)
				return int((p - data) / step);
		return -1;
	}
	case 4: {
		dword c = Peek32(needle);
		for(; p < e; p += step)
			if(Peek32(p) == c)
				return int((p - data) / step);
		return -1;
	}
	}
	dword first = Peek32(needle);
	size_t lastAt = nb - 4;
	dword last = Peek32(needle + lastAt);
	if(nb <= 8) {
		for(; p < e; p += step)
			if(Peek32(p) == first && Peek32(p + lastAt) == last)
				return int((p - data) / step);
		return -1;
	}
	for(; p < e; p += step) {
		if(Peek32(p) != first)
			continue;
		size_t k = lastAt;
		while(k > 4 && Peek32(p + k) == Peek32(needle + k))
			k -= 4;
		if(k <= 4 && Peek32(p + k) == Peek32(needle + k))
			return int((p - data) / step);
	}
	return -1;
}

template <class T>
static int FindUnits(const T *data, int len, const T *needle, int n, int from) {
	ASSERT(from >= 0 && n >= 0);
	if(len - n < from)
		return -1;
	if(n == 0)
		return from;
	int r = FindIn<sizeof(T)>((const byte *)(data + from), len - n - from + 1,
	                          (const byte *)needle, (size_t)n * sizeof(T));
	return r < 0 ? -1 : from + r;
}

int FindBytes(const char *data, int len, const char *needle, int n, int from) {
	return FindUnits(data, len, needle, n, from);
}

int FindWords(const wchar *data, int len, const wchar *needle, int n, int from) {
	return FindUnits(data, len, needle, n, from);
}

dword HashMemory(const void *p, int n) {
	const byte *s = (const byte *)p;
	dword h = 1234567890;
	for(; n >= 4; n -= 4, s += 4)
		h = h * 31 ^ Peek32(s);
	for(; n > 0; n--)
		h = h * 31 ^ *s++;
	return h;
}

// A text of 14 bytes or fewer in a block hashes as its small form would.
dword String0::HashLong() const {
	int n = GetLength();
	if(n > 14)
		return HashMemory(Begin(), n);
	String0 t;
	t.Zero();
	CopyShort(t.chr, Begin(), n);
	t.chr[SLEN] = (char)n;
	return SmallHash(t.w);
}

} // namespace Qel
