// Function: the copyable callable with a shared, reference-counted target, and the
// binders callback and callback1..3 that make one from a method or a plain function.
#pragma once

#include <atomic>

namespace Qel {

template <class Signature> class Function;

template <class R, class... A>
class Function<R(A...)> : public Moveable<Function<R(A...)>> {
public:
	// The shared target: the table pointer and the count make its 8-byte header.
	struct WrapperBase {
		std::atomic<int32_t> count{1};

		virtual R Execute(A... args) = 0;
		virtual ~WrapperBase() {}
	};

	template <class F>
	struct Wrapper : WrapperBase {
		F fn;

		template <class G>
		explicit Wrapper(G&& g) : fn(std::forward<G>(g)) {}
		R Execute(A... args) override {
			if constexpr(std::is_void_v<R>)
				fn(std::forward<A>(args)...);
			else
				return fn(std::forward<A>(args)...);
		}
	};

	// first << second: first runs before second and its result is dropped.
	template <class F>
	struct Wrapper2 : WrapperBase {
		Function first;
		F        second;

		template <class G>
		Wrapper2(const Function& f, G&& g) : first(f), second(std::forward<G>(g)) {}
		R Execute(A... args) override {
			// The arguments go to first as lvalues: second must still see them intact.
			if(first.ptr)
				first.ptr->Execute(args...);
			if constexpr(std::is_void_v<R>)
				second(std::forward<A>(args)...);
			else
				return second(std::forward<A>(args)...);
		}
		// Members die in reverse order: second is released before first.
	};

	Function() = default;
	Function(std::nullptr_t) {}
	Function(const Function& src) : ptr(src.ptr) { Retain(); }
	Function(Function&& src) noexcept : ptr(src.ptr) { src.ptr = nullptr; }

	template <class F>
		requires(!std::is_same_v<std::remove_cvref_t<F>, Function> &&
		         std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
	Function(F&& fn) : ptr(new Wrapper<std::decay_t<F>>(std::forward<F>(fn))) {}

	~Function() { ReleaseTarget(); }

	Function& operator=(const Function& src) {
		WrapperBase *p = src.ptr;
		if(p)
			p->count.fetch_add(1, std::memory_order_relaxed);
		ReleaseTarget();
		ptr = p;
		return *this;
	}
	Function& operator=(Function&& src) noexcept {
		if(this != &src) {
			ReleaseTarget();
			ptr = src.ptr;
			src.ptr = nullptr;
		}
		return *this;
	}

	R operator()(A... args) const {
		if(ptr)
			return ptr->Execute(std::forward<A>(args)...);
		if constexpr(!std::is_void_v<R>)
			return R();
	}

	bool IsEmpty() const             { return !ptr; }
	explicit operator bool() const   { return ptr != nullptr; }
	void Clear()                     { ReleaseTarget(); }

	// Drops this Function's reference; the last one destroys the target.
	void ReleaseTarget() {
		if(ptr && ptr->count.fetch_sub(1, std::memory_order_acq_rel) == 1)
			delete ptr;
		ptr = nullptr;
	}

	// Chains g after what this Function holds now.
	Function& operator<<(const Function& g) { return Chain(g); }
	template <class F>
		requires(!std::is_same_v<std::remove_cvref_t<F>, Function> &&
		         std::is_invocable_r_v<R, std::decay_t<F>&, A...>)
	Function& operator<<(F&& g) { return Chain(std::forward<F>(g)); }

	// Calls whatever this Function holds at the time of the call; this object must
	// outlive the proxy.
	Function Proxy() const {
		const Function *self = this;
		return Function([self](A... args) -> R { return (*self)(std::forward<A>(args)...); });
	}

private:
	WrapperBase *ptr = nullptr;

	void Retain() {
		if(ptr)
			ptr->count.fetch_add(1, std::memory_order_relaxed);
	}

	template <class G>
	Function& Chain(G&& g) {
		using F = std::decay_t<G>;
		if(!ptr) {
			*this = Function(std::forward<G>(g));
			return *this;
		}
		WrapperBase *w = new Wrapper2<F>(*this, std::forward<G>(g));
		ReleaseTarget();
		ptr = w;
		return *this;
	}
};

// The value the binders return.
template <class... A>
using CallbackN = Function<void(A...)>;

// Type lists for the binders: the parameters of a method split into those the call
// supplies and the trailing ones bound at creation.
template <class... T> struct TypeList__ {};

template <size_t I, class T0, class... T>
struct NthType__ { using type = typename NthType__<I - 1, T...>::type; };
template <class T0, class... T>
struct NthType__<0, T0, T...> { using type = T0; };

template <size_t Off, class Seq, class... P> struct PickTypes__;
template <size_t Off, size_t... I, class... P>
struct PickTypes__<Off, std::index_sequence<I...>, P...> {
	using type = TypeList__<typename NthType__<Off + I, P...>::type...>;
};

template <size_t K, class... P>
struct SplitLast__ {
	static_assert(sizeof...(P) >= K, "more bound arguments than the function takes");
	using Head = typename PickTypes__<0, std::make_index_sequence<sizeof...(P) - K>, P...>::type;
	using Tail = typename PickTypes__<sizeof...(P) - K, std::make_index_sequence<K>, P...>::type;
};

template <class M> struct Signature__;
template <class R, class... P>
struct Signature__<R (*)(P...)> { using Result = R; template <size_t K> using Split = SplitLast__<K, P...>; };
template <class R, class... P>
struct Signature__<R (*)(P...) noexcept> : Signature__<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature__<R (C::*)(P...)> : Signature__<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature__<R (C::*)(P...) const> : Signature__<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature__<R (C::*)(P...) noexcept> : Signature__<R (*)(P...)> {};
template <class C, class R, class... P>
struct Signature__<R (C::*)(P...) const noexcept> : Signature__<R (*)(P...)> {};

template <class R, class Call, class Bound> struct Binder__;
template <class R, class... A, class... B>
struct Binder__<R, TypeList__<A...>, TypeList__<B...>> {
	using Fn = Function<R(A...)>;

	// The bound arguments are stored decayed (a const String& parameter keeps a String)
	// and appended after the call's own arguments. The object is a plain pointer, or a
	// holder whose Get() reads null once the object is gone: then nothing is called.
	template <class H, class M>
	static Fn Method(H holder, M method, std::decay_t<B>... bound) {
		return Fn([holder = std::move(holder), method,
		           ... bound = std::move(bound)](A... args) mutable -> R {
			if constexpr(std::is_pointer_v<H>)
				return (holder->*method)(std::forward<A>(args)..., bound...);
			else {
				if(auto *obj = holder.Get())
					return (obj->*method)(std::forward<A>(args)..., bound...);
				if constexpr(!std::is_void_v<R>)
					return R();
			}
		});
	}
	template <class P>
	static Fn Plain(P fn, std::decay_t<B>... bound) {
		return Fn([fn, ... bound = std::move(bound)](A... args) mutable -> R {
			return fn(std::forward<A>(args)..., bound...);
		});
	}
};

template <class M, size_t K>
using BinderOf__ = Binder__<typename Signature__<M>::Result,
                            typename Signature__<M>::template Split<K>::Head,
                            typename Signature__<M>::template Split<K>::Tail>;

template <class O, class M>
	requires std::is_member_function_pointer_v<M>
auto callback(O *obj, M method) { return BinderOf__<M, 0>::Method(obj, method); }

template <class P>
	requires std::is_function_v<std::remove_pointer_t<P>>
auto callback(P fn) { return BinderOf__<P, 0>::Plain(fn); }

template <class O, class M, class T1>
	requires std::is_member_function_pointer_v<M>
auto callback1(O *obj, M method, T1&& a) {
	return BinderOf__<M, 1>::Method(obj, method, std::forward<T1>(a));
}
template <class P, class T1>
	requires std::is_function_v<std::remove_pointer_t<P>>
auto callback1(P fn, T1&& a) { return BinderOf__<P, 1>::Plain(fn, std::forward<T1>(a)); }

template <class O, class M, class T1, class T2>
	requires std::is_member_function_pointer_v<M>
auto callback2(O *obj, M method, T1&& a, T2&& b) {
	return BinderOf__<M, 2>::Method(obj, method, std::forward<T1>(a), std::forward<T2>(b));
}
template <class P, class T1, class T2>
	requires std::is_function_v<std::remove_pointer_t<P>>
auto callback2(P fn, T1&& a, T2&& b) {
	return BinderOf__<P, 2>::Plain(fn, std::forward<T1>(a), std::forward<T2>(b));
}

template <class O, class M, class T1, class T2, class T3>
	requires std::is_member_function_pointer_v<M>
auto callback3(O *obj, M method, T1&& a, T2&& b, T3&& c) {
	return BinderOf__<M, 3>::Method(obj, method, std::forward<T1>(a), std::forward<T2>(b),
	                                std::forward<T3>(c));
}
template <class P, class T1, class T2, class T3>
	requires std::is_function_v<std::remove_pointer_t<P>>
auto callback3(P fn, T1&& a, T2&& b, T3&& c) {
	return BinderOf__<P, 3>::Plain(fn, std::forward<T1>(a), std::forward<T2>(b),
	                               std::forward<T3>(c));
}

static_assert(sizeof(Function<void()>) == sizeof(void *));
static_assert(IsMoveable<Function<void()>>);

} // namespace Qel
