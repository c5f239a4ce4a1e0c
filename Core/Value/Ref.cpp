// The operations objects of the typed references.
#include <Core/Core.h>

namespace Qel {

namespace {

// What differs between the types: the Null test, the Null, the Value and the conversion of
// a Value that is not already of the type's inline kind.
template <class T> struct RefTraits;

template <> struct RefTraits<String> {
	static bool    IsNull(const String& s)       { return s.IsEmpty(); }
	static String  Null()                        { return String(); }
	static Value   ToValue(const String& s)      { return s; }
	static String  From(const Value& v)          { return v.IsString() ? v.To<String>() : v.GetString(); }
};

template <> struct RefTraits<WString> {
	static bool    IsNull(const WString& s)      { return s.IsEmpty(); }
	static WString Null()                        { return WString(); }
	static Value   ToValue(const WString& s)     { return Value::FromWString(s); }
	static WString From(const Value& v)          { return v.GetWString(); }
};

// The Null and the getter are template arguments, so int and int64 share one body. double has its
// own struct below, as floating-point template arguments are not allowed before C++20.
template <class T, T null, T (Value::*get)() const>
struct NumberTraits {
	// Qualified, since the member IsNull hides the free functions of that name.
	static bool    IsNull(T x)                   { return Qel::IsNull(x); }
	static T       Null()                        { return null; }
	static Value   ToValue(T x)                  { return x; }
	// A Value that already holds T is read directly; one of another kind goes through the getter
	// given as a member pointer.
	static T       From(const Value& v)          { return v.Is<T>() ? v.To<T>() : (v.*get)(); }
};

template <> struct RefTraits<int> : NumberTraits<int, INT_NULL, &Value::GetInt> {};
template <> struct RefTraits<int64> : NumberTraits<int64, INT64_NULL, &Value::GetInt64> {};

template <> struct RefTraits<double> {
	static bool    IsNull(double x)              { return Qel::IsNull(x); }
	static double  Null()                        { return DOUBLE_NULL; }
	static Value   ToValue(double x)             { return x; }
	static double  From(const Value& v)          { return v.Is<double>() ? v.To<double>() : v.GetDouble(); }
};

// A bool has no spare value for Null: IsNull is always false and SetNull stores false, so a
// cleared variable reads back as an ordinary false.
template <> struct RefTraits<bool> {
	static bool    IsNull(bool)                  { return false; }
	static bool    Null()                        { return false; }
	static Value   ToValue(bool b)               { return b; }
	// Comparing the payload byte with 0 gives a proper bool whatever non-zero value the byte
	// holds.
	static bool    From(const Value& v)          { return v.Is<bool>() ? *(const byte *)v.GetPayload() != 0 : v.GetBool(); }
};

template <> struct RefTraits<Date> {
	static bool    IsNull(const Date& d)         { return d.IsNull(); }
	static Date    Null()                        { return Date(); }
	static Value   ToValue(const Date& d)        { return d; }
	static Date    From(const Value& v)          { return v.Is<Date>() ? v.To<Date>() : v.GetTimeDate(); }
};

template <> struct RefTraits<Time> {
	static bool    IsNull(const Time& t)         { return t.IsNull(); }
	static Time    Null()                        { return Time(); }
	static Value   ToValue(const Time& t)        { return t; }
	static Time    From(const Value& v)          { return v.Is<Time>() ? v.To<Time>() : v.DateToTime(); }
};

} // namespace

// Casts the untyped pointer back to T without a check. This holds because the constructors of Ref
// below pair each variable with the manager of its own type.
template <class T>
class StdRef : public RefManager {
public:
	int   GetType() override               { return ValueTypeOf<T>::number; }
	Value GetValue(const void *x) override { return RefTraits<T>::ToValue(*(const T *)x); }
	bool  IsNull(const void *x) override   { return RefTraits<T>::IsNull(*(const T *)x); }
	void  SetValue(void *x, const Value& v) override {
		T r = RefTraits<T>::From(v); // converted first: a throw leaves the variable alone
		*(T *)x = std::move(r);
	}
	void  SetNull(void *x) override        { *(T *)x = RefTraits<T>::Null(); }

	// One manager per T, made on the first call and kept to the end of the program. It has no
	// state of its own, so all references to a T can share it.
	static RefManager *Get() {
		static StdRef<T> manager;
		return &manager;
	}
};

Ref::Ref(String& s)  : m(StdRef<String>::Get()), ptr(&s) {}
Ref::Ref(WString& s) : m(StdRef<WString>::Get()), ptr(&s) {}
Ref::Ref(int& i)     : m(StdRef<int>::Get()), ptr(&i) {}
Ref::Ref(int64& i)   : m(StdRef<int64>::Get()), ptr(&i) {}
Ref::Ref(double& d)  : m(StdRef<double>::Get()), ptr(&d) {}
Ref::Ref(bool& b)    : m(StdRef<bool>::Get()), ptr(&b) {}
Ref::Ref(Date& d)    : m(StdRef<Date>::Get()), ptr(&d) {}
Ref::Ref(Time& t)    : m(StdRef<Time>::Get()), ptr(&t) {}

// Nothing is converted here: ValueRef assigns the Value as it is, so the variable may change its
// kind with each SetValue. m is set in the body because the manager is declared there.
Ref::Ref(Value& v) : ptr(&v) {
	static ValueRef manager;
	m = &manager;
}

} // namespace Qel
