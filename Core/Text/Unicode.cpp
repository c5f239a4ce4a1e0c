// Unicode properties above the flat range: the hashed data built on first use from the
// compressed table, case mapping, decomposition, composition and display width.
#include <Core/Core.h>

#include <zlib.h>

#include <algorithm>

namespace Qel {

// Answers questions of case, class, decomposition, composition and width for single characters,
// and changes the case of whole texts. GetUnicodeData inflates the packed table on first use and
// decodes it, in one fixed order, into indexes that pair up by position: entry i of one list
// belongs to entry i of its partner. The lookups afterwards only read that shared data.
// ComposeCharacter searches a separate sorted table instead, and IsDoubleWidth needs nothing but
// fixed ranges.
extern const wchar UnicodeComposeTable[][3];
extern const int   UnicodeComposeCount;
extern const byte  UnicodePackedData[];
extern const int   UnicodePackedSize;
extern const int   UnicodeUnpackedSize;

namespace {

// Reads the integer stream of the inflated table: each byte b advances the running value by
// b - 127; 255 is followed by the advance + 127 as a signed 32-bit little-endian integer.
// Past the end it gives 0, which ends every list, so a damaged table cannot run a loop away.
struct PackedReader {
	const byte *p;
	const byte *end;
	// Carried on from one list to the next, so the first item of a list is coded relative to the
	// last value read before it.
	int         v = 0;

	// From v = 0 the bytes 192 and 128 give 65 and then 66. One byte covers advances from -127 to
	// 127; anything wider takes the five-byte form.
	int Get() {
		if(p >= end)
			return 0;
		int h = *p++;
		if(h == 255) {
			// A cut-off integer uses up the input, so all later calls give 0 too.
			if(end - p < 4) {
				p = end;
				return 0;
			}
			h = (int)((dword)p[0] | (dword)p[1] << 8 | (dword)p[2] << 16 | (dword)p[3] << 24);
			p += 4;
		}
		v += h - 127;
		return v;
	}
	// Counts share the running value with the items. An impossible count becomes 0, which also
	// bounds what the caller allocates.
	int GetCount() {
		int n = Get();
		return n < 0 || n > end - p ? 0 : n; // every item takes at least one byte
	}
};

// A sequence as its String key: the code points as 32-bit little-endian integers.
String SequenceKey(const int *t, int n) { return String((const char *)t, n * (int)sizeof(int)); }

int SequenceLength(const String& s) { return s.GetLength() / (int)sizeof(int); }

// Copied out by memcpy, since the bytes of a String need not be aligned for an int.
int SequenceAt(const String& s, int i) {
	int c;
	memcpy(&c, s.Begin() + i * sizeof(int), sizeof(int));
	return c;
}

void ReadList(PackedReader& in, HashIndex<int>& list) {
	for(int n = in.GetCount(); n > 0; n--)
		list.Add(in.Get());
	list.Shrink();
}

struct UnicodeDataMaker : UnicodeData {
	UnicodeDataMaker();
};

// The reads must follow the order of the stream: the reader cannot go back, and its running value
// depends on everything read before. Swapping two of them would garble all that comes after.
UnicodeDataMaker::UnicodeDataMaker() {
	StringBuffer raw(UnicodeUnpackedSize);
	z_stream z = {};
	int      got = 0;
	if(inflateInit(&z) == Z_OK) {
		z.next_in = (Bytef *)UnicodePackedData;
		z.avail_in = UnicodePackedSize;
		z.next_out = (Bytef *)raw.Begin();
		z.avail_out = UnicodeUnpackedSize;
		inflate(&z, Z_FINISH);
		// Only the bytes really produced are given to the reader; if inflating fails, the lists
		// simply end early or stay empty.
		got = (int)z.total_out;
		inflateEnd(&z);
	}
	PackedReader in{(const byte *)raw.Begin(), (const byte *)raw.Begin() + got};

	// The canonical entries come first, so an index below canonicalCount is all that marks an
	// entry as canonical.
	canonicalCount = in.GetCount();
	int n = canonicalCount + in.GetCount();
	Vector<int> seq;
	seq.SetCount(3 * n);
	for(int i = 0; i < n; i++)
		decompositionKeys.Add(in.Get());
	// The sequences are stored by column: the first members of all entries, then all the second,
	// then all the third, with 0 where a sequence is shorter.
	for(int j = 0; j < 3; j++)
		for(int i = 0; i < n; i++)
			seq[3 * i + j] = in.Get();
	for(int i = 0; i < n; i++) {
		const int *t = &seq[3 * i];
		// The last member that is not 0 sets the length: {0x41, 0x300, 0} gives a key of two code
		// points.
		decompositionSequences.Add(SequenceKey(t, t[2] ? 3 : t[1] ? 2 : t[0] ? 1 : 0));
	}
	decompositionKeys.Shrink();

	// Sequences longer than three: a key, then the code points to append to what its entry already
	// holds, then 0. A key of 0 ends the list. These zeros are running values, not zero bytes.
	for(;;) {
		int key = in.Get();
		if(key == 0)
			break;
		int i = decompositionKeys.Find(key);
		String s = i >= 0 ? decompositionSequences[i] : String();
		// Read even when the key was not found, or the reader would take the remaining code points
		// for keys.
		for(int c; (c = in.Get()) != 0;)
			s.Cat((const char *)&c, sizeof(int));
		if(i >= 0)
			decompositionSequences.Set(i, std::move(s));
	}
	decompositionSequences.Shrink();

	// The count is stored once for both lists; caseUpper[i] is the upper form of caseLower[i], so
	// neither may be reordered alone.
	for(int n = in.GetCount(), i = 0; i < n; i++)
		caseLower.Add(in.Get());
	for(int i = 0; i < caseLower.GetCount(); i++)
		caseUpper.Add(in.Get());
	caseLower.Shrink();
	caseUpper.Shrink();

	ReadList(in, rightToLeft);
	ReadList(in, letters);
	ReadList(in, furtherLower);
	ReadList(in, furtherUpper);
	ReadList(in, marks);
}

} // namespace

const UnicodeData& GetUnicodeData() {
	static UnicodeDataMaker data; // the first user builds it, others wait (thread-safe static)
	return data;
}

// A character without a pair comes back unchanged.
int ToUpperRune(int c) {
	const UnicodeData& d = GetUnicodeData();
	int i = d.caseLower.Find(c);
	return i >= 0 ? d.caseUpper[i] : c;
}

int ToLowerRune(int c) {
	// Fixed cases: no pair holds them, or an earlier pair shares the upper-case member.
	switch(c) {
	case 0x1E9E: return 0xDF;
	case 0x2126: return 0x3C9;
	case 0x212A: return 'k';
	case 0x212B: return 0xE5;
	case 0xA64A: return 0xA64B;
	}
	const UnicodeData& d = GetUnicodeData();
	int i = d.caseUpper.Find(c);
	return i >= 0 ? d.caseLower[i] : c;
}

// Only the first code point of the decomposition counts, so a letter with marks gives its base
// letter if that is ASCII. A character without an entry gives a blank, even one that is ASCII
// already.
char ToAsciiRune(int c) {
	const UnicodeData& d = GetUnicodeData();
	int i = d.decompositionKeys.Find(c);
	if(i < 0 || SequenceLength(d.decompositionSequences[i]) == 0)
		return ' ';
	int first = SequenceAt(d.decompositionSequences[i], 0);
	return first > 0 && first < 128 ? (char)first : ' ';
}

bool IsLetterRune(int c)      { return GetUnicodeData().letters.Find(c) >= 0; }
bool IsRightToLeftRune(int c) { return GetUnicodeData().rightToLeft.Find(c) >= 0; }
bool IsMarkRune(int c)        { return GetUnicodeData().marks.Find(c) >= 0; }

bool IsLowerRune(int c) {
	// The cast sends a negative c to the lookup below instead of in front of the table. Below
	// 2048, lower case means having a different upper form; furtherLower adds letters that no case
	// pair shows to be lower.
	if((unsigned)c < 2048)
		return UnicodeUpperTable[c] != c;
	return ToUpperRune(c) != c || GetUnicodeData().furtherLower.Find(c) >= 0;
}

bool IsUpperRune(int c) {
	if((unsigned)c < 2048)
		return UnicodeLowerTable[c] != c;
	// The fixed cases of ToLowerRune count here too, so 0x1E9E is upper case.
	return ToLowerRune(c) != c || GetUnicodeData().furtherUpper.Find(c) >= 0;
}

// The pointer leads into the shared data and must not be freed or written through.
static const String *FindDecomposition(int c, bool only_canonical) {
	const UnicodeData& d = GetUnicodeData();
	int i = d.decompositionKeys.Find(c);
	if(i < 0 || (only_canonical && i >= d.canonicalCount))
		return nullptr;
	return &d.decompositionSequences[i];
}

// t needs room for up to MAX_DECOMPOSED integers, and a longer sequence is cut there. Without a
// decomposition the result is 0 and t is untouched.
int UnicodeDecompose(int c, int *t, bool only_canonical) {
	const String *s = FindDecomposition(c, only_canonical);
	if(!s)
		return 0;
	int n = std::min(SequenceLength(*s), (int)MAX_DECOMPOSED);
	memcpy(t, s->Begin(), n * sizeof(int));
	return n;
}

// Unlike the array form this gives the whole sequence, and t is emptied when there is none.
int UnicodeDecompose(int c, Vector<int>& t, bool only_canonical) {
	const String *s = FindDecomposition(c, only_canonical);
	int n = s ? SequenceLength(*s) : 0;
	t.SetCount(n);
	if(n)
		memcpy(t.begin(), s->Begin(), n * sizeof(int));
	return n;
}

// The whole sequence must equal a stored one; nothing is composed in steps. A match that is not
// canonical gives 0, as does a length outside 1 to 3.
int UnicodeCompose(const int *t, int n) {
	if(n < 1 || n > 3)
		return 0;
	if(n == 1)
		return t[0];
	const UnicodeData& d = GetUnicodeData();
	int i = d.decompositionSequences.Find(SequenceKey(t, n));
	return i >= 0 && i < d.canonicalCount ? d.decompositionKeys[i] : 0;
}

wchar ComposeCharacter(wchar base, wchar mark) {
	const wchar (*end)[3] = UnicodeComposeTable + UnicodeComposeCount;
	// Rows are {mark, base, composed}, sorted by mark and then base. The 0 passed as the value is
	// ignored, since the comparison uses the captured mark and base. lower_bound may stop at a
	// greater row or at the end, so the result is checked for equality.
	const wchar (*q)[3] = std::lower_bound(UnicodeComposeTable, end, 0,
		[&](const wchar (&row)[3], int) {
			return row[0] < mark || (row[0] == mark && row[1] < base);
		});
	return q != end && (*q)[0] == mark && (*q)[1] == base ? (*q)[2] : 0;
}

bool IsDoubleWidth(int c) {
	if(c < 0x1100)
		return false;
	return c <= 0x115F || c == 0x2329 || c == 0x232A ||
	       (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
	       (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
	       (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F) ||
	       (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
	       (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

// Works unit by unit and keeps the length. t may be s itself, because each unit is read before its
// place is written.
void ToUpper(wchar *t, const wchar *s, int n) {
	for(const wchar *e = s + n; s < e; s++)
		*t++ = (wchar)ToUpperChar(*s);
}

void ToLower(wchar *t, const wchar *s, int n) {
	for(const wchar *e = s + n; s < e; s++)
		*t++ = (wchar)ToLowerChar(*s);
}

void ToAscii(wchar *t, const wchar *s, int n) {
	for(const wchar *e = s + n; s < e; s++)
		*t++ = (wchar)ToAsciiChar(*s);
}

void ToUpper(wchar *s, int n) { ToUpper(s, s, n); }
void ToLower(wchar *s, int n) { ToLower(s, s, n); }
void ToAscii(wchar *s, int n) { ToAscii(s, s, n); }

static WString Changed(const WString& s, void (*change)(wchar *, const wchar *, int)) {
	WStringBuffer b;
	// The length is set before Begin is taken: setting it may move the block, and change writes by
	// position without growing the buffer.
	b.SetLength(s.GetLength());
	change(b.Begin(), s.Begin(), s.GetLength());
	return WString(b);
}

// The parameter type of Changed picks the three-argument overload out of the functions of this
// name.
WString ToUpper(const WString& s) { return Changed(s, ToUpper); }
WString ToLower(const WString& s) { return Changed(s, ToLower); }
WString ToAscii(const WString& s) { return Changed(s, ToAscii); }

// Digits continue a word but are not letters, so "3RD PLACE" becomes "3rd Place". The test uses
// the source character, not the changed one.
static void InitCaps(wchar *t, const wchar *s, int n) {
	bool inWord = false;
	for(const wchar *e = s + n; s < e; s++) {
		int c = *s;
		*t++ = (wchar)(inWord ? ToLowerChar(c) : ToUpperChar(c));
		inWord = (c >= '0' && c <= '9') || IsLetterChar(c);
	}
}

WString InitCaps(const WString& s) { return Changed(s, InitCaps); }
WString InitCaps(const wchar *s)   { return InitCaps(WString(s)); }

String InitCaps(const char *s, int cs) {
	return FromWString(InitCaps(ToWString(s, (int)strlen(s), cs)), cs, CHARSET_UNMAPPED);
}

} // namespace Qel
