// Vector<T>: the growable array whose elements move as bytes, the base of every other
// container. The slow paths that do not depend on T live in Vector.cpp.
#pragma once

#include <initializer_list>

namespace Qel {

// Ends the process with "Too many items in container!"; never returns, even while another
// panic is under way (a container must not go on with a wrapped length).
[[noreturn]] void PanicTooManyItems();

// Returns a block for n elements of size sz holding the first `used` elements of ptr
// (moved as bytes), and sets bytes to the block's usable size. A large block is first grown
// in place; otherwise the result is a new block and ptr is left for the caller to release.
// Panics when n elements cannot be addressed in 32 bits.
void *VectorRealloc(void *ptr, int used, int64 n, size_t sz, size_t& bytes);

// The whole elements of size sz in a block of the given usable size (a division by a
// constant, left to the caller's template).
template <size_t sz>
inline int VectorCapacity(size_t bytes)
{
	size_t n = bytes / sz;
	return n < (size_t)INT_MAX ? (int)n : INT_MAX;
}

// The next capacity of a full container: half as much again, at least one more.
inline int VectorNextAlloc(int alloc)
{
	if(alloc == INT_MAX)
		PanicTooManyItems();
	int n = alloc < 1431655764 ? alloc + alloc / 2 : INT_MAX;
	return n > alloc ? n : alloc + 1;
}

// Capacity for n elements when count are held in alloc: c + max(c, n - count), at least n.
inline int64 VectorDoubleAlloc(int alloc, int count, int64 n)
{
	int64 a = (int64)alloc + (alloc > n - count ? alloc : n - count);
	return a > INT_MAX ? (n > INT_MAX ? n : INT_MAX) : a;
}

template <class T>
class Vector : public Moveable<Vector<T>> {
public:
	Vector() = default;
	Vector(const Vector& v);
	Vector(Vector&& v) noexcept : items(v.items), count(v.count), alloc(v.alloc) { v.Zero(); }
	Vector(std::initializer_list<T> init);
	~Vector() { Free(); }

	Vector& operator=(const Vector& v);
	Vector& operator=(Vector&& v) noexcept;

	int  GetCount() const { return count; }
	int  GetAlloc() const { return alloc; }
	bool IsEmpty() const  { return count == 0; }

	T&       operator[](int i)       { ASSERT(i >= 0 && i < count); return items[i]; }
	const T& operator[](int i) const { ASSERT(i >= 0 && i < count); return items[i]; }
	T&       Top()                   { ASSERT(count > 0); return items[count - 1]; }
	const T& Top() const             { ASSERT(count > 0); return items[count - 1]; }

	T       *begin()       { return items; }
	T       *end()         { return items + count; }
	const T *begin() const { return items; }
	const T *end() const   { return items + count; }

	// Appending; an element of this vector may be passed.
	// The count is raised only once the element is constructed.
	T& Add()              { if(count < alloc) return Raise(new(items + count) T); return GrowAdd(); }
	T& Add(const T& x) {
		if constexpr(IsSmallValue) {
			T v = x;
			if(count < alloc)
				return Raise(new(items + count) T(v));
			return GrowAddValue(v);
		}
		if(count < alloc)
			return Raise(new(items + count) T(x));
		return GrowAdd(x);
	}
	T& Add(T&& x) {
		if constexpr(IsSmallValue)
			return Add((const T&)x);
		if(count < alloc)
			return Raise(new(items + count) T(std::move(x)));
		return GrowAdd(std::move(x));
	}

	// Inserting before item i; an element of this vector may be passed.
	T&   Insert(int i)             { return *new(OpenGap(i, 1, nullptr)) T; }
	T&   Insert(int i, const T& x);
	T&   Insert(int i, T&& x);
	void InsertN(int i, int n);    // n elements, default-initialised

	void Remove(int i, int n = 1);
	void RemoveIndexes(const int *sorted, int n); // ascending, distinct
	void RemoveIndexes(const Vector<int>& sorted) { RemoveIndexes(sorted.begin(), sorted.GetCount()); }

	// Count changes. New elements are default-initialised (plain types are left as they
	// are) unless a value is given. SetCount and At grow the capacity to
	// alloc + max(alloc, n - count); SetCountExact to exactly n.
	void SetCount(int n);
	void SetCount(int n, const T& init) { SetCountFill(n, init); }
	void SetCountFill(int n, const T& init);
	void SetCountExact(int n);
	T&   At(int i)          { if(i >= 0 && i < count) return items[i]; return AtSlow(i); }
	void Trim(int n);
	void Drop(int n = 1)    { ASSERT(n >= 0 && n <= count); Trim(count - n); }
	T    Pop()              { T x = std::move(Top()); Drop(); return x; }

	void Clear()            { Free(); Zero(); }
	void Shrink();
	void Reserve(int n)     { if(n > alloc) ReallocTo(n); }

private:
	// The count and the capacity are 32-bit longs rather than ints: a store into the items of
	// a Vector<int> then cannot change them by the aliasing rules, so a loop of appends keeps
	// them in registers instead of reloading them after every element.
	T   *items = nullptr;
	long count = 0;
	long alloc = 0;

	void Zero() { items = nullptr; count = alloc = 0; }
	T&   Raise(T *p) { count++; return *p; }
	void Free();
	static void Destroy(T *b, T *e);
	T   *ReallocTo(int64 n); // returns the old block when it was replaced, else null
	T   *OpenGap(int i, int n, const T **x);
	T&   AtSlow(int i);
	void Extend(int n);      // default-initialises items count..n-1; the block holds n

	template <class... A> T& GrowAdd(A&&... args);

	// Plain values of a few bytes pass the slow path by value, in registers: a reference
	// would keep each appended value in memory on the fast path too.
	static constexpr bool IsSmallValue = std::is_trivially_copyable_v<T> && sizeof(T) <= 8;
	T& GrowAddValue(T x);
};

template <class T>
#ifdef __GNUC__
__attribute__((noinline))
#endif
T& Vector<T>::GrowAddValue(T x)
{
	MemRelease(ReallocTo(VectorNextAlloc(alloc)));
	T *p = new(items + count) T(x);
	count++;
	return *p;
}

template <class T>
void Vector<T>::Destroy(T *b, T *e)
{
	if constexpr(!std::is_trivially_destructible_v<T>)
		while(b < e)
			(b++)->~T();
}

template <class T>
void Vector<T>::Free()
{
	static_assert(IsMoveable<T>, "Vector elements must be movable as bytes");
	if(items) {
		Destroy(items, items + count);
		MemRelease(items);
	}
}

template <class T>
T *Vector<T>::ReallocTo(int64 n)
{
	static_assert(IsMoveable<T>, "Vector elements must be movable as bytes");
	T *old = items;
	size_t bytes;
	items = (T *)VectorRealloc(items, count, n, sizeof(T), bytes);
	alloc = VectorCapacity<sizeof(T)>(bytes);
	return items == old ? nullptr : old;
}

// Where an element that lived at x in the block old (count items) lives now that the
// items moved as bytes to block now, with the items from index at shifted by `shift`.
template <class T>
inline const T *VectorRelocated(const T *x, const T *old, int count, const T *now, int at, int shift)
{
	uintptr_t p = (uintptr_t)x, b = (uintptr_t)old;
	if(!old || p < b || p >= b + count * sizeof(T))
		return x;
	int i = int((p - b) / sizeof(T));
	return now + (i < at ? i : i + shift);
}

// Releases the block replaced by a growth once the new element is in place, also when its
// construction throws.
struct VectorOldBlock {
	void *ptr;
	~VectorOldBlock() { MemRelease(ptr); }
};

template <class T>
template <class... A>
#ifdef __GNUC__
__attribute__((noinline))
#endif
T& Vector<T>::GrowAdd(A&&... args)
{
	T *was = items;
	VectorOldBlock old{ReallocTo(VectorNextAlloc(alloc))};
	T *p;
	if constexpr(sizeof...(A) == 1) {
		// An argument that was an element of this vector now lives in the new block; read
		// it there (a move from the old bytes would leave two owners).
		auto *x = VectorRelocated(&args..., was, count, items, count, 0);
		p = new(items + count) T(std::forward<A>(*const_cast<std::remove_reference_t<A> *>(x))...);
	}
	else
		p = new(items + count) T;
	count++;
	return *p;
}

template <class T>
Vector<T>::Vector(const Vector& v)
{
	if(v.count) {
		size_t bytes;
		items = (T *)VectorRealloc(nullptr, 0, v.count, sizeof(T), bytes);
		alloc = VectorCapacity<sizeof(T)>(bytes);
		for(const T& x : v)
			new(items + count++) T(x);
	}
}

template <class T>
Vector<T>::Vector(std::initializer_list<T> init)
{
	if(init.size()) {
		size_t bytes;
		items = (T *)VectorRealloc(nullptr, 0, (int64)init.size(), sizeof(T), bytes);
		alloc = VectorCapacity<sizeof(T)>(bytes);
		for(const T& x : init)
			new(items + count++) T(x);
	}
}

template <class T>
Vector<T>& Vector<T>::operator=(const Vector& v)
{
	if(this != &v) {
		Vector copy(v);
		*this = std::move(copy);
	}
	return *this;
}

template <class T>
Vector<T>& Vector<T>::operator=(Vector&& v) noexcept
{
	if(this != &v) {
		Free();
		items = v.items;
		count = v.count;
		alloc = v.alloc;
		v.Zero();
	}
	return *this;
}

// Makes room for n unconstructed items before i and returns the first; *x, when given, is
// moved along if it pointed into the vector. A full block is replaced by one of capacity
// alloc + max(n, alloc / 2) that receives the items around the gap.
template <class T>
T *Vector<T>::OpenGap(int i, int n, const T **x)
{
	ASSERT(i >= 0 && i <= count && n >= 0);
	if(n == 0)
		return items + i;
	if(n > INT_MAX - count)
		PanicTooManyItems();
	if(count + n > alloc) {
		int64 want = (int64)alloc + (n > alloc / 2 ? n : alloc / 2);
		if(want > INT_MAX)
			want = INT_MAX;
		size_t bytes;
		T *b = (T *)VectorRealloc(nullptr, 0, want, sizeof(T), bytes);
		if(items) {
			memcpy((void *)b, (const void *)items, i * sizeof(T));
			memcpy((void *)(b + i + n), (const void *)(items + i), (count - i) * sizeof(T));
		}
		if(x)
			*x = VectorRelocated(*x, items, count, b, i, n);
		MemRelease(items);
		items = b;
		alloc = VectorCapacity<sizeof(T)>(bytes);
	}
	else {
		memmove((void *)(items + i + n), (const void *)(items + i), (count - i) * sizeof(T));
		if(x)
			*x = VectorRelocated(*x, items, count, items, i, n);
	}
	count += n;
	return items + i;
}

template <class T>
T& Vector<T>::Insert(int i, const T& x)
{
	const T *px = &x;
	T *p = OpenGap(i, 1, &px);
	return *new(p) T(*px);
}

template <class T>
T& Vector<T>::Insert(int i, T&& x)
{
	const T *px = &x;
	T *p = OpenGap(i, 1, &px);
	return *new(p) T(std::move(*const_cast<T *>(px)));
}

template <class T>
void Vector<T>::InsertN(int i, int n)
{
	T *p = OpenGap(i, n, nullptr);
	for(T *e = p + n; p < e; p++)
		new(p) T;
}

template <class T>
void Vector<T>::Remove(int i, int n)
{
	ASSERT(i >= 0 && n >= 0 && n <= count - i);
	Destroy(items + i, items + i + n);
	memmove((void *)(items + i), (const void *)(items + i + n), (count - i - n) * sizeof(T));
	count -= n;
}

template <class T>
void Vector<T>::RemoveIndexes(const int *sorted, int n)
{
	if(n <= 0)
		return;
	int t = sorted[0];
	ASSERT(t >= 0 && t < count);
	for(int k = 0, i = t; i < count; i++)
		if(k < n && sorted[k] == i) {
			ASSERT(k == 0 || sorted[k - 1] < i);
			items[i].~T();
			k++;
		}
		else
			memcpy((void *)(items + t++), (const void *)(items + i), sizeof(T));
	count = t;
}

template <class T>
void Vector<T>::Extend(int n)
{
	while(count < n) {
		new(items + count) T;
		count++;
	}
}

template <class T>
void Vector<T>::SetCount(int n)
{
	ASSERT(n >= 0);
	if(n <= count) {
		Trim(n);
		return;
	}
	if(n > alloc)
		MemRelease(ReallocTo(VectorDoubleAlloc(alloc, count, n)));
	Extend(n);
}

template <class T>
void Vector<T>::SetCountExact(int n)
{
	ASSERT(n >= 0);
	if(n <= count) {
		Trim(n);
		return;
	}
	if(n > alloc)
		MemRelease(ReallocTo(n));
	Extend(n);
}

template <class T>
void Vector<T>::SetCountFill(int n, const T& init)
{
	ASSERT(n >= 0);
	if(n <= count) {
		Trim(n);
		return;
	}
	VectorOldBlock old{nullptr};
	const T *x = &init;
	if(n > alloc) {
		T *was = items;
		// One-byte elements (flags) are grown by doubling; others get exactly n.
		old.ptr = ReallocTo(sizeof(T) == 1 ? VectorDoubleAlloc(alloc, count, n) : n);
		x = VectorRelocated(x, was, count, items, count, 0);
	}
	while(count < n) {
		new(items + count) T(*x);
		count++;
	}
}

template <class T>
T& Vector<T>::AtSlow(int i)
{
	ASSERT(i >= 0);
	if(i == INT_MAX)
		PanicTooManyItems();
	if(i >= alloc)
		MemRelease(ReallocTo(VectorDoubleAlloc(alloc, count, (int64)i + 1)));
	Extend(i + 1);
	return items[i];
}

template <class T>
void Vector<T>::Trim(int n)
{
	ASSERT(n >= 0 && n <= count);
	Destroy(items + n, items + count);
	count = n;
}

template <class T>
void Vector<T>::Shrink()
{
	if(count == alloc)
		return;
	if(count == 0) {
		Clear();
		return;
	}
	size_t bytes;
	T *b = (T *)VectorRealloc(nullptr, 0, count, sizeof(T), bytes);
	memcpy((void *)b, (const void *)items, count * sizeof(T));
	MemRelease(items);
	items = b;
	alloc = VectorCapacity<sizeof(T)>(bytes);
}

} // namespace Qel
