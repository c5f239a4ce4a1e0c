// The simple owning containers over the heap: OwnerArray (owned heap elements with stable
// addresses), RingVector (a double-ended queue in one ring buffer), RawBuffer (a fixed
// block of plain elements) and One (the single owner of one heap object).
#pragma once

namespace Qel {

// An array of individually allocated elements (new and delete) that it owns; null
// elements are allowed. Element addresses stay put when the array grows.
template <class T>
class OwnerArray : public Moveable<OwnerArray<T>> {
public:
	OwnerArray() = default;
	OwnerArray(const OwnerArray& a);
	OwnerArray(OwnerArray&& a) noexcept = default;
	~OwnerArray() { Free(); }

	OwnerArray& operator=(const OwnerArray& a) { if(this != &a) { OwnerArray c(a); *this = std::move(c); } return *this; }
	OwnerArray& operator=(OwnerArray&& a) noexcept;

	int  GetCount() const { return items.GetCount(); }
	bool IsEmpty() const  { return items.IsEmpty(); }
	bool IsNull(int i) const { return items[i] == nullptr; }

	T&       operator[](int i)       { return *items[i]; }
	const T& operator[](int i) const { return *items[i]; }
	T&       Top()                   { return *items.Top(); }
	const T& Top() const             { return *items.Top(); }

	T& Add()                  { return Add(new T); }
	T& Add(const T& x)        { return Add(new T(x)); }
	T& Add(T&& x)             { return Add(new T(std::move(x))); }
	T& Add(T *owned)          { items.Add(owned); return *owned; }
	template <class U = T, class... A>
	U& Create(A&&... args)    { U *p = new U(std::forward<A>(args)...); Add(p); return *p; }

	T& Insert(int i)           { return Insert(i, new T); }
	T& Insert(int i, T *owned) { items.Insert(i, owned); return *owned; }

	void Remove(int i, int n = 1);
	void Trim(int n)       { Remove(n, GetCount() - n); }
	// Trims, or grows with new default elements (the capacity as Vector::SetCount grows it).
	void SetCount(int n);
	void Shrink()          { items.Shrink(); }
	void Drop(int n = 1)   { Trim(GetCount() - n); }
	T   *Detach(int i)     { T *p = items[i]; items.Remove(i); return p; } // the caller owns it
	void Clear()           { Free(); items.Clear(); }

	struct Iterator {
		T **p;
		T&        operator*() const { return **p; }
		T        *operator->() const { return *p; }
		Iterator& operator++()      { ++p; return *this; }
		bool      operator!=(const Iterator& b) const { return p != b.p; }
		bool      operator==(const Iterator& b) const { return p == b.p; }
	};
	struct ConstIterator {
		T *const *p;
		const T&       operator*() const { return **p; }
		const T       *operator->() const { return *p; }
		ConstIterator& operator++()      { ++p; return *this; }
		bool           operator!=(const ConstIterator& b) const { return p != b.p; }
		bool           operator==(const ConstIterator& b) const { return p == b.p; }
	};
	Iterator      begin()       { return {items.begin()}; }
	Iterator      end()         { return {items.end()}; }
	ConstIterator begin() const { return {items.begin()}; }
	ConstIterator end() const   { return {items.end()}; }

private:
	Vector<T *> items;

	void Free() { for(T *p : items) delete p; }
};

template <class T>
OwnerArray<T>::OwnerArray(const OwnerArray& a)
{
	items.Reserve(a.GetCount());
	for(T *p : a.items)
		items.Add(p ? new T(*p) : nullptr);
}

template <class T>
OwnerArray<T>& OwnerArray<T>::operator=(OwnerArray&& a) noexcept
{
	if(this != &a) {
		Free();
		items = std::move(a.items);
	}
	return *this;
}

template <class T>
void OwnerArray<T>::SetCount(int n)
{
	int count = GetCount();
	if(n <= count) {
		Trim(n);
		return;
	}
	items.SetCount(n);
	for(int i = count; i < n; i++)
		items[i] = new T;
}

template <class T>
void OwnerArray<T>::Remove(int i, int n)
{
	ASSERT(i >= 0 && n >= 0 && n <= GetCount() - i);
	for(int k = i; k < i + n; k++)
		delete items[k];
	items.Remove(i, n);
}

// A double-ended queue in one ring buffer: element i (0 = the head) is at
// items[start + i], wrapped at alloc. A full ring doubles (at least 4) in ring order.
template <class T>
class RingVector : public Moveable<RingVector<T>> {
public:
	RingVector() = default;
	RingVector(const RingVector&) = delete;
	RingVector(RingVector&& v) noexcept { Take(v); }
	~RingVector() { Free(); }

	RingVector& operator=(const RingVector&) = delete;
	RingVector& operator=(RingVector&& v) noexcept { if(this != &v) { Free(); Take(v); } return *this; }

	int  GetCount() const { return count; }
	bool IsEmpty() const  { return count == 0; }

	T&       operator[](int i)       { ASSERT(i >= 0 && i < count); return items[Slot(i)]; }
	const T& operator[](int i) const { ASSERT(i >= 0 && i < count); return items[Slot(i)]; }
	T&       Head()                  { ASSERT(count > 0); return items[start]; }
	const T& Head() const            { ASSERT(count > 0); return items[start]; }

	// An element of this ring may be passed.
	T& AddTail(const T& x) { return count < alloc ? Raise(new(items + Slot(count)) T(x)) : GrowAdd(x); }
	T& AddTail(T&& x)      { return count < alloc ? Raise(new(items + Slot(count)) T(std::move(x))) : GrowAdd(std::move(x)); }
	void DropHead();
	void Clear()           { Free(); items = nullptr; start = count = alloc = 0; }

private:
	T  *items = nullptr;
	int start = 0;
	int count = 0;
	int alloc = 0;

	int  Slot(int i) const { int s = start + i; return s >= alloc ? s - alloc : s; }
	T&   Raise(T *p)       { count++; return *p; }
	void Take(RingVector& v);
	void Free();
	template <class X> T& GrowAdd(X&& x);
};

template <class T>
void RingVector<T>::Take(RingVector& v)
{
	items = v.items;
	start = v.start;
	count = v.count;
	alloc = v.alloc;
	v.items = nullptr;
	v.start = v.count = v.alloc = 0;
}

template <class T>
void RingVector<T>::Free()
{
	static_assert(IsMoveable<T>, "RingVector elements must be movable as bytes");
	if constexpr(!std::is_trivially_destructible_v<T>)
		for(int i = 0; i < count; i++)
			items[Slot(i)].~T();
	MemRelease(items);
}

template <class T>
void RingVector<T>::DropHead()
{
	ASSERT(count > 0);
	items[start].~T();
	if(++start >= alloc)
		start = 0;
	count--;
}

template <class T>
template <class X>
T& RingVector<T>::GrowAdd(X&& x)
{
	if(count > INT_MAX / 2)
		PanicTooManyItems();
	int n = count < 2 ? 4 : 2 * count;
	if((uint64)n * sizeof(T) > SIZE_MAX)
		PanicTooManyItems();
	T *b = (T *)MemAllocate((size_t)n * sizeof(T));
	int head = alloc - start < count ? alloc - start : count;
	memcpy((void *)b, (const void *)(items + start), head * sizeof(T));
	memcpy((void *)(b + head), (const void *)items, (count - head) * sizeof(T));
	// An element of the old ring now lives in the new block at its ring index.
	auto *px = &x;
	uintptr_t p = (uintptr_t)px, o = (uintptr_t)items;
	if(items && p >= o && p < o + alloc * sizeof(T)) {
		int s = int((p - o) / sizeof(T));
		px = b + (s >= start ? s - start : s + alloc - start);
	}
	VectorOldBlock old{items};
	items = b;
	alloc = n;
	start = 0;
	T *e = new(items + count) T(std::forward<X>(*px));
	count++;
	return *e;
}

// A fixed block of n plain elements from the heap; the elements are not constructed.
template <class T>
class RawBuffer : public Moveable<RawBuffer<T>> {
	static_assert(std::is_trivially_destructible_v<T>, "RawBuffer holds plain elements");

public:
	RawBuffer() = default;
	explicit RawBuffer(int n) { Alloc(n); }
	RawBuffer(const RawBuffer&) = delete;
	RawBuffer(RawBuffer&& b) noexcept : ptr(b.ptr) { b.ptr = nullptr; }
	~RawBuffer() { MemRelease(ptr); }

	RawBuffer& operator=(const RawBuffer&) = delete;
	RawBuffer& operator=(RawBuffer&& b) noexcept { if(this != &b) { MemRelease(ptr); ptr = b.ptr; b.ptr = nullptr; } return *this; }

	void Alloc(int n);
	bool TryAlloc(int n); // for counts from outside: false, and empty, when the block cannot be had
	void Clear() { MemRelease(ptr); ptr = nullptr; }

	T       *Get()             { return ptr; }
	const T *Get() const       { return ptr; }
	operator T *()             { return ptr; }
	operator const T *() const { return ptr; }

private:
	T *ptr = nullptr;
};

template <class T>
void RawBuffer<T>::Alloc(int n)
{
	ASSERT(n >= 0);
	if((uint64)n * sizeof(T) > SIZE_MAX)
		PanicTooManyItems();
	Clear();
	ptr = (T *)MemAllocate((size_t)n * sizeof(T));
}

template <class T>
bool RawBuffer<T>::TryAlloc(int n)
{
	ASSERT(n >= 0);
	Clear();
	if((uint64)n * sizeof(T) <= SIZE_MAX)
		ptr = (T *)MemTryAllocate((size_t)n * sizeof(T));
	return ptr;
}

// The single owner of one heap object (allocated with new).
template <class T>
class One : public Moveable<One<T>> {
public:
	One() = default;
	explicit One(T *owned) : ptr(owned) {}
	One(const One&) = delete;
	One(One&& o) noexcept : ptr(o.ptr) { o.ptr = nullptr; }
	~One() { delete ptr; }

	One& operator=(const One&) = delete;
	One& operator=(One&& o) noexcept { if(this != &o) Attach(o.Detach()); return *this; }

	template <class U = T, class... A>
	U& Create(A&&... args) { U *p = new U(std::forward<A>(args)...); Attach(p); return *p; }
	void Attach(T *owned)  { T *old = ptr; ptr = owned; if(old != owned) delete old; }
	T   *Detach()          { T *p = ptr; ptr = nullptr; return p; }
	void Clear()           { Attach(nullptr); }
	bool IsEmpty() const   { return ptr == nullptr; }

	T       *operator->()       { ASSERT(ptr); return ptr; }
	const T *operator->() const { ASSERT(ptr); return ptr; }
	T&       operator*()        { ASSERT(ptr); return *ptr; }
	const T& operator*() const  { ASSERT(ptr); return *ptr; }

private:
	T *ptr = nullptr;
};

} // namespace Qel
