// A least-recently-used cache of objects made on demand: a maker names an object by a key
// (taken together with the maker's type) and makes it, reporting its cost; the cache keeps
// the objects in a ring from the most recently used and is trimmed by count and total cost.
// It counts the cost of the objects found and made since the counters were last cleared.
// Not locked: its owner guards it.
#pragma once

#include <typeindex>

namespace Qel {

template <class T, class K>
class LRUCache : NoCopy {
public:
	struct Maker {
		virtual K Key() const = 0;
		virtual int Make(T& object) const = 0; // the cost
		// The type that takes part in the key; the maker's own by default.
		virtual std::type_index Type() const { return typeid(*this); }
		virtual ~Maker() {}
	};

	// The object of the maker's key, made and put at the head when missing, else moved there.
	T& Get(const Maker& m);
	// Drops the least recently used objects while there are more than maxCount or they
	// cost more than maxCost.
	void Shrink(int maxCost, int maxCount);
	// Takes out the first object from the head for which pred holds: true when there was
	// one. Its slot keeps the object until it is reused or the cache is cleared.
	template <class P>
	bool RemoveOne(P pred);
	// Recomputes every object's cost.
	template <class F>
	void AdjustCosts(F cost);
	void Clear();

	int GetCount() const { return count; }
	int GetSize() const { return totalCost; } // of the objects in the ring
	int GetFoundSize() const { return foundCost; }
	int GetNewSize() const { return madeCost; }
	// Starts a new generation of the counters.
	void ClearCounters();

private:
	struct Key : Moveable<Key> {
		K key;
		std::type_index type;

		Key(K key, std::type_index type) : key(std::move(key)), type(type) {}

		bool operator==(const Key& b) const { return type == b.type && key == b.key; }
		dword GetHashValue() const { return Qel::GetHashValue(key) ^ (dword)type.hash_code() * 0x9E3779B1u; }
	};
	struct Entry : Moveable<Entry> {
		int prev = -1;
		int next = -1;
		int cost = 0;
		One<T> object;
		byte generation = 0;
	};

	HashIndex<Key> index;
	Vector<Entry> entry;
	Vector<int> freeSlots;
	int head = -1;
	int totalCost = 0;
	int count = 0;
	int foundCost = 0;
	int madeCost = 0;
	byte generation = 0;

	void Unlink(int i);
	void LinkHead(int i);
	void Drop(int i); // out of the ring and the index; the object stays in its slot
};

template <class T, class K>
void LRUCache<T, K>::Unlink(int i)
{
	Entry& e = entry[i];
	if(e.next == i)
		head = -1;
	else {
		if(head == i)
			head = e.next;
		entry[e.prev].next = e.next;
		entry[e.next].prev = e.prev;
	}
	e.prev = e.next = -1;
}

template <class T, class K>
void LRUCache<T, K>::LinkHead(int i)
{
	Entry& e = entry[i];
	if(head < 0)
		e.prev = e.next = i;
	else {
		Entry& h = entry[head];
		e.next = head;
		e.prev = h.prev;
		entry[h.prev].next = i;
		h.prev = i;
	}
	head = i;
}

template <class T, class K>
void LRUCache<T, K>::Drop(int i)
{
	totalCost -= entry[i].cost;
	Unlink(i);
	count--;
	index.Unlink(i);
	freeSlots.Add(i);
}

template <class T, class K>
T& LRUCache<T, K>::Get(const Maker& m)
{
	Key k{m.Key(), m.Type()};
	int q = index.Find(k);
	if(q >= 0) {
		Unlink(q);
		LinkHead(q);
		Entry& e = entry[q];
		if(e.generation != generation) {
			e.generation = generation;
			foundCost += e.cost;
		}
		return *e.object;
	}
	// Made before the slot is taken: a maker may use the cache itself.
	One<T> object;
	object.Create();
	int cost = m.Make(*object);
	if(freeSlots.GetCount()) {
		q = freeSlots.Pop();
		index.Set(q, std::move(k));
	} else {
		q = index.GetCount();
		index.Add(std::move(k));
		entry.Add();
	}
	Entry& e = entry[q];
	e.object = std::move(object);
	e.cost = cost;
	e.generation = generation;
	totalCost += cost;
	madeCost += cost;
	count++;
	LinkHead(q);
	return *e.object;
}

template <class T, class K>
void LRUCache<T, K>::Shrink(int maxCost, int maxCount)
{
	while(head >= 0 && (count > maxCount || totalCost > maxCost)) {
		int lru = entry[head].prev;
		Drop(lru);
		// Released once the cache is consistent again: its destructor may call back.
		One<T> gone = std::move(entry[lru].object);
	}
}

template <class T, class K>
template <class P>
bool LRUCache<T, K>::RemoveOne(P pred)
{
	if(head < 0)
		return false;
	int i = head;
	do {
		if(pred(*entry[i].object)) {
			Drop(i);
			return true;
		}
		i = entry[i].next;
	} while(i != head);
	return false;
}

template <class T, class K>
template <class F>
void LRUCache<T, K>::AdjustCosts(F cost)
{
	totalCost = count = 0;
	if(head < 0)
		return;
	int i = head;
	do {
		Entry& e = entry[i];
		e.cost = cost(*e.object);
		totalCost += e.cost;
		count++;
		i = e.next;
	} while(i != head);
}

template <class T, class K>
void LRUCache<T, K>::Clear()
{
	Vector<Entry> gone = std::move(entry); // released after the reset, see Shrink
	entry.Clear();
	index.Clear();
	freeSlots.Clear();
	head = -1;
	totalCost = count = 0;
}

template <class T, class K>
void LRUCache<T, K>::ClearCounters()
{
	generation ^= 1;
	foundCost = madeCost = 0;
}

} // namespace Qel
