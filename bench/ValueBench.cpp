// Values against the standard library in the same run: ValueMap lookup by text key against
// std::unordered_map<std::string, std::variant>, Value copy, compare and hash against
// std::variant<int64_t, double, std::string>, SortIntsBy against std::sort, and the default
// collation against CompareStringW as the comparison of one std::sort.
#include <Core/Core.h>

#include "Timing.h"

#include <algorithm>
#include <random>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

using namespace Qel;
using namespace QelBench;

// Runs four independent comparisons, each building the same data in both libraries' types before
// the clock starts and then handing two callbacks to MeasurePair. Each function seeds its own
// generator with a constant, so its data does not depend on which functions ran before it. The
// callbacks store a result in a volatile sink to keep the measured work from being optimised away.
// Ratios are peer time over own time, so above 1 means the Qel side is faster.
typedef std::variant<int64_t, double, std::string> Variant;

namespace {

// Draws from 10 names, 500 numbers and an optional suffix, so at most 10,000 different keys exist;
// the 1,000 that Lookup needs must stay well below that, or its search for unused keys slows down
// and finally never ends.
std::string KeyText(std::mt19937& rng) {
	static const char *const parts[] = {"id", "name", "width", "height", "color", "x", "y", "caption", "font", "style"};
	std::string s = parts[rng() % 10];
	s += std::to_string(rng() % 500);
	if(rng() % 4 == 0)
		s += "_with_a_longer_suffix";
	return s;
}

void Lookup() {
	std::mt19937 rng(1);
	ValueMap map;
	std::unordered_map<std::string, Variant> peer;
	std::vector<std::string> texts;
	while(texts.size() < 1000) {
		std::string k = KeyText(rng);
		// A repeated key is drawn again, so both maps end with exactly 1,000 entries. The value
		// stored is the key's index in texts, read before the push_back: the first key gets 0.
		if(peer.count(k))
			continue;
		map.Add(String(k.c_str()), (int)texts.size());
		peer[k] = (int64_t)texts.size();
		texts.push_back(k);
	}
	// The million probes are converted to each side's key type up front, so the timed loops hold
	// no string conversion. Each probe is taken from texts and is therefore present, which is why
	// the peer may dereference find's result unchecked.
	std::vector<Value> keys;
	std::vector<std::string> peerKeys;
	for(int i = 0; i < 1000000; i++) {
		const std::string& k = texts[rng() % texts.size()];
		keys.push_back(String(k.c_str()));
		peerKeys.push_back(k);
	}
	volatile int64_t sink = 0;
	double ours, theirs;
	MeasurePair([&] {
		int64_t n = 0;
		for(const Value& k : keys)
			n += map[k].To<int>();
		sink = n;
	}, [&] {
		int64_t n = 0;
		for(const std::string& k : peerKeys)
			n += std::get<int64_t>(peer.find(k)->second);
		sink = n;
	}, ours, theirs);
	// Seconds for a million lookups times 1e3 gives nanoseconds for one: 0.05 s prints as 50 ns.
	printf("ValueMap lookup by text key: %.2fx std::unordered_map<std::string, std::variant> (%.1f vs %.1f ns)\n",
	       theirs / ours, ours * 1e3, theirs * 1e3);
}

// Mixes integers, doubles and texts in about equal parts and pushes each item to both lists at the
// same index, so that the copy, compare and hash loops meet the same sequence of types.
void CopyCompareHash() {
	std::mt19937 rng(2);
	Vector<Value> values;
	std::vector<Variant> peer;
	for(int i = 0; i < 200000; i++)
		switch(rng() % 3) {
		case 0: {
			int64_t x = rng() % 1000;
			values.Add((int)x);
			peer.push_back(x);
			break;
		}
		case 1: {
			double x = rng() / 7.0;
			values.Add(x);
			peer.push_back(x);
			break;
		}
		default: {
			std::string s = KeyText(rng);
			values.Add(String(s.c_str()));
			peer.push_back(s);
		}
		}
	int n = values.GetCount();
	volatile size_t sink = 0;
	double ours, theirs;
	// The copy is local to the callback, so its destruction is timed along with its construction
	// on both sides.
	MeasurePair([&] {
		Vector<Value> copy(values);
		sink = copy.GetCount();
	}, [&] {
		std::vector<Variant> copy(peer);
		sink = copy.size();
	}, ours, theirs);
	printf("Value copy: %.2fx std::variant<int64_t, double, std::string> (%.1f vs %.1f ns)\n",
	       theirs / ours, ours * 1e9 / n, theirs * 1e9 / n);
	// Compares neighbours, n - 1 pairs, though the printed time divides by n. Neighbours often
	// differ in type, and std::variant then orders them by alternative index without looking at
	// the values.
	MeasurePair([&] {
		int r = 0;
		for(int i = 1; i < n; i++)
			r += values[i - 1].Compare(values[i]) < 0;
		sink = r;
	}, [&] {
		int r = 0;
		for(int i = 1; i < n; i++)
			r += peer[i - 1] < peer[i];
		sink = r;
	}, ours, theirs);
	printf("Value compare: %.2fx std::variant (%.1f vs %.1f ns)\n", theirs / ours, ours * 1e9 / n, theirs * 1e9 / n);
	// Summing makes each hash contribute to the sink. The two sums are not expected to match, as
	// the hash functions differ.
	MeasurePair([&] {
		dword h = 0;
		for(const Value& v : values)
			h += v.GetHashValue();
		sink = h;
	}, [&] {
		size_t h = 0;
		std::hash<Variant> hash;
		for(const Variant& v : peer)
			h += hash(v);
		sink = h;
	}, ours, theirs);
	printf("Value hash: %.2fx std::hash<std::variant> (%.1f vs %.1f ns)\n", theirs / ours, ours * 1e9 / n, theirs * 1e9 / n);
}

void SortInts() {
	std::mt19937 rng(3);
	std::vector<int> data(1000000);
	for(int& x : data)
		x = (int)rng();
	std::vector<int> a, b;
	volatile int sink = 0;
	double ours, theirs;
	MeasurePair([&] {
		// Each run must start from the unsorted data, or all runs after the first would sort
		// sorted input. The assignment is timed on both sides alike.
		a = data;
		SortIntsBy(a.data(), a.data() + a.size(), [](int x, int y) { return x < y; });
		sink = a[500000];
	}, [&] {
		b = data;
		std::sort(b.begin(), b.end());
		sink = b[500000];
	}, ours, theirs);
	printf("SortIntsBy, 1M random ints: %.2fx std::sort (%.1f vs %.1f ms)\n", theirs / ours, ours * 1e3, theirs * 1e3);
}

void Collation() {
	std::mt19937 rng(4);
	static const char *const syllables[] = {
		"an", "ber", "čes", "dor", "el", "fra", "gün", "hel", "ich", "jan", "kow", "lé", "mar",
		"nov", "ø", "pet", "ri", "šev", "tor", "ul", "ván", "wil", "zé", "Ab", "Mü", "Or",
	};
	std::vector<WString> names;
	for(int i = 0; i < 100000; i++) {
		std::string s;
		// Two to four syllables make a name, and about a third of the names get a number from 0 to
		// 99 after a space, so accents, case, spaces and digits all take part in the ordering.
		for(int k = 2 + rng() % 3; k > 0; k--)
			s += syllables[rng() % (sizeof(syllables) / sizeof(syllables[0]))];
		if(rng() % 3 == 0)
			s += " " + std::to_string(rng() % 100);
		names.push_back(Utf8ToWString(s.c_str()));
	}
	std::vector<WString> a, b;
	volatile int sink = 0;
	double ours, theirs;
	MeasurePair([&] {
		a = names;
		std::sort(a.begin(), a.end(), [](const WString& x, const WString& y) {
			return DefaultLanguageCompare(x.Begin(), x.GetLength(), y.Begin(), y.GetLength(), 0) < 0;
		});
		sink = a[0].GetLength();
	}, [&] {
		b = names;
		std::sort(b.begin(), b.end(), [](const WString& x, const WString& y) {
			// CompareStringW returns 1, 2 or 3 for less, equal and greater, and 0 on failure, so a
			// test for a negative result as on the other side would never hold.
			return CompareStringW(0x0409, 0, x.Begin(), x.GetLength(), y.Begin(), y.GetLength()) == CSTR_LESS_THAN;
		});
		sink = b[0].GetLength();
	}, ours, theirs, 3);
	printf("Collation sort of 100,000 names: %.2fx CompareStringW (%.0f vs %.0f ms)\n", theirs / ours, ours * 1e3, theirs * 1e3);
}

} // namespace

int main() {
	Lookup();
	CopyCompareHash();
	SortInts();
	Collation();
}
