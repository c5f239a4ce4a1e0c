// Value: a 16-byte dynamic value laid out like a String. A string is its String; the small
// kinds (int, double, int64, bool, Date, Time, void and kinds added at start-up) sit inline
// with a tag in byte 13; every other type lives in a shared, counted heap representation.
#pragma once

#include <typeinfo>

namespace Qel {

class XmlMapper;
class JsonMapper;
class Value;
class ValueArray;
class ValueMap;

// The operations of one inline kind; p points at the Value (its payload starts there).
struct ValueSmallOps {
	bool   (*IsNull)(const void *p);
	void   (*Serialize)(void *p, Stream& s);
	void   (*Xmlize)(void *p, XmlMapper& xio);
	void   (*Jsonize)(void *p, JsonMapper& jio);
	dword  (*GetHashValue)(const void *p);
	bool   (*IsEqual)(const void *p, const void *q);
	bool   (*IsPolyEqual)(const void *p, const Value& v);
	String (*AsString)(const void *p);
	int    (*Compare)(const void *p, const void *q);
	int    (*PolyCompare)(const void *p, const Value& v);
};

// The records of the inline kinds by tag; the owners of kinds added later (Color 39, Size 70,
// Point 73) store theirs from their start-up initialisers.
extern const ValueSmallOps *ValueSmallOpsTable[256];
void SetValueSmallOps(int tag, const ValueSmallOps *ops);

// Type numbers of the kinds the core knows.
enum {
	VOID_V = 0, INT_V = 1, DOUBLE_V = 2, STRING_V = 3, DATE_V = 4, TIME_V = 5, ERROR_V = 6,
	VALUE_V = 7, // any type, for the formatter registry and typed references
	WSTRING_V = 8, VALUEARRAY_V = 9, INT64_V = 10, BOOL_V = 11, VALUEMAP_V = 12,
	COMPLEX_V = 20, COLOR_V = 39,
};

// The hash of two words, shared by the kinds that hash several parts.
inline dword CombineHash(dword w0, dword w1) { return (w0 ^ 0xE92A576E) * 31 ^ w1; }

// The type number of T, and its tag when T is an inline kind (0: held on the heap).
template <class T> struct ValueTypeOf;
template <> struct ValueTypeOf<int>     { enum { number = INT_V, tag = 1 }; };
template <> struct ValueTypeOf<double>  { enum { number = DOUBLE_V, tag = 2 }; };
template <> struct ValueTypeOf<String>  { enum { number = STRING_V, tag = 0 }; };
template <> struct ValueTypeOf<Date>    { enum { number = DATE_V, tag = 4 }; };
template <> struct ValueTypeOf<Time>    { enum { number = TIME_V, tag = 5 }; };
template <> struct ValueTypeOf<WString> { enum { number = WSTRING_V, tag = 0 }; };
template <> struct ValueTypeOf<int64>   { enum { number = INT64_V, tag = 10 }; };
template <> struct ValueTypeOf<bool>    { enum { number = BOOL_V, tag = 11 }; };

template <class T> class RawValueRep;

// A base of its own: the String inside shares the address of an EmptyClass, so a second one
// would add padding.
struct ValueBase {};

class Value : public Moveable<Value, ValueBase> {
public:
	// The heap representation: a counted object whose virtual operations mirror the records.
	class Void {
	public:
		Void() { __atomic_store_n(&refcount, 1, __ATOMIC_RELAXED); }

		virtual bool   IsNull() const                   { return true; }
		virtual void   Serialize(Stream&)               {}
		virtual void   Xmlize(XmlMapper&)               {}
		virtual void   Jsonize(JsonMapper&)             {}
		virtual dword  GetHashValue() const             { return 0; }
		virtual bool   IsEqual(const Void *) const      { return false; }
		virtual bool   IsPolyEqual(const Value&) const  { return false; }
		virtual String AsString() const                 { return String(); }
		virtual int    Compare(const Void *) const      { return 0; }
		virtual int    PolyCompare(const Value&) const  { return 0; }
		virtual ~Void() {}

		void Retain()                                   { __atomic_add_fetch(&refcount, 1, __ATOMIC_RELAXED); }
		// The sole holder needs no atomic decrement: nobody else can raise the count.
		void Release() {
			if(__atomic_load_n(&refcount, __ATOMIC_ACQUIRE) == 1 ||
			   __atomic_sub_fetch(&refcount, 1, __ATOMIC_ACQ_REL) == 0)
				delete this;
		}
		int  GetRefCount() const                        { return __atomic_load_n(&refcount, __ATOMIC_RELAXED); }

	private:
		int refcount;
	};

	Value()                                 { SetVoid(); }
	Value(const Value& v) {
		if(v.w[3] == HEAP || v.b[14])
			CopySlow(v);
		else
			CopyWords(v);
	}
	Value(Value&& v)                        { CopyWords(v); v.SetVoid(); }
	~Value()                                { if(w[3] == HEAP || b[14]) Free(); }

	Value& operator=(const Value& v)        { Assign(v); return *this; }
	Value& operator=(Value&& v);

	Value(const String& s)                  { new(&str) String(s); }
	Value(String&& s)                       { new(&str) String(std::move(s)); }
	Value(const char *s)                    { new(&str) String(s); }
	Value(const WString& s);
	Value(int x)                            { SetInline(&x, 4, 1); }
	Value(double x)                         { SetInline(&x, 8, 2); }
	Value(int64 x)                          { SetInline(&x, 8, 10); }
	Value(bool x)                           { byte v = x; SetInline(&v, 1, 11); }
	Value(const Date& d)                    { SetInline(&d, 4, 4); }
	Value(const Time& t)                    { SetInline(&t, 7, 5); }
	Value(const ValueArray& a);
	Value(const ValueMap& m);
	// A heap representation made by new; the Value takes over its count of 1.
	Value(Void *rep, int type)              { SetHeap(rep, type); }

	// An inline kind of another subsystem (Color, Size, Point): size bytes of payload.
	static Value Inline(int tag, const void *payload, int size) {
		Value v;
		v.SetInline(payload, size, tag);
		return v;
	}
	static Value FromWString(const WString& s);
	static Value FromValueArray(const ValueArray& a) { return Value(a); }
	static Value FromValueMap(const ValueMap& m)     { return Value(m); }

	void   Assign(const Value& v);

	int    GetType() const;
	bool   IsNull() const;
	String GetTypeName() const;
	bool   IsString() const                 { return (w[3] & 0xFFFF0000) || !(w[3] & 0xFFFF); }
	bool   IsHeap() const                   { return w[3] == HEAP; }
	bool   IsVoid() const                   { return w[3] == 0x300; }
	bool   IsError() const                  { return w[3] == HEAP && w[2] == ERROR_V; }
	int    GetTag() const                   { return IsString() ? 0 : b[13]; } // 255: heap
	const void *GetPayload() const          { return this; }
	const Void *GetVoidPtr() const          { return IsHeap() ? ptr : nullptr; }

	// The payload when the Value holds T, else ValueTypeError.
	template <class T> const T& To() const;
	template <class T> bool     Is() const;

	// Conversions; the Null of any kind gives the target's Null.
	int     GetInt() const;
	int64   GetInt64() const;
	double  GetDouble() const;
	bool    GetBool() const;
	String  GetString() const;
	WString GetWString() const;
	Date    GetTimeDate() const;            // a Date, or the date of a Time
	Time    GetTime() const;                // a Time, or a Date at 00:00:00
	Time    DateToTime() const              { return GetTime(); }
	String  GetRepString() const;           // the text of an error Value

	String  ToString() const;               // the text of any value; Null gives ""

	// Across kinds: any two Nulls are equal, the number kinds compare by value, Date with
	// Time; kinds that do not know each other are unequal and order as 0.
	dword  GetHashValue() const;            // 0 for any Null
	bool   IsEqual(const Value& v) const {
		if(IsString() && v.IsString())
			return (b[14] | v.b[14]) ? str == v.str : q[0] == v.q[0] && q[1] == v.q[1];
		return IsEqualSlow(v);
	}
	bool   IsPolyEqual(const Value& v) const;
	int    Compare(const Value& v) const;
	int    PolyCompare(const Value& v) const;
	bool   operator==(const Value& v) const { return IsEqual(v); }
	bool   operator!=(const Value& v) const { return !IsEqual(v); }

	// The binary form: the type number plus one, packed, then the kind's payload.
	void   Serialize(Stream& s);
	// The XML and JSON forms: the registered type name and the kind's own form.
	void   Xmlize(XmlMapper& m);
	void   Jsonize(JsonMapper& m);

	// A Value holding a ValueArray or a ValueMap used as the container itself. Reading
	// answers the shared error Value (or 0, or an empty vector) for anything else and for
	// an index outside the container.
	int    GetCount() const;
	const Value& GetItem(int i) const;
	const Value& operator[](int i) const    { return GetItem(i); }
	const Vector<Value>& GetItems() const;
	const Value& MapGet(const Value& key) const;
	const Value& MapGetText(const char *key) const;
	// Writing turns a Null Value into the container and makes the representation private;
	// a Value of another kind throws ValueTypeError.
	Value& At(int i);
	void   Add(const Value& v);
	Value& GetAdd(const Value& key);
	Value& GetAdd(const String& key)        { return GetAdd(Value(key)); }
	Value& GetAdd(const char *key)          { return GetAdd(Value(String(key ? key : ""))); }

private:
	enum { HEAP = 0xFF00 };

	union {
		String str;
		Void  *ptr;
		byte   b[16];
		dword  w[4];
		uint64 q[2];
	};

	void SetVoid()                          { w[0] = 0x80000000; w[3] = 0x300; }
	void SetInline(const void *p, int size, int tag) {
		memcpy(b, p, size);
		w[3] = (dword)tag << 8;
	}
	void SetHeap(Void *rep, int type) {
		ptr = rep;
		w[1] = 0;
		w[2] = (dword)type;
		w[3] = HEAP;
	}
	void CopyWords(const Value& v)          { q[0] = v.q[0]; q[1] = v.q[1]; }
	void CopySlow(const Value& v);
	void Free();
	bool IsEqualSlow(const Value& v) const;
	const ValueSmallOps *GetOps() const     { return ValueSmallOpsTable[IsString() ? 0 : b[13]]; }
	template <class D> D *PrivateData(int type, const char *target);
	void Load(Stream& s);

	[[noreturn]] void ThrowTypeError(const char *target, int type) const;
};

inline dword GetHashValue(const Value& v) { return v.GetHashValue(); }
dword HashDouble(double v); // the hash of a double Value

// The error kind: a text, and always Null.
Value ErrorValue(const String& text);
Value ErrorValue(const char *text);
// One shared error Value with an empty text: what container access gives for no element.
const Value& StdErrorValue();

// The binary form wrapped in the stream envelope, as lower-case hexadecimal text, and back;
// a failed load returns false and leaves v as it was.
String StoreValueAsString(const Value& v);
bool   LoadValueFromString(Value& v, const String& text);

// Deep equality that ignores the order of map entries.
bool IsSame(const Value& a, const Value& b);

// A failed conversion: the message, the Value that was asked and the type number wanted.
class ValueTypeError : public Exc {
public:
	Value src;
	int   target;

	ValueTypeError(const String& message, const Value& src, int target)
	: Exc(message), src(src), target(target) {}
};

// A representation holding one T; it is never Null and has no other operations of its own.
template <class T>
class RawValueRep : public Value::Void {
public:
	RawValueRep() {}
	RawValueRep(const T& v) : v(v) {}

	bool     IsNull() const override       { return false; }
	const T& Get() const                   { return v; }
	T&       Get()                         { return v; }

protected:
	T v;
};

// The operations of the kinds held in a RichValueRep, overloaded per type (found by argument
// lookup, so the owner of a type declares them beside it): Null test, hash, text and order.
// Serialisation defaults to T::Serialize; binding to XML and JSON, the rules across kinds and
// the order default to nothing.
template <class T> void   ValueRepSerialize(T& x, Stream& s)               { x.Serialize(s); }
template <class T> void   ValueRepXmlize(T&, XmlMapper&)                   {}
template <class T> void   ValueRepJsonize(T&, JsonMapper&)                 {}
template <class T> bool   ValueRepIsPolyEqual(const T&, const Value&)      { return false; }
template <class T> int    ValueRepPolyCompare(const T&, const Value&)      { return 0; }
template <class T> int    ValueRepCompare(const T&, const T&)              { return 0; }

// A representation whose operations all come from T's own (the ValueRep* functions).
template <class T>
class RichValueRep : public RawValueRep<T> {
public:
	RichValueRep() {}
	RichValueRep(const T& v) : RawValueRep<T>(v) {}

	bool   IsNull() const override                    { return ValueRepIsNull(this->v); }
	void   Serialize(Stream& s) override              { ValueRepSerialize(this->v, s); }
	void   Xmlize(XmlMapper& xio) override            { ValueRepXmlize(this->v, xio); }
	void   Jsonize(JsonMapper& jio) override          { ValueRepJsonize(this->v, jio); }
	dword  GetHashValue() const override              { return ValueRepHash(this->v); }
	bool   IsEqual(const Value::Void *p) const override {
		return this->v == ((const RawValueRep<T> *)p)->Get();
	}
	bool   IsPolyEqual(const Value& b) const override { return ValueRepIsPolyEqual(this->v, b); }
	String AsString() const override                  { return ValueRepAsString(this->v); }
	int    Compare(const Value::Void *p) const override {
		return ValueRepCompare(this->v, ((const RawValueRep<T> *)p)->Get());
	}
	int    PolyCompare(const Value& b) const override { return ValueRepPolyCompare(this->v, b); }
};

// The texts: a String or WString Value and the other text kind compare as 0 when equal and
// 1 whenever they differ.
int  TextPolyCompare(const WString& text, const Value& v);
bool IsTextValue(const Value& v);

inline bool   ValueRepIsNull(const String& s)                  { return s.IsEmpty(); }
inline dword  ValueRepHash(const String& s)                    { return s.GetHashValue(); }
inline String ValueRepAsString(const String& s)                { return s; }
inline int    ValueRepCompare(const String& a, const String& b) { return String0::Compare(a, b); }
inline void   ValueRepSerialize(String& s, Stream& st)         { st.SerializeString(s); }
inline bool   ValueRepIsNull(const WString& s)                 { return s.IsEmpty(); }
inline dword  ValueRepHash(const WString& s)                   { return s.ToString().GetHashValue(); }
inline String ValueRepAsString(const WString& s)               { return s.ToString(); }
int           ValueRepCompare(const WString& a, const WString& b);
inline void   ValueRepSerialize(WString& s, Stream& st)        { st.SerializeWString(s); }
void          ValueRepXmlize(WString& s, XmlMapper& m);
void          ValueRepJsonize(WString& s, JsonMapper& m);
bool          ValueRepIsPolyEqual(const WString& s, const Value& v);
inline int    ValueRepPolyCompare(const WString& s, const Value& v) { return TextPolyCompare(s, v); }

// The representation of an error Value.
class ValueErrorCls : public RichValueRep<String> {
public:
	ValueErrorCls(const String& text) : RichValueRep<String>(text) {}

	bool   IsNull() const override        { return true; }
	void   Serialize(Stream&) override    {} // a stored error loads as void
	bool   IsPolyEqual(const Value&) const override { return false; }
	String AsString() const override      { return "<error: '" + v + "'>"; }
	int    PolyCompare(const Value& b) const override;
	virtual int GetErrorType() const      { return ERROR_V; }
};

template <class T>
bool Value::Is() const {
	if constexpr(std::is_same_v<T, String>)
		return IsString() || (IsHeap() && dynamic_cast<const RawValueRep<String> *>(ptr));
	else if constexpr(ValueTypeOf<T>::tag != 0)
		return w[3] == (dword)ValueTypeOf<T>::tag << 8;
	else
		return IsHeap() && dynamic_cast<const RawValueRep<T> *>(ptr);
}

template <class T>
const T& Value::To() const {
	if constexpr(std::is_same_v<T, String>) {
		if(!IsHeap())
			return str;
	}
	else if constexpr(ValueTypeOf<T>::tag != 0) {
		if(w[3] == (dword)ValueTypeOf<T>::tag << 8)
			return *(const T *)b;
		ThrowTypeError(typeid(T).name(), ValueTypeOf<T>::number);
	}
	if(IsHeap())
		if(const RawValueRep<T> *r = dynamic_cast<const RawValueRep<T> *>(ptr))
			return r->Get();
	ThrowTypeError(typeid(T).name(), ValueTypeOf<T>::number);
}

} // namespace Qel
