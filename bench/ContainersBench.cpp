// Vector and HashMap against the standard containers and boost::unordered_flat_map:
// appending, iterating, inserting and finding, as speed ratios measured in one run.
#include <Core/Core.h>

#include "Timing.h"

#include <boost/unordered/unordered_flat_map.hpp>
#include <stdio.h>
#include <string>
#include <unordered_map>
#include <vector>

using namespace Qel;
using QelBench::Now;

namespace {

// Best of several runs of each body, in seconds; the runs alternate between the bodies so
// that a busy machine hurts them alike.
template <class... B>
void Measure(double *best, B... body)
{
	for(size_t i = 0; i < sizeof...(B); i++)
		best[i] = 1e9;
	for(int run = 0; run < 5; run++) {
		int i = 0;
		auto one = [&](auto& b) {
			double t = Now();
			b();
			t = Now() - t;
			if(t < best[i])
				best[i] = t;
			i++;
		};
		(one(body), ...);
	}
}

volatile int sink;

void Report(const char *name, const double *t, const char *peer)
{
	printf("%s: %.2fx %s\n", name, t[1] / t[0], peer);
}

void Report(const char *name, const double *t, const char *peer1, const char *peer2)
{
	printf("%s: %.2fx %s, %.2fx %s\n", name, t[1] / t[0], peer1, t[2] / t[0], peer2);
}

template <class V, class Add>
void Push(int n, int rounds, Add add)
{
	for(int r = 0; r < rounds; r++) {
		V v;
		for(int i = 0; i < n; i++)
			add(v, i);
		sink = v[n / 2];
	}
}

void VectorCases()
{
	double t[2];
	const struct { const char *name; int n, rounds; } pushes[] = {
		{"Vector<int> push 1M", 1000000, 5},
		{"Vector<int> push 1000 x 5000", 1000, 5000},
		{"Vector<int> push 10 x 200000", 10, 200000},
	};
	for(auto c : pushes) {
		Measure(t,
		        [&] { Push<Vector<int>>(c.n, c.rounds, [](Vector<int>& v, int i) { v.Add(i); }); },
		        [&] { Push<std::vector<int>>(c.n, c.rounds, [](std::vector<int>& v, int i) { v.push_back(i); }); });
		Report(c.name, t, "std::vector");
	}

	const int n = 1000000;
	Vector<int> v;
	std::vector<int> s;
	for(int i = 0; i < n; i++) {
		v.Add(i);
		s.push_back(i);
	}
	auto sum = [](const auto& c) {
		int x = 0;
		for(int r = 0; r < 10; r++)
			for(int e : c)
				x += e;
		sink = x;
	};
	Measure(t, [&] { sum(v); }, [&] { sum(s); });
	Report("Vector<int> iterate 1M", t, "std::vector");
}

template <class Key>
struct Keys {
	typedef std::conditional_t<std::is_same_v<Key, String>, std::string, Key> StdKey;
	Vector<Key>         ours;
	std::vector<StdKey> std;
};

Keys<String> StringKeys(int n, const char *pattern)
{
	Keys<String> k;
	char h[128];
	for(int i = 0; i < n; i++) {
		snprintf(h, sizeof(h), pattern, (unsigned)(i * 2654435761u) % 100000000);
		k.ours.Add(h);
		k.std.push_back(h);
	}
	return k;
}

Keys<int> IntKeys(int n)
{
	Keys<int> k;
	for(int i = 0; i < n; i++) {
		int x = int(i * 2654435761u);
		k.ours.Add(x);
		k.std.push_back(x);
	}
	return k;
}

// Each case inserts the keys into a fresh map `rounds` times, then finds every key
// `rounds` times.
template <class K>
void HashCases(const char *name, const Keys<K>& keys, int rounds)
{
	typedef typename Keys<K>::StdKey StdKey;
	int n = keys.ours.GetCount();
	char title[128];
	double t[3];

	Measure(t,
	        [&] {
		        for(int r = 0; r < rounds; r++) {
			        HashMap<K, int> m;
			        for(int i = 0; i < n; i++)
				        m.Add(keys.ours[i], i);
			        sink = m.GetCount();
		        }
	        },
	        [&] {
		        for(int r = 0; r < rounds; r++) {
			        std::unordered_map<StdKey, int> m;
			        for(int i = 0; i < n; i++)
				        m.emplace(keys.std[i], i);
			        sink = (int)m.size();
		        }
	        },
	        [&] {
		        for(int r = 0; r < rounds; r++) {
			        boost::unordered_flat_map<StdKey, int> m;
			        for(int i = 0; i < n; i++)
				        m.emplace(keys.std[i], i);
			        sink = (int)m.size();
		        }
	        });
	snprintf(title, sizeof(title), "HashMap<%s> insert", name);
	Report(title, t, "std::unordered_map", "boost::unordered_flat_map");

	HashMap<K, int> m;
	std::unordered_map<StdKey, int> u;
	boost::unordered_flat_map<StdKey, int> b;
	for(int i = 0; i < n; i++) {
		m.Add(keys.ours[i], i);
		u.emplace(keys.std[i], i);
		b.emplace(keys.std[i], i);
	}
	// The keys are looked up in a scattered order, as a crawler's URL index sees them.
	Vector<int> order;
	for(int i = 0; i < n; i++)
		order.Add(int((i * 40503u) % (unsigned)n));
	Measure(t,
	        [&] {
		        int sum = 0;
		        for(int r = 0; r < rounds; r++)
			        for(int i : order)
				        sum += m[m.Find(keys.ours[i])];
		        sink = sum;
	        },
	        [&] {
		        int sum = 0;
		        for(int r = 0; r < rounds; r++)
			        for(int i : order)
				        sum += u.find(keys.std[i])->second;
		        sink = sum;
	        },
	        [&] {
		        int sum = 0;
		        for(int r = 0; r < rounds; r++)
			        for(int i : order)
				        sum += b.find(keys.std[i])->second;
		        sink = sum;
	        });
	snprintf(title, sizeof(title), "HashMap<%s> find", name);
	Report(title, t, "std::unordered_map", "boost::unordered_flat_map");
}

} // namespace

int main()
{
	VectorCases();
	// 200,000 keys do not fit the caches: a find is a few memory misses in every map.
	// 1,000 keys do: a find is the hash and the comparison.
	HashCases("int,int 200k", IntKeys(200000), 3);
	HashCases("String,int 200k short keys", StringKeys(200000, "k%u"), 3);
	HashCases("String,int 200k URL keys", StringKeys(200000, "https://www.example.com/path/page%u.html"), 3);
	HashCases("int,int 1k", IntKeys(1000), 300);
	HashCases("String,int 1k short keys", StringKeys(1000, "k%u"), 300);
	HashCases("String,int 1k URL keys", StringKeys(1000, "https://www.example.com/path/page%u.html"), 300);
	return 0;
}
