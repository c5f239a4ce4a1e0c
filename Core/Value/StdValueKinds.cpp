// The standard kinds: the records of the inline kinds (Null, binary payload, hash, equality,
// text, order and the rules across kinds), the texts on the heap, the error kind and Complex.
#include <Core/Core.h>

namespace Qel {

namespace {

const dword K = 0xACF34CE7;

template <class T> const T& Payload(const void *p) { return *(const T *)p; }
const Value& Of(const void *p) { return *(const Value *)p; }

void NoXmlize(void *, XmlMapper&)   {}
void NoJsonize(void *, JsonMapper&) {}

// The XML and JSON forms of the inline kinds are their elementary mappings.
template <class T> void XmlizeAs(void *p, XmlMapper& m)   { Xmlize(m, *(T *)p); }
template <class T> void JsonizeAs(void *p, JsonMapper& m) { Jsonize(m, *(T *)p); }

template <class T>
int Sign(T a, T b) { return a < b ? -1 : b < a ? 1 : 0; } // a NaN compares 0

template <class T>
bool Equal(const void *p, const void *q) { return Payload<T>(p) == Payload<T>(q); }

template <class T>
int Order(const void *p, const void *q) { return Sign(Payload<T>(p), Payload<T>(q)); }

template <int size>
void Raw(void *p, Stream& s) { s.SerializeRaw(p, size); }

dword Hash64(int64 v) { return (dword)v * K ^ (dword)(v >> 32); }

bool IsNumber(int type) { return type == INT_V || type == DOUBLE_V || type == INT64_V || type == BOOL_V; }

// The String form.

const ValueSmallOps stringOps = {
	[](const void *p) { return Of(p).IsNull(); },
	[](void *p, Stream& s) { s.SerializeString(*(String *)p); },
	NoXmlize, NoJsonize,
	[](const void *p) { return Of(p).To<String>().GetHashValue(); },
	[](const void *p, const void *q) { return Of(p).To<String>() == Of(q).To<String>(); },
	[](const void *, const Value&) { return false; },
	[](const void *p) { return Of(p).To<String>(); },
	[](const void *p, const void *q) { return String0::Compare(Of(p).To<String>(), Of(q).To<String>()); },
	[](const void *p, const Value& v) { return IsTextValue(v) ? TextPolyCompare(Of(p).GetWString(), v) : 0; },
};

// The numbers. An int hashes like the int64 of the same value, an integral double too,
// and a bool like the int 0 or 1, so the kinds that are equal across kinds hash equal.

const ValueSmallOps intOps = {
	[](const void *p) { return IsNull(Payload<int>(p)); },
	Raw<4>, XmlizeAs<int>, JsonizeAs<int>,
	[](const void *p) { return Hash64(Payload<int>(p)); },
	Equal<int>,
	[](const void *p, const Value& v) {
		int x = Payload<int>(p);
		switch(v.GetType()) {
		case DOUBLE_V: return (double)x == v.GetDouble();
		case INT64_V: return (int64)x == v.GetInt64();
		}
		return false;
	},
	[](const void *p) { return IntToString(Payload<int>(p)); },
	Order<int>,
	[](const void *p, const Value& v) {
		int x = Payload<int>(p);
		switch(v.GetType()) {
		case INT_V:
		case DOUBLE_V:
		case BOOL_V: return Sign((double)x, v.GetDouble());
		case INT64_V: return Sign((int64)x, v.GetInt64());
		}
		return 0;
	},
};

const ValueSmallOps doubleOps = {
	[](const void *p) { return IsNull(Payload<double>(p)); },
	Raw<8>, XmlizeAs<double>, JsonizeAs<double>,
	[](const void *p) { return HashDouble(Payload<double>(p)); },
	Equal<double>,
	[](const void *, const Value&) { return false; },
	[](const void *p) { return DoubleToString(Payload<double>(p)); },
	Order<double>,
	[](const void *p, const Value& v) { return IsNumber(v.GetType()) ? Sign(Payload<double>(p), v.GetDouble()) : 0; },
};

const ValueSmallOps int64Ops = {
	[](const void *p) { return IsNull(Payload<int64>(p)); },
	Raw<8>, XmlizeAs<int64>, JsonizeAs<int64>,
	[](const void *p) { return Hash64(Payload<int64>(p)); },
	Equal<int64>,
	[](const void *p, const Value& v) { return v.GetType() == DOUBLE_V && (double)Payload<int64>(p) == v.GetDouble(); },
	[](const void *p) { return FormatInt64(Payload<int64>(p)); },
	Order<int64>,
	[](const void *p, const Value& v) {
		int64 x = Payload<int64>(p);
		switch(v.GetType()) {
		case INT_V:
		case INT64_V:
		case BOOL_V: return Sign(x, v.GetInt64());
		case DOUBLE_V: return Sign((double)x, v.GetDouble());
		}
		return 0;
	},
};

const ValueSmallOps boolOps = {
	[](const void *) { return false; },
	[](void *p, Stream& s) {
		// Any byte but 0 loads as true: the payload stays 0 or 1.
		byte &b = *(byte *)p;
		s.SerializeRaw(&b, 1);
		b = b != 0;
	},
	XmlizeAs<bool>, JsonizeAs<bool>,
	[](const void *p) { return (dword)Payload<byte>(p) * K; },
	Equal<byte>,
	[](const void *p, const Value& v) {
		int x = Payload<byte>(p);
		switch(v.GetType()) {
		case DOUBLE_V: return (x ? 1.0 : 0.0) == v.GetDouble();
		case INT_V:
		case INT64_V: return v.GetInt64() == x;
		}
		return false;
	},
	[](const void *p) { return String(Payload<byte>(p) ? "true" : "false"); },
	Order<byte>,
	[](const void *p, const Value& v) {
		int x = Payload<byte>(p);
		switch(v.GetType()) {
		case INT_V:
		case DOUBLE_V: return Sign(x ? 1.0 : 0.0, v.GetDouble());
		case INT64_V: return Sign((int64)x, v.GetInt64());
		}
		return 0;
	},
};

// void is Null, and Null is decided before an order is asked.
const ValueSmallOps voidOps = {
	[](const void *) { return true; },
	[](void *, Stream&) {},
	NoXmlize, NoJsonize,
	[](const void *) { return (dword)0; },
	[](const void *, const void *) { return true; },
	[](const void *, const Value&) { return false; },
	[](const void *) { return String(); },
	nullptr, nullptr,
};

// Date and Time: a Date equals the Time of that day at 00:00:00; a Time compares as 0 with
// the Date of its day, whatever its time of day.

const ValueSmallOps dateOps = {
	[](const void *p) { return Payload<Date>(p).IsNull(); },
	Raw<4>, XmlizeAs<Date>, JsonizeAs<Date>,
	[](const void *p) {
		const Date& d = Payload<Date>(p);
		return (((dword)d.month + (dword)(word)d.year * 8) * 32 + d.day) << 14;
	},
	Equal<Date>,
	[](const void *p, const Value& v) { return v.GetType() == TIME_V && TimeEquals(Time(Payload<Date>(p)), v.GetTime()); },
	[](const void *p) { return DateToText(Payload<Date>(p)); },
	Order<Date>,
	[](const void *p, const Value& v) {
		if(v.GetType() != TIME_V)
			return 0;
		return TimeEquals(Time(Payload<Date>(p)), v.GetTime()) ? 0 : 1;
	},
};

const ValueSmallOps timeOps = {
	[](const void *p) { return Payload<Time>(p).IsNull(); },
	Raw<7>, XmlizeAs<Time>, JsonizeAs<Time>,
	[](const void *p) {
		const Time& t = Payload<Time>(p);
		return (((((dword)t.month + (dword)t.year * 8) * 32 + t.day) * 16 + t.hour) * 32 + t.minute) * 32 + t.second;
	},
	Equal<Time>,
	[](const void *, const Value&) { return false; },
	[](const void *p) { return TimeToText(Payload<Time>(p), true); },
	Order<Time>,
	[](const void *p, const Value& v) {
		if(v.GetType() != DATE_V)
			return 0;
		return (const Date&)Payload<Time>(p) == v.GetTimeDate() ? 0 : 1;
	},
};

} // namespace

const ValueSmallOps *ValueSmallOpsTable[256] = {
	&stringOps, &intOps, &doubleOps, &voidOps, &dateOps, &timeOps, nullptr, nullptr,
	nullptr, nullptr, &int64Ops, &boolOps,
};

// An integral double hashes like the int64 of its value.
dword HashDouble(double v) {
	if(v >= -9223372036854775808.0 && v < 9223372036854775808.0 && (double)(int64)v == v)
		return Hash64((int64)v);
	dword word[2];
	memcpy(word, &v, 8);
	return CombineHash(word[0], word[1]);
}

bool IsTextValue(const Value& v) {
	int t = v.GetType();
	return t == STRING_V || t == WSTRING_V;
}

int TextPolyCompare(const WString& text, const Value& v) {
	if(!IsTextValue(v))
		return 0;
	return text == v.GetWString() ? 0 : 1;
}

bool ValueRepIsPolyEqual(const WString& s, const Value& v) {
	return v.GetType() == STRING_V && s == v.GetWString();
}

int ValueErrorCls::PolyCompare(const Value& b) const { return IsTextValue(b) ? TextPolyCompare(v.ToWString(), b) : 0; }

int ValueRepCompare(const WString& a, const WString& b) { return a.Compare(b); }

// Complex.

Complex::operator Value() const { return Value(new RichValueRep<Complex>(*this), COMPLEX_V); }

dword ValueRepHash(const Complex& c) {
	dword r[2], i[2];
	memcpy(r, &c.re, 8);
	memcpy(i, &c.im, 8);
	return CombineHash(i[0], i[1]) ^ CombineHash(r[0], r[1]) * K;
}

String ValueRepAsString(const Complex& c) {
	return "(" + DoubleToString(c.re) + "," + DoubleToString(c.im) + ")";
}

bool ValueRepIsPolyEqual(const Complex& c, const Value& v) {
	return IsNumber(v.GetType()) && c.im == 0 && c.re == v.GetDouble();
}

void ValueRepSerialize(Complex& c, Stream& s) {
	s.SerializeRaw(&c.re, 8);
	s.SerializeRaw(&c.im, 8);
}

} // namespace Qel
