// Tracking pointers: PteHandle follows an object derived from Pte<T> and reads null once
// that object is destroyed; pteback binds a method through one.
#pragma once

namespace Qel {

class PteBase;

// Shared by a tracked object and all the handles that follow it; an 8-byte pool block.
struct PteLink {
	PteBase             *object; // null once the object is destroyed
	std::atomic<int32_t> count;  // handles holding the link

	// Drops one handle's reference; the last one frees the link.
	static void Release(PteLink *link);
};

class PteBase {
public:
	// The object's link with one more reference, made on first use.
	PteLink *GetLink();
	bool     IsTracked() const { return link; }

protected:
	PteBase() = default;
	// A copy is another object: it starts untracked, and assignment keeps each side's link.
	PteBase(const PteBase&) {}
	PteBase& operator=(const PteBase&) { return *this; }
	~PteBase() {
		if(__atomic_load_n(&link, __ATOMIC_RELAXED))
			DetachLink();
	}

private:
	PteLink *link = nullptr;

	void DetachLink();
	friend struct PteLink;
};

template <class T>
class Pte : public PteBase {};

// A tracking pointer to a T derived from Pte. Reading it takes no lock; it is safe on the
// thread that destroys the object, not against a destruction on another thread. Nothing
// points back at a handle, so containers may move it as bytes.
template <class T>
class PteHandle : public Moveable<PteHandle<T>> {
public:
	PteHandle() = default;
	explicit PteHandle(T *obj)           { Set(obj); }
	PteHandle(const PteHandle& h)        { Set(h.Get()); }
	PteHandle(PteHandle&& h) noexcept    : link(h.link) { h.link = nullptr; }
	~PteHandle()                         { Release(); }

	PteHandle& operator=(const PteHandle& h) {
		if(this != &h)
			Assign(h.Get());
		return *this;
	}
	PteHandle& operator=(PteHandle&& h) noexcept {
		if(this != &h) {
			Release();
			link = h.link;
			h.link = nullptr;
		}
		return *this;
	}
	PteHandle& operator=(T *obj) { Assign(obj); return *this; }

	// For a handle that holds nothing yet.
	void Set(T *obj) {
		ASSERT(!link);
		link = obj ? Base(obj)->GetLink() : nullptr;
	}
	void Assign(T *obj) {
		Release();
		Set(obj);
	}
	void Release() {
		PteLink::Release(link);
		link = nullptr;
	}

	T *Get() const {
		PteBase *obj = link ? link->object : nullptr;
		return obj ? static_cast<T *>(obj) : nullptr;
	}
	operator T *() const   { return Get(); }
	T *operator->() const  { return Get(); }

	PteLink *GetPteLink() const { return link; }

private:
	PteLink *link = nullptr;

	static PteBase *Base(T *obj) { return const_cast<PteBase *>(static_cast<const PteBase *>(obj)); }
};

// Like callback and callback1, with the object held through a PteHandle: once the object
// is destroyed the call does nothing (and answers the value-initialised result).
template <class O, class M>
	requires std::is_member_function_pointer_v<M>
auto pteback(O *obj, M method) {
	return BinderOf__<M, 0>::Method(PteHandle<O>(obj), method);
}

template <class O, class M, class T1>
	requires std::is_member_function_pointer_v<M>
auto pteback1(O *obj, M method, T1&& a) {
	return BinderOf__<M, 1>::Method(PteHandle<O>(obj), method, std::forward<T1>(a));
}

} // namespace Qel
