// Value: copy, release, type, Null test and name, the checked accessors' error, the slow
// conversions, error Values, and the records of the built-in inline kinds.
#include <Core/Core.h>

#include <math.h>

namespace Qel {

// Word 3 decides how the other bytes are read: as text, as an inline payload whose tag sits in
// byte 13, or as a pointer to a counted representation. Copy, assignment and release act on that
// split, touching a count or a String only when there is one. The checked accessors test for Null
// first, then read the kinds they know inline, and leave the rest to To<T>(), which throws for a
// mismatch.
static_assert(sizeof(Value) == 16);

// Runs on raw storage, and only for a heap representation or a String with byte 14 set; hence the
// placement new.
void Value::CopySlow(const Value& v) {
	if(v.w[3] == HEAP) {
		CopyWords(v);
		ptr->Retain();
	}
	else
		new(&str) String(v.str);
}

// Leaves the words stale, so a caller that lives on must overwrite them at once.
void Value::Free() {
	if(w[3] == HEAP)
		ptr->Release();
	else
		str.~String();
}

// The copy is taken first: v may live inside what this Value releases.
void Value::Assign(const Value& v) {
	if(this == &v)
		return;
	Value t(v);
	if(w[3] == HEAP || b[14])
		Free();
	CopyWords(t);
	// The words now belong to this Value; without the reset, t's destructor would release them a
	// second time.
	t.SetVoid();
}

Value& Value::operator=(Value&& v) {
	if(this != &v) {
		// Emptying v first matters when it lives inside what Free destroys: its destructor then
		// finds only a void.
		Value t(std::move(v));
		if(w[3] == HEAP || b[14])
			Free();
		CopyWords(t);
		t.SetVoid();
	}
	return *this;
}

Value::Value(const WString& s) { SetHeap(new RichValueRep<WString>(s), WSTRING_V); }

Value Value::FromWString(const WString& s) { return Value(s); }

int Value::GetType() const {
	if(IsString())
		return STRING_V;
	if(w[3] == HEAP)
		return (int)w[2];
	// Void carries tag 3, which as a type number would mean STRING_V.
	return b[13] == 3 ? (int)VOID_V : b[13];
}

bool Value::IsNull() const {
	if(IsString())
		return b[14] ? w[2] == 0 : b[15] == 0;
	if(w[3] == HEAP)
		return ptr->IsNull();
	if(w[3] == 0x300)
		return true;
	const ValueSmallOps *ops = ValueSmallOpsTable[b[13]];
	return ops ? ops->IsNull(b) : false;
}

String Value::GetTypeName() const {
	if(IsString())
		return "String";
	if(w[3] == HEAP)
		return typeid(*ptr).name();
	switch(b[13]) {
	case 1: return "int";
	case 2: return "double";
	case 3: return "void";
	case 4: return "Date";
	case 5: return "Time";
	case 10: return "int64";
	case 11: return "bool";
	}
	return FormatIntDecimal(b[13]);
}

void Value::ThrowTypeError(const char *target, int type) const {
	throw ValueTypeError("Invalid value conversion: " + GetTypeName() + " -> " + target, *this, type);
}

// A double truncated toward zero; NaN and values out of range give the smallest integer.
template <class I>
static I Truncate(double x) {
	// Written as a negated range test because NaN fails both comparisons. For int, 2147483647.9
	// passes and gives 2147483647, while 2147483648.0 gives the minimum.
	if(!(x > (double)std::numeric_limits<I>::min() - 1 && x < -(double)std::numeric_limits<I>::min()))
		return std::numeric_limits<I>::min();
	return (I)x;
}

int Value::GetInt() const {
	if(IsNull())
		return INT_NULL;
	switch(w[3]) {
	case 0x100: return *(const int *)b;
	// Narrows without a range check: 4294967301 becomes 5.
	case 0xA00: return (int)*(const int64 *)b;
	case 0xB00: return b[0];
	}
	return Truncate<int>(To<double>());
}

int64 Value::GetInt64() const {
	if(IsNull())
		return INT64_NULL;
	switch(w[3]) {
	case 0xA00: return *(const int64 *)b;
	case 0x100: return *(const int *)b;
	case 0xB00: return b[0];
	}
	return Truncate<int64>(To<double>());
}

double Value::GetDouble() const {
	if(IsNull())
		return DOUBLE_NULL;
	switch(w[3]) {
	case 0x200: return *(const double *)b;
	case 0x100: return *(const int *)b;
	case 0xB00: return b[0];
	}
	return (double)To<int64>();
}

bool Value::GetBool() const {
	if(IsNull())
		return false;
	switch(w[3]) {
	case 0xB00: return b[0];
	case 0x100: return *(const int *)b != 0;
	case 0x200: return *(const double *)b != 0;
	}
	return To<int64>() != 0;
}

String Value::GetString() const {
	if(IsNull())
		return String();
	// To<String>() hands out str for whatever is not on the heap, so an inline kind must be kept
	// away from it.
	if(IsString() || (w[3] == HEAP && w[2] == STRING_V))
		return To<String>();
	return To<WString>().ToString();
}

WString Value::GetWString() const {
	if(IsNull())
		return WString();
	if(IsString())
		return str.ToWString();
	if(w[3] == HEAP && dynamic_cast<const RawValueRep<WString> *>(ptr))
		return To<WString>();
	try {
		return GetString().ToWString();
	}
	catch(ValueTypeError& e) {
		e.src = *this;
		throw;
	}
}

Date Value::GetTimeDate() const {
	if(IsNull())
		return Date();
	if(w[3] == 0x400)
		return *(const Date *)b;
	return To<Time>();
}

Time Value::GetTime() const {
	if(IsNull())
		return Time();
	if(w[3] == 0x500)
		return *(const Time *)b;
	return Time(To<Date>());
}

String Value::GetRepString() const {
	// Reads the representation directly, since an error Value is Null and GetString() would return
	// an empty text.
	const RawValueRep<String> *r = w[3] == HEAP ? dynamic_cast<const RawValueRep<String> *>(ptr) : nullptr;
	return r ? r->Get() : String();
}

String Value::ToString() const {
	if(IsNull())
		return String();
	if(IsString())
		return str;
	if(w[3] == HEAP)
		return ptr->AsString();
	const ValueSmallOps *ops = ValueSmallOpsTable[b[13]];
	return ops && ops->AsString ? ops->AsString(b) : String();
}

Value ErrorValue(const String& text) { return Value(new ValueErrorCls(text), ERROR_V); }

Value ErrorValue(const char *text) { return ErrorValue(String(text ? text : "")); }

const Value& StdErrorValue() {
	static Value error = ErrorValue(String());
	return error;
}

void SetValueSmallOps(int tag, const ValueSmallOps *ops) {
	ASSERT(tag > 0 && tag < 255 && tag != 3);
	// Only the pointer is stored, so the record must outlive every use of its tag.
	ValueSmallOpsTable[tag] = ops;
}

} // namespace Qel
