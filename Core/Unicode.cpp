// Unicode properties above the flat range: the hashed data built on first use from the
// compressed table, case mapping, decomposition, composition and display width.
#include "Core.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace Qel {

// Inflates a packed table once, on first use, and answers character queries from the sorted lists
// it yields. The constructor reads the stream strictly in order: decompositions, their longer
// tails, case pairs, then five plain lists. Lookups go through binary searches that return a
// position, which indexes the parallel vectors. Composing a base with a single mark uses a
// separate static table and does not need the inflated data.
extern const wchar UnicodeComposeTable[][3];
extern const int   UnicodeComposeCount;
extern const byte  UnicodePackedData[];
extern const int   UnicodePackedSize;
extern const int   UnicodeUnpackedSize;

namespace {

// Reads the integer stream of the inflated table: each byte b advances the running value by
// b - 127; 255 is followed by the advance + 127 as a signed 32-bit little-endian integer.
// Reading past the end gives 0 and sets the flag, so a damaged table cannot run a loop away.
struct PackedReader {
	const byte *p;
	const byte *end;
	int         v = 0;
	bool        overrun = false;

	// The running value carries over from one list to the next, counts included, so no item may be
	// skipped or read out of turn. A byte of 130 advances it by 3.
	int Get() {
		if(p >= end) {
			overrun = true;
			return 0;
		}
		int h = *p++;
		if(h == 255) {
			if(end - p < 4) {
				// A cut-off long advance also uses up the remaining bytes, so later reads report
				// the overrun too.
				p = end;
				overrun = true;
				return 0;
			}
			h = (int)((dword)p[0] | (dword)p[1] << 8 | (dword)p[2] << 16 | (dword)p[3] << 24);
			p += 4;
		}
		v += h - 127;
		return v;
	}
	// The bound keeps a damaged count from causing a huge allocation.
	int GetCount() {
		int n = Get();
		return n < 0 || n > end - p ? 0 : n; // every item takes at least one byte
	}
};

struct UnicodeData {
	// Keys and sequences are parallel. The first canonicalCount positions hold canonical
	// decompositions and the rest compatibility ones, so a position alone tells the kind.
	std::vector<int>              decompositionKeys;
	std::vector<std::vector<int>> decompositionSequences;
	int                           canonicalCount = 0;
	// Parallel pairs: caseUpper[i] is the capital of caseLower[i].
	std::vector<int>              caseLower;
	std::vector<int>              caseUpper;
	std::vector<int>              rightToLeft, letters, furtherLower, furtherUpper, marks;

	std::vector<int> keyOrder, upperOrder; // positions sorted by key, first position first

	UnicodeData();

	int FindKey(int c) const;
	int FindLower(int c) const;
	int FindUpper(int c) const;
	static bool Contains(const std::vector<int>& list, int c) {
		return std::binary_search(list.begin(), list.end(), c);
	}
};

// The sort is stable, so for a repeated key FindSorted returns the earliest position; for
// decompositions that puts a canonical entry ahead of a compatibility one.
std::vector<int> SortedPositions(const std::vector<int>& keys) {
	std::vector<int> order(keys.size());
	for(size_t i = 0; i < order.size(); i++)
		order[i] = (int)i;
	std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return keys[a] < keys[b]; });
	return order;
}

int FindSorted(const std::vector<int>& keys, const std::vector<int>& order, int c) {
	auto q = std::lower_bound(order.begin(), order.end(), c,
	                          [&](int pos, int key) { return keys[pos] < key; });
	return q != order.end() && keys[*q] == c ? *q : -1;
}

UnicodeData::UnicodeData() {
	std::vector<byte> raw(UnicodeUnpackedSize);
	z_stream z = {};
	uLong    got = 0;
	if(inflateInit(&z) == Z_OK) {
		z.next_in = (Bytef *)UnicodePackedData;
		z.avail_in = UnicodePackedSize;
		z.next_out = raw.data();
		z.avail_out = (uInt)raw.size();
		inflate(&z, Z_FINISH);
		got = z.total_out;
		inflateEnd(&z);
	}
	// Only the bytes actually inflated are offered to the reader; if inflating could not start,
	// there are none and the lists stay empty.
	PackedReader in{raw.data(), raw.data() + got};

	canonicalCount = in.GetCount();
	int n = canonicalCount + in.GetCount();
	decompositionKeys.resize(n);
	for(int &k : decompositionKeys)
		k = in.Get();
	// The first three elements are stored as columns, one for all keys, then the next. A zero
	// marks an unused place and is dropped when the columns are joined.
	std::vector<int> seq[3];
	for(auto &s : seq) {
		s.resize(n);
		for(int &c : s)
			c = in.Get();
	}
	decompositionSequences.resize(n);
	for(int i = 0; i < n; i++)
		for(auto &s : seq)
			if(s[i])
				decompositionSequences[i].push_back(s[i]);
	// Has to come before the loop below, which already looks keys up through this order.
	keyOrder = SortedPositions(decompositionKeys);
	// Sequences longer than three continue here: a key, its further elements, a zero; a zero key
	// ends the list. Elements of an unknown key are still read, to keep the stream in step.
	for(;;) {
		int key = in.Get();
		if(key == 0 || in.overrun)
			break;
		int i = FindKey(key);
		// Also ends on damaged data, since a read past the end returns 0.
		for(int c; (c = in.Get()) != 0;)
			if(i >= 0)
				decompositionSequences[i].push_back(c);
	}

	int pairs = in.GetCount();
	caseLower.resize(pairs);
	caseUpper.resize(pairs);
	for(int &c : caseLower)
		c = in.Get();
	for(int &c : caseUpper)
		c = in.Get();
	upperOrder = SortedPositions(caseUpper);

	for(auto *list : {&rightToLeft, &letters, &furtherLower, &furtherUpper, &marks}) {
		list->resize(in.GetCount());
		for(int &c : *list)
			c = in.Get();
		// Contains uses a binary search, which needs ascending order.
		std::sort(list->begin(), list->end());
	}
}

int UnicodeData::FindKey(int c) const   { return FindSorted(decompositionKeys, keyOrder, c); }
int UnicodeData::FindUpper(int c) const { return FindSorted(caseUpper, upperOrder, c); }

int UnicodeData::FindLower(int c) const {
	// The pairs are in ascending order of their lower-case member.
	auto q = std::lower_bound(caseLower.begin(), caseLower.end(), c);
	return q != caseLower.end() && *q == c ? int(q - caseLower.begin()) : -1;
}

// The local static is built by the first caller, with other threads waiting for it, and is only
// read afterwards.
const UnicodeData& Data() {
	static UnicodeData data;
	return data;
}

} // namespace

int ToUpperRune(int c) {
	const UnicodeData& d = Data();
	int i = d.FindLower(c);
	return i >= 0 ? d.caseUpper[i] : c;
}

int ToLowerRune(int c) {
	// These are answered ahead of the pairs because a lower-case letter has a single capital
	// there: the ohm sign 0x2126 lowers to omega 0x3C9, whose own capital is 0x3A9.
	switch(c) {
	case 0x1E9E: return 0xDF;
	case 0x2126: return 0x3C9;
	case 0x212A: return 'k';
	case 0x212B: return 0xE5;
	case 0xA64A: return 0xA64B;
	}
	const UnicodeData& d = Data();
	int i = d.FindUpper(c);
	return i >= 0 ? d.caseLower[i] : c;
}

// Takes the first element of the decomposition if it is ASCII: 0x1E0D, d with a dot below, gives
// 'd'. A rune without an entry gives a blank and is not passed through.
char ToAsciiRune(int c) {
	const UnicodeData& d = Data();
	int i = d.FindKey(c);
	if(i < 0)
		return ' ';
	int first = d.decompositionSequences[i].empty() ? 0 : d.decompositionSequences[i][0];
	return first > 0 && first < 128 ? (char)first : ' ';
}

bool IsLetterRune(int c)      { return UnicodeData::Contains(Data().letters, c); }
bool IsRightToLeftRune(int c) { return UnicodeData::Contains(Data().rightToLeft, c); }
bool IsMarkRune(int c)        { return UnicodeData::Contains(Data().marks, c); }

bool IsLowerRune(int c) {
	// The unsigned comparison sends negative values past the flat table instead of indexing before
	// it.
	if((unsigned)c < 2048)
		return UnicodeUpperTable[c] != c;
	return ToUpperRune(c) != c || UnicodeData::Contains(Data().furtherLower, c);
}

bool IsUpperRune(int c) {
	if((unsigned)c < 2048)
		return UnicodeLowerTable[c] != c;
	return ToLowerRune(c) != c || UnicodeData::Contains(Data().furtherUpper, c);
}

// Writes at most MAX_DECOMPOSED elements to t, without a terminator; 0 means there is no
// decomposition of the wanted kind.
int UnicodeDecompose(int c, int *t, bool only_canonical) {
	const UnicodeData& d = Data();
	int i = d.FindKey(c);
	if(i < 0 || (only_canonical && i >= d.canonicalCount))
		return 0;
	const std::vector<int>& s = d.decompositionSequences[i];
	int n = std::min((int)s.size(), (int)MAX_DECOMPOSED);
	std::copy(s.begin(), s.begin() + n, t);
	return n;
}

// Searches all sequences in turn, since they are not indexed by content. Canonical ones come
// first, so a compatibility match, answered with 0, means that no canonical one exists.
int UnicodeCompose(const int *t, int n) {
	if(n < 1 || n > 3)
		return 0;
	if(n == 1)
		return t[0];
	const UnicodeData& d = Data();
	for(size_t i = 0; i < d.decompositionSequences.size(); i++) {
		const std::vector<int>& s = d.decompositionSequences[i];
		if((int)s.size() == n && std::equal(s.begin(), s.end(), t))
			return (int)i < d.canonicalCount ? d.decompositionKeys[i] : 0;
	}
	return 0;
}

wchar ComposeCharacter(wchar base, wchar mark) {
	const wchar (*end)[3] = UnicodeComposeTable + UnicodeComposeCount;
	const wchar (*q)[3] = std::lower_bound(UnicodeComposeTable, end, 0,
		[&](const wchar (&row)[3], int) {
			// Rows are mark, base, composed character, and must be sorted by mark and then base.
			// The 0 passed to the search is a dummy; the captured mark and base are what is
			// compared.
			return row[0] < mark || (row[0] == mark && row[1] < base);
		});
	return q != end && (*q)[0] == mark && (*q)[1] == base ? (*q)[2] : 0;
}

bool IsDoubleWidth(int c) {
	if(c < 0x1100)
		return false;
	// The first range needs no lower bound, as everything below 0x1100 has already left.
	return c <= 0x115F || c == 0x2329 || c == 0x232A ||
	       (c >= 0x2E80 && c <= 0xA4CF && c != 0x303F) ||
	       (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) ||
	       (c >= 0xFE10 && c <= 0xFE19) || (c >= 0xFE30 && c <= 0xFE6F) ||
	       (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) ||
	       (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

UnicodeDataInfo GetUnicodeDataInfo() {
	const UnicodeData& d = Data();
	UnicodeDataInfo info;
	info.canonical = d.canonicalCount;
	info.compatibility = (int)d.decompositionKeys.size() - d.canonicalCount;
	info.casePairs = (int)d.caseLower.size();
	info.rightToLeft = (int)d.rightToLeft.size();
	info.letters = (int)d.letters.size();
	info.furtherLower = (int)d.furtherLower.size();
	info.furtherUpper = (int)d.furtherUpper.size();
	info.marks = (int)d.marks.size();
	return info;
}

} // namespace Qel
