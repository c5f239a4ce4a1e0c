// HashIndex<K> (keys in insertion order with a hash part) and HashMap<K,V> (an index with
// a vector of values at the same positions). The hash part, HashIndexCore, knows only
// stored hashes and item numbers, so one implementation (Hash.cpp) serves every key type.
#pragma once

namespace Qel {

// Key hashes: plain integers and pointers hash as their value; a class hashes through its
// GetHashValue member (String, Value ...).
inline dword GetHashValue(int x)           { return (dword)x; }
inline dword GetHashValue(unsigned x)      { return x; }
inline dword GetHashValue(char x)          { return (byte)x; }
inline dword GetHashValue(signed char x)   { return (byte)x; }
inline dword GetHashValue(unsigned char x) { return x; }
inline dword GetHashValue(short x)         { return (dword)x; }
inline dword GetHashValue(unsigned short x) { return x; }
inline dword GetHashValue(long long x)     { return (dword)x ^ (dword)((unsigned long long)x >> 32); }
inline dword GetHashValue(unsigned long long x) { return (dword)x ^ (dword)(x >> 32); }
template <class T> inline dword GetHashValue(T *p)       { return (dword)(uintptr_t)p; }
template <class T> inline dword GetHashValue(const T& x) { return x.GetHashValue(); }

class HashIndexCore : NoCopy {
public:
	// One record per item: the next and previous item of its ring and the stored hash
	// (0 for an unlinked item).
	struct Link {
		int   next;
		dword hash;
		int   prev;
	};

	HashIndexCore() : map(sEmptyMap), links(nullptr), mask(0), unlinked(-1) {}
	~HashIndexCore() { Free(); }

	// The hash kept for a key hash h; the top bit is always set, so 0 can mark an
	// unlinked item. Its bucket is StoredHash(h) & mask.
	static dword StoredHash(dword h) { return __builtin_bswap32(h * 0xA3613C16) | 0x80000000; }

	int   Head(dword s) const      { return map[s & mask]; } // first item of the bucket, or -1
	int   Next(int i) const        { return links[i].next; }
	dword GetHash(int i) const     { return links[i].hash; }
	dword GetMask() const          { return mask; }
	bool  IsUnlinked(int i) const  { return links[i].hash == 0; }
	bool  HasUnlinked() const      { return unlinked >= 0; }
	bool  IsSharedMap() const      { return map == sEmptyMap; }
	Vector<int> GetUnlinked() const; // most recently unlinked first

	// Links the new item i (its record exists) under the stored hash s.
	void Add(int i, dword s);
	void Unlink(int i);
	void Set(int i, dword s);                  // relinks item i under a new stored hash
	void SetStoredHash(int i, dword s)         { links[i].hash = s; } // rings need a Relink or Rebuild

	// Maintenance; count is the number of items, held by the index.
	void GrowMap(int count);
	void Remap(int count);
	void Relink(int count);
	void Reserve(int count, int n);
	void Rebuild(int n);
	void Trim(int pos, int count);
	void Sweep(int count);
	void Remove(const int *sorted, int n, int count); // drops the listed items, relinks the rest
	void RemoveRange(int i, int n, int count);        // drops items i..i+n-1, rebuilds
	void GrowLinks(int count, int alloc);             // the link array follows the key alloc
	void Clear();
	void Free();
	void CopyFrom(const HashIndexCore& b, int count);
	void MoveFrom(HashIndexCore& b);
	void Swap(HashIndexCore& b);

private:
	int   *map;      // mask + 1 buckets, -1 for an empty one
	Link  *links;
	dword  mask;     // 0, or 2^k - 1 with k >= 2
	int    unlinked; // first item of the ring of unlinked items, or -1

	static int sEmptyMap[1]; // the map of every empty index; never written

	void Join(int i, int& head);
	void Leave(int i, int& head);
	int& RingOf(int i) { return links[i].hash ? map[links[i].hash & mask] : unlinked; }
	void FreeMap();
	void LinkAll(int count);
};

// A new link goes to the tail of the ring, so a ring keeps its items in linking order.
inline void HashIndexCore::Join(int i, int& head)
{
	Link& l = links[i];
	if(head < 0)
		head = l.next = l.prev = i;
	else {
		Link& f = links[head];
		l.next = head;
		l.prev = f.prev;
		links[f.prev].next = i;
		f.prev = i;
	}
}

inline void HashIndexCore::Add(int i, dword s)
{
	links[i].hash = s;
	if((dword)i >= mask)
		GrowMap(i + 1); // keeps more buckets than items; links every item, i too
	else
		Join(i, map[s & mask]);
}

template <class K>
class HashIndex : public Moveable<HashIndex<K>> {
public:
	HashIndex() = default;
	HashIndex(const HashIndex& b);
	HashIndex(HashIndex&& b) noexcept : keys(std::move(b.keys)) { core.MoveFrom(b.core); }
	explicit HashIndex(Vector<K>&& k) : keys(std::move(k)) { Reindex(); }
	// Takes the keys over unhashed, for an owner that indexes them when first needed: until
	// Reindex only the keys may be read (no lookups, no changes, no copies).
	struct Unindexed {};
	HashIndex(Vector<K>&& k, Unindexed) : keys(std::move(k)) {}
	HashIndex(std::initializer_list<K> init);

	HashIndex& operator=(const HashIndex& b);
	HashIndex& operator=(HashIndex&& b) noexcept { return Pick(std::move(b)); }
	HashIndex& Pick(HashIndex&& b) noexcept;

	int  GetCount() const { return keys.GetCount(); }
	bool IsEmpty() const  { return keys.IsEmpty(); }

	const K& operator[](int i) const { return keys[i]; }
	const K *begin() const           { return keys.begin(); }
	const K *end() const             { return keys.end(); }
	const Vector<K>& GetKeys() const { return keys; }
	Vector<K> PickKeys()             { core.Clear(); return std::move(keys); }
	dword     GetMask() const        { return core.GetMask(); }

	// The first item with the key, or -1; FindNext gives the next item with an equal key.
	int Find(const K& k) const { return FindHashed(k, HashIndexCore::StoredHash(GetHashValue(k))); }
	int FindNext(int i) const;

	// Appending (also when the key is present); the key may be one of this index.
	void Add(const K& k)                 { AddHashed(k, HashIndexCore::StoredHash(GetHashValue(k))); }
	void Add(K&& k)                      { dword s = HashIndexCore::StoredHash(GetHashValue(k)); AddPick(std::move(k), s); }
	void AddPick(K&& k)                  { Add(std::move(k)); }
	void AddHashed(const K& k, dword storedHash) { Append(k, storedHash); }
	void AddPick(K&& k, dword storedHash)        { Append(std::move(k), storedHash); }

	// The number of the key, added when absent.
	int FindAdd(const K& k);
	int FindAdd(K&& k);

	void Set(int i, const K& k); // replaces key i in place
	void Set(int i, K&& k);

	// Unlinked items keep their numbers and keys but are no longer found.
	void        Unlink(int i)           { core.Unlink(i); }
	bool        IsUnlinked(int i) const { return core.IsUnlinked(i); }
	bool        HasUnlinked() const     { return core.HasUnlinked(); }
	Vector<int> GetUnlinked() const     { return core.GetUnlinked(); }
	Vector<int> Sweep();                // removes the unlinked items, gives their old numbers

	void Remove(int i, int n = 1);
	void RemoveIndexes(const Vector<int>& sorted);
	void Trim(int n)          { core.Trim(n, GetCount()); keys.Trim(n); }
	void Reserve(int n);
	void Shrink();            // keys to their count, buckets rebuilt for it
	void Reindex();           // hashes every key again (after the keys were taken over)
	void Clear()              { keys.Clear(); core.Clear(); }

private:
	HashIndexCore core;
	Vector<K>     keys;

	int FindHashed(const K& k, dword s) const;
	template <class X> void Append(X&& k, dword s);
	template <class X> int FindAddKey(X&& k);
	template <class X> void SetKey(int i, X&& k);
};

template <class K>
HashIndex<K>::HashIndex(const HashIndex& b) : keys(b.keys)
{
	core.GrowLinks(0, keys.GetAlloc());
	core.CopyFrom(b.core, keys.GetCount());
}

template <class K>
HashIndex<K>::HashIndex(std::initializer_list<K> init)
{
	for(const K& k : init)
		Add(k);
}

template <class K>
HashIndex<K>& HashIndex<K>::operator=(const HashIndex& b)
{
	if(this != &b) {
		HashIndex c(b);
		Pick(std::move(c));
	}
	return *this;
}

template <class K>
HashIndex<K>& HashIndex<K>::Pick(HashIndex&& b) noexcept
{
	if(this != &b) {
		keys = std::move(b.keys);
		core.MoveFrom(b.core);
	}
	return *this;
}

template <class K>
int HashIndex<K>::FindHashed(const K& k, dword s) const
{
	int i = core.Head(s);
	if(i >= 0) {
		const K *key = keys.begin();
		int first = i;
		do {
			if(key[i] == k)
				return i;
			i = core.Next(i);
		} while(i != first);
	}
	return -1;
}

template <class K>
int HashIndex<K>::FindNext(int i) const
{
	if(core.IsUnlinked(i))
		return -1;
	int first = core.Head(core.GetHash(i));
	if(first < 0)
		return -1;
	const K *key = keys.begin();
	for(int j = core.Next(i); j != first; j = core.Next(j))
		if(key[j] == key[i])
			return j;
	return -1;
}

template <class K>
template <class X>
void HashIndex<K>::Append(X&& k, dword s)
{
	int i = keys.GetCount();
	int a = keys.GetAlloc();
	keys.Add(std::forward<X>(k));
	if(keys.GetAlloc() != a)
		core.GrowLinks(i, keys.GetAlloc());
	core.Add(i, s);
}

template <class K>
template <class X>
int HashIndex<K>::FindAddKey(X&& k)
{
	dword s = HashIndexCore::StoredHash(GetHashValue(k));
	int i = FindHashed(k, s);
	if(i >= 0)
		return i;
	Append(std::forward<X>(k), s);
	return GetCount() - 1;
}

template <class K>
int HashIndex<K>::FindAdd(const K& k)
{
	return FindAddKey(k);
}

template <class K>
int HashIndex<K>::FindAdd(K&& k)
{
	return FindAddKey(std::move(k));
}

template <class K>
template <class X>
void HashIndex<K>::SetKey(int i, X&& k)
{
	dword s = HashIndexCore::StoredHash(GetHashValue(k));
	keys[i] = std::forward<X>(k);
	core.Set(i, s);
}

template <class K>
void HashIndex<K>::Set(int i, const K& k)
{
	SetKey(i, k);
}

template <class K>
void HashIndex<K>::Set(int i, K&& k)
{
	SetKey(i, std::move(k));
}

template <class K>
Vector<int> HashIndex<K>::Sweep()
{
	Vector<int> gone;
	if(core.HasUnlinked()) {
		for(int i = 0; i < GetCount(); i++)
			if(core.IsUnlinked(i))
				gone.Add(i);
		core.Sweep(GetCount());
		keys.RemoveIndexes(gone);
	}
	return gone;
}

template <class K>
void HashIndex<K>::Remove(int i, int n)
{
	ASSERT(i >= 0 && n >= 0 && n <= GetCount() - i);
	core.RemoveRange(i, n, GetCount());
	keys.Remove(i, n);
}

template <class K>
void HashIndex<K>::RemoveIndexes(const Vector<int>& sorted)
{
	core.Remove(sorted.begin(), sorted.GetCount(), GetCount());
	keys.RemoveIndexes(sorted);
}

template <class K>
void HashIndex<K>::Reserve(int n)
{
	int a = keys.GetAlloc();
	keys.Reserve(n);
	if(keys.GetAlloc() != a)
		core.GrowLinks(GetCount(), keys.GetAlloc());
	core.Reserve(GetCount(), n > GetCount() ? n : GetCount()); // items stay findable
}

template <class K>
void HashIndex<K>::Shrink()
{
	int a = keys.GetAlloc();
	keys.Shrink();
	if(keys.GetAlloc() != a)
		core.GrowLinks(GetCount(), keys.GetAlloc());
	core.Rebuild(GetCount());
}

template <class K>
void HashIndex<K>::Reindex()
{
	core.GrowLinks(0, keys.GetAlloc());
	for(int i = 0; i < GetCount(); i++)
		core.SetStoredHash(i, HashIndexCore::StoredHash(GetHashValue(keys[i])));
	core.Rebuild(GetCount());
}

template <class K, class V>
class HashMap : public Moveable<HashMap<K, V>> {
public:
	HashMap() = default;
	// Takes over an index and the values at its positions.
	HashMap(HashIndex<K>&& k, Vector<V>&& v) : keys(std::move(k)), values(std::move(v)) {}

	int  GetCount() const { return keys.GetCount(); }
	bool IsEmpty() const  { return keys.IsEmpty(); }

	const K& GetKey(int i) const         { return keys[i]; }
	V&       operator[](int i)           { return values[i]; }
	const V& operator[](int i) const     { return values[i]; }
	const HashIndex<K>& GetIndex() const { return keys; }
	const Vector<K>& GetKeys() const     { return keys.GetKeys(); }
	const Vector<V>& GetValues() const   { return values; }
	Vector<V>&       GetValues()         { return values; }
	HashIndex<K>     PickIndex()         { return std::move(keys); }
	Vector<V>        PickValues()        { return std::move(values); }

	int      Find(const K& k) const   { return keys.Find(k); }
	int      FindNext(int i) const    { return keys.FindNext(i); }
	V       *FindPtr(const K& k)      { int i = Find(k); return i >= 0 ? &values[i] : nullptr; }
	const V *FindPtr(const K& k) const { int i = Find(k); return i >= 0 ? &values[i] : nullptr; }
	V&       Get(const K& k)          { int i = Find(k); ASSERT(i >= 0); return values[i]; }
	const V& Get(const K& k) const    { int i = Find(k); ASSERT(i >= 0); return values[i]; }
	V        Get(const K& k, const V& dflt) const { int i = Find(k); return i >= 0 ? values[i] : dflt; }

	// Appending (also when the key is present).
	V& Add(const K& k, const V& v) { keys.Add(k); return values.Add(v); }
	V& Add(const K& k, V&& v)      { keys.Add(k); return values.Add(std::move(v)); }
	V& Add(K&& k, const V& v)      { keys.Add(std::move(k)); return values.Add(v); }
	V& Add(K&& k, V&& v)           { keys.Add(std::move(k)); return values.Add(std::move(v)); }
	V& AddPick(K&& k, V&& v)       { return Add(std::move(k), std::move(v)); }
	V& AddKey(const K& k)          { keys.Add(k); return values.Add(); }            // value default-initialised
	V& AddKey(K&& k)               { keys.Add(std::move(k)); return values.Add(); }

	// The number of the key; when absent it is added with an empty value V().
	int FindAdd(const K& k)    { return Added(keys.FindAdd(k)); }
	int FindAdd(K&& k)         { return Added(keys.FindAdd(std::move(k))); }
	int FindAddKey(const K& k) { return FindAdd(k); }
	int FindAddKey(K&& k)      { return FindAdd(std::move(k)); }
	V&  GetAdd(const K& k)     { return values[FindAdd(k)]; }
	V&  GetAdd(K&& k)          { return values[FindAdd(std::move(k))]; }

	void SetKey(int i, const K& k) { keys.Set(i, k); }
	void SetKey(int i, K&& k)      { keys.Set(i, std::move(k)); }

	void        Unlink(int i)           { keys.Unlink(i); }
	bool        IsUnlinked(int i) const { return keys.IsUnlinked(i); }
	bool        HasUnlinked() const     { return keys.HasUnlinked(); }
	Vector<int> GetUnlinked() const     { return keys.GetUnlinked(); }
	void        Sweep()                 { values.RemoveIndexes(keys.Sweep()); }

	void Remove(int i, int n = 1) { keys.Remove(i, n); values.Remove(i, n); }
	void Trim(int n)              { keys.Trim(n); values.Trim(n); }
	void Reserve(int n)           { keys.Reserve(n); values.Reserve(n); }
	void Shrink()                 { keys.Shrink(); values.Shrink(); }
	void Clear()                  { keys.Clear(); values.Clear(); }

private:
	HashIndex<K> keys;
	Vector<V>    values;

	int Added(int i) { if(i == values.GetCount()) values.Add(V()); return i; }
};

} // namespace Qel
