// The jsonize mapping: the mapper's object and the elementary types' forms with their range
// and text rules.
#include <Core/Core.h>

#include <math.h>

namespace Qel {

// Binds C++ variables to Values in the direction the mapper was built for: storing leaves a Value
// in it, loading checks the kind and range of the source and throws JsonizeError on a mismatch.
// The first member stored by key creates the map, and from then on GetResult returns that object
// instead of the single value. Double, int, byte and short load through LoadDouble; int64 has its
// own path, which keeps digits a double would lose. Dates and times are texts with fields at fixed
// positions.
void JsonMapper::Set(const char *key, const Value& v) {
	if(map.IsEmpty())
		map.Create();
	map->AddNamed(key, v);
}

// An object whose mapping stored no member gives the untouched target, not an empty map.
Value JsonMapper::GetResult() const { return map.IsEmpty() ? target : Value(*map); }

namespace {

bool IsNumberKind(int type) { return type == INT_V || type == DOUBLE_V || type == INT64_V || type == BOOL_V; }
bool IsTextKind(int type)   { return type == STRING_V || type == WSTRING_V; }

// The double rule: Null gives the double Null, numbers their value, texts their scan.
double LoadDouble(const Value& v, const char *error) {
	if(v.IsNull())
		return DOUBLE_NULL;
	int type = v.GetType();
	if(IsNumberKind(type))
		return v.GetDouble();
	if(IsTextKind(type)) {
		double d = ScanDouble(v.GetString(), nullptr, true);
		// A text that scans to Null ends in the same error as a value of the wrong kind.
		if(!IsNull(d))
			return d;
	}
	throw JsonizeError(error);
}

// An integral double within [min, max].
int LoadInteger(const Value& v, double min, double max, const char *error) {
	double d = LoadDouble(v, error);
	// Null arrives as the double Null, far below the minimums passed in, so it is refused like any
	// value out of range. For a byte 255.0 loads, while 255.5 and 256 throw.
	if(d == trunc(d) && d >= min && d <= max)
		return (int)d;
	throw JsonizeError(error);
}

// The date and time text rules: fields by ScanInt, kept in their low bits.
int Field(const String& s, int from, int count = INT_MAX) { return ScanInt(s.Mid(from, count)); }

Date DateFromText(const String& s, const char *error) {
	if(s.GetLength() < 7)
		throw JsonizeError(error);
	Date d;
	d.year = (short)Field(s, 0, 4);
	d.month = (byte)Field(s, 4, 2);
	// The day takes all the text from position 6, so seven characters are enough: "2024037" is 7
	// March 2024.
	d.day = (byte)Field(s, 6);
	if(!d.IsValid())
		throw JsonizeError(error);
	return d;
}

Time TimeFromText(const String& s, const char *error) {
	if(s.GetLength() < 16)
		throw JsonizeError(error);
	Time t;
	t.year = (short)Field(s, 0, 4);
	t.month = (byte)Field(s, 4, 2);
	t.day = (byte)Field(s, 6, 2);
	// The characters at 8, 11 and 14 are separators, skipped without a check. Seconds run from 15
	// to the end, so "20240307T12:34:5" with its 16 characters is the shortest form.
	t.hour = (byte)Field(s, 9, 2);
	t.minute = (byte)Field(s, 12, 2);
	t.second = (byte)Field(s, 15);
	if(!t.IsValid())
		throw JsonizeError(error);
	return t;
}

} // namespace

void JsonizeDouble(JsonMapper& m, double& v) {
	if(m.IsStoring())
		m.Set(v);
	else
		v = LoadDouble(m.Get(), "number expected");
}

void JsonizeInt(JsonMapper& m, int& v) {
	if(m.IsStoring()) {
		// Cast directly, the int Null would become an ordinary number.
		m.Set(IsNull(v) ? DOUBLE_NULL : (double)v);
		return;
	}
	const char *error = "number is not integer";
	double d = LoadDouble(m.Get(), error);
	// Catches the double Null, which would otherwise fail the range test below and throw.
	if(d < -1e307)
		v = INT_NULL;
	else if(d == trunc(d) && d >= -2147483648.0 && d <= 2147483647.0)
		v = (int)d;
	else
		throw JsonizeError(error);
}

void JsonizeByte(JsonMapper& m, byte& v) {
	if(m.IsStoring())
		m.Set((double)v);
	else
		v = (byte)LoadInteger(m.Get(), 0, 255, "integer 0-255 expected");
}

void JsonizeInt16(JsonMapper& m, short& v) {
	if(m.IsStoring())
		m.Set((double)v);
	else
		v = (short)LoadInteger(m.Get(), -32768, 32767, "16-bit integer expected");
}

void JsonizeBool(JsonMapper& m, bool& v) {
	if(m.IsStoring()) {
		m.Set(v);
		return;
	}
	const Value& s = m.Get();
	// Unlike the other elementary loads, Null is mostly no way out here: it throws, as texts do,
	// while number kinds are converted.
	if(s.IsNull() || !IsNumberKind(s.GetType()))
		throw JsonizeError("boolean expected");
	v = s.GetBool();
}

void JsonizeInt64(JsonMapper& m, int64& v) {
	// Up to 2^53 a double holds each integer exactly. Beyond that the value is stored as decimal
	// text, so 9007199254740993 keeps its last digit and comes back through ScanInt64.
	const int64 limit = (int64)1 << 53;
	if(m.IsStoring()) {
		if(IsNull(v))
			m.Set(INT_NULL);
		else if(v >= -limit && v < limit)
			m.Set(v);
		else
			m.Set(FormatInt64(v));
		return;
	}
	const char *error = "invalid int64 value";
	const Value& s = m.Get();
	if(s.IsNull()) {
		v = INT64_NULL;
		return;
	}
	int type = s.GetType();
	if(type == INT_V || type == INT64_V)
		v = s.GetInt64();
	else if(type == DOUBLE_V || type == BOOL_V) {
		double d = s.GetDouble();
		// The negated test also refuses NaN. The upper bound is exclusive because 2^63 itself does
		// not fit an int64.
		if(!(d >= -9223372036854775808.0 && d < 9223372036854775808.0))
			throw JsonizeError(error);
		// A fraction is cut off, not refused as in JsonizeInt: 2.9 loads as 2.
		v = (int64)d;
	}
	else if(IsTextKind(type)) {
		int64 x = ScanInt64(s.GetString());
		if(IsNull(x))
			throw JsonizeError(error);
		v = x;
	}
	else
		throw JsonizeError(error);
}

void JsonizeString(JsonMapper& m, String& v) {
	if(m.IsStoring()) {
		m.Set(v);
		return;
	}
	const Value& s = m.Get();
	// Null loads as the empty text, so the two cannot be told apart afterwards.
	if(s.IsNull())
		v.Clear();
	else if(s.GetType() == STRING_V)
		v = s.To<String>();
	else if(s.GetType() == WSTRING_V)
		v = Utf16ToUtf8(s.To<WString>());
	else
		throw JsonizeError("string expected");
}

void JsonizeWString(JsonMapper& m, WString& v) {
	if(m.IsStoring()) {
		m.Set(v);
		return;
	}
	const Value& s = m.Get();
	if(s.IsNull())
		v.Clear();
	else if(s.GetType() == STRING_V)
		v = Utf8ToWString(s.To<String>());
	else if(s.GetType() == WSTRING_V)
		v = s.To<WString>();
	else
		throw JsonizeError("string expected");
}

void JsonizeDate(JsonMapper& m, Date& v) {
	const char *error = "string expected for Date value";
	if(m.IsStoring()) {
		if(v.IsNull())
			m.Set(INT_NULL);
		else
			m.Set(Sprintf("%04d%02d%02d", v.year, v.month, v.day));
		return;
	}
	// Only Null and texts load. The Time value ParseJson makes of "\/Date(ms)\/" is neither, so it
	// throws.
	const Value& s = m.Get();
	if(s.IsNull())
		v = Date();
	else if(IsTextKind(s.GetType()))
		v = DateFromText(s.GetString(), error);
	else
		throw JsonizeError(error);
}

void JsonizeTime(JsonMapper& m, Time& v) {
	const char *error = "string expected for Time value";
	if(m.IsStoring()) {
		// The stored text, such as "20240307T12:34:05", has its fields where TimeFromText reads
		// them; the format and those positions must change together.
		if(v.IsNull())
			m.Set(INT_NULL);
		else
			m.Set(Sprintf("%04d%02d%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute, v.second));
		return;
	}
	const Value& s = m.Get();
	if(s.IsNull())
		v = Time();
	else if(IsTextKind(s.GetType()))
		v = TimeFromText(s.GetString(), error);
	else
		throw JsonizeError(error);
}

} // namespace Qel
