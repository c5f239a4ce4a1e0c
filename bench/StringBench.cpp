// String against std::string: appending, building short texts, comparing, hashing and
// copying, as speed ratios measured in the same run.
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>

#include <functional>
#include <stdio.h>
#include <string>
#include <vector>

using namespace Qel;
using namespace QelBench;

namespace {

// Puts String and std::string through the same work and prints how the speeds compare. The append
// and build templates run on either type, with QString lending String the method names of
// std::string, while CompareAndHash fills vectors of both types from the same bytes and times them
// with matching lambdas. The timed bodies add their lengths, match counts or hashes to this
// volatile, so the compiler cannot discard the work.
volatile dword sink;

// The ratio is the peer's time over ours: 1 ms for String against 2 ms for the peer prints 2.00x.
template <class A, class B>
void Report(const char *name, A ours, B peer, const char *peerName = "std::string") {
	double o, p;
	MeasurePair(ours, peer, o, p);
	printf("String %s: %.2fx the speed of %s\n", name, p / o, peerName);
}

const char pieces[] = "abcdefgh";

// Piece lengths cycle through 1 to 8 and average 4.5, so 50,000 appends make 225,000 bytes. Each
// round starts from an empty string, which puts the cost of growing into the time. A length above
// 8 would run past the letters in pieces.
template <class S>
void AppendPieces() {
	for(int round = 0; round < 20; round++) {
		S s;
		for(int i = 0; i < 50000; i++)
			s.append(pieces, 1 + i % 8);
		sink = sink + (dword)s.size();
	}
}

template <class S>
void AppendBytes() {
	for(int round = 0; round < 20; round++) {
		S s;
		for(int i = 0; i < 200000; i++)
			s.push_back(char('a' + (i & 15)));
		sink = sink + (dword)s.size();
	}
}

// A key of a few parts, as a program builds names and map keys.
template <class S>
void BuildShort(int parts) {
	for(int i = 0; i < 300000; i++) {
		S s("id");
		// Each part adds 4 bytes to the 2 of "id": 2 parts give 10 bytes, 5 give 22 and 12 give
		// 50.
		for(int k = 0; k < parts; k++) {
			s.push_back('_');
			// The offset is at most 3, so the 3 bytes taken end within the 8 letters.
			s.append(pieces + (i + k) % 4, 3);
		}
		sink = sink + (dword)s.size();
	}
}

// Thin adapters, so one template drives both types.
struct QString : String {
	QString() {}
	QString(const char *s) : String(s) {}
	void   append(const char *s, int n) { Cat(s, n); }
	void   push_back(char c)            { Cat(c); }
	size_t size() const                 { return GetLength(); }
};

std::vector<std::string> Texts(int count, int minLength, int maxLength, unsigned seed) {
	std::vector<std::string> v;
	unsigned x = seed;
	for(int i = 0; i < count; i++) {
		x = x * 1103515245 + 12345;
		// Both ends are included: for 3 and 14 the remainder is 0 to 11 and n is 3 to 14. The
		// shift drops the low bits, which repeat with short periods in this kind of generator.
		int n = minLength + (int)((x >> 16) % (unsigned)(maxLength - minLength + 1));
		std::string s;
		for(int k = 0; k < n; k++) {
			x = x * 1103515245 + 12345;
			s += char('a' + (x >> 16) % 4); // few letters: many long common prefixes
		}
		v.push_back(s);
	}
	return v;
}

void CompareAndHash(const char *label, int minLength, int maxLength) {
	std::vector<std::string> a = Texts(1000, minLength, maxLength, 1);
	std::vector<std::string> b = a;
	// The changed texts keep their length, so a length check alone cannot tell a pair apart.
	// back() needs a text that is not empty, so minLength must be at least 1.
	for(size_t i = 0; i < b.size(); i += 2)
		b[i].back() ^= 1; // half the pairs differ at their last byte
	std::vector<String> qa, qb;
	for(auto& s : a)
		qa.push_back(String(s.data(), (int)s.size()));
	for(auto& s : b)
		qb.push_back(String(s.data(), (int)s.size()));
	const int rounds = 300;
	char name[96];

	snprintf(name, sizeof(name), "equality, %s", label);
	Report(name,
	       [&] {
		       dword n = 0;
		       for(int r = 0; r < rounds; r++)
			       for(size_t i = 0; i < qa.size(); i++)
				       n += qa[i] == qb[i];
		       sink = sink + n;
	       },
	       [&] {
		       dword n = 0;
		       for(int r = 0; r < rounds; r++)
			       for(size_t i = 0; i < a.size(); i++)
				       n += a[i] == b[i];
		       sink = sink + n;
	       });

	snprintf(name, sizeof(name), "ordering, %s", label);
	Report(name,
	       [&] {
		       // Neighbours in one list are compared, so i starts at 1 and a round makes 999
		       // comparisons.
		       dword n = 0;
		       for(int r = 0; r < rounds; r++)
			       for(size_t i = 1; i < qa.size(); i++)
				       n += qa[i] < qa[i - 1];
		       sink = sink + n;
	       },
	       [&] {
		       dword n = 0;
		       for(int r = 0; r < rounds; r++)
			       for(size_t i = 1; i < a.size(); i++)
				       n += a[i] < a[i - 1];
		       sink = sink + n;
	       });

	snprintf(name, sizeof(name), "hash, %s", label);
	std::hash<std::string> hasher;
	Report(name,
	       [&] {
		       dword h = 0;
		       for(int r = 0; r < rounds; r++)
			       for(auto& s : qa)
				       h += s.GetHashValue();
		       sink = sink + h;
	       },
	       [&] {
		       dword h = 0;
		       for(int r = 0; r < rounds; r++)
			       for(auto& s : a)
				       h += (dword)hasher(s);
		       sink = sink + h;
	       },
	       "std::hash<std::string>");

	snprintf(name, sizeof(name), "copy, %s", label);
	Report(name,
	       [&] {
		       dword n = 0;
		       for(int r = 0; r < rounds / 3; r++)
			       for(auto& s : qa) {
				       // The copy is destroyed at the end of each pass, so its destruction is
				       // timed along with its making.
				       String c = s;
				       n += c.GetLength();
			       }
		       sink = sink + n;
	       },
	       [&] {
		       dword n = 0;
		       for(int r = 0; r < rounds / 3; r++)
			       for(auto& s : a) {
				       std::string c = s;
				       n += (dword)c.size();
			       }
		       sink = sink + n;
	       });
}

} // namespace

int main() {
	Report("append pieces of 1-8 bytes to 225 KB", AppendPieces<QString>, AppendPieces<std::string>);
	Report("append single bytes to 200 KB", AppendBytes<QString>, AppendBytes<std::string>);
	Report("build a 10-byte key", [] { BuildShort<QString>(2); }, [] { BuildShort<std::string>(2); });
	Report("build a 22-byte key", [] { BuildShort<QString>(5); }, [] { BuildShort<std::string>(5); });
	Report("build a 50-byte key", [] { BuildShort<QString>(12); }, [] { BuildShort<std::string>(12); });
	CompareAndHash("texts of 3-14 bytes", 3, 14);
	CompareAndHash("texts of 15-31 bytes", 15, 31);
	CompareAndHash("texts of 40-200 bytes", 40, 200);
	return 0;
}
