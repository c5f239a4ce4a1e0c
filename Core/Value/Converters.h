// The standard converters on the Convert base: numbers, dates, times and texts with their
// ranges, a map of values, joined and formatted columns; their shared instances, the
// process-wide date limits and the readers of typed text. Nothing here throws: a Scan that
// fails returns an error Value with a translated message.
#pragma once

namespace Qel {

class ConvertInt : public Convert {
public:
	ConvertInt(int64 minval = -INT_MAX, int64 maxval = INT_MAX, bool notnull = false)
	: minval(minval), maxval(maxval), notnull(notnull) {}

	ConvertInt& MinMax(int64 min, int64 max)    { minval = min; maxval = max; return *this; }
	ConvertInt& NotNull(bool b = true)          { notnull = b; return *this; }
	int64 GetMin() const                        { return minval; }
	int64 GetMax() const                        { return maxval; }
	bool  IsNotNull() const                     { return notnull; }

	Value Scan(const Value& text) const override;
	int   Filter(int chr) const override;

protected:
	int64 minval;
	int64 maxval;
	bool  notnull;
};

class ConvertDouble : public Convert {
public:
	ConvertDouble(double minval = -1e307, double maxval = 1e307, bool notnull = false)
	: minval(minval), maxval(maxval), notnull(notnull), comma(false), pattern("%.10g") {}

	ConvertDouble& MinMax(double min, double max) { minval = min; maxval = max; return *this; }
	ConvertDouble& NotNull(bool b = true)       { notnull = b; return *this; }
	// Sets the Format pattern; a pattern whose 1.1 comes out with ',' makes typed points commas.
	ConvertDouble& Pattern(const char *p);
	double GetMin() const                       { return minval; }
	double GetMax() const                       { return maxval; }
	bool   IsNotNull() const                    { return notnull; }
	bool   IsComma() const                      { return comma; }
	const String& GetPattern() const            { return pattern; }

	Value Format(const Value& v) const override;
	Value Scan(const Value& text) const override;
	int   Filter(int chr) const override;

protected:
	double minval;
	double maxval;
	bool   notnull;
	bool   comma;
	String pattern;
};

class ConvertDate : public Convert {
public:
	ConvertDate();                                // 1 January -4000 to 1 January 4000
	ConvertDate(const Date& minval, const Date& maxval, bool notnull = false)
	: minval(minval), maxval(maxval), notnull(notnull) {}

	ConvertDate& MinMax(const Date& min, const Date& max) { minval = min; maxval = max; return *this; }
	ConvertDate& Default(const Date& d)         { defaultval = d; return *this; }
	ConvertDate& NotNull(bool b = true)         { notnull = b; return *this; }
	Date GetMin() const                         { return minval; }
	Date GetMax() const                         { return maxval; }
	Date GetDefault() const                     { return defaultval; }
	bool IsNotNull() const                      { return notnull; }

	Value Format(const Value& v) const override;
	Value Scan(const Value& text) const override;
	int   Filter(int chr) const override;

protected:
	Date minval;
	Date maxval;
	Date defaultval;
	bool notnull;
};

class ConvertTime : public Convert {
public:
	ConvertTime();                                // 1 January -4000 to 1 January 4000, 00:00:00
	ConvertTime(const Time& minval, const Time& maxval, bool notnull = false)
	: minval(minval), maxval(maxval), notnull(notnull) {}

	ConvertTime& MinMax(const Time& min, const Time& max) { minval = min; maxval = max; return *this; }
	ConvertTime& Default(const Time& t)         { defaultval = t; return *this; }
	ConvertTime& NotNull(bool b = true)         { notnull = b; return *this; }
	ConvertTime& Seconds(bool b = true)         { seconds = b; return *this; }
	ConvertTime& TimeAlways(bool b = true)      { timealways = b; return *this; }
	ConvertTime& DayEnd(bool b = true)          { dayend = b; return *this; }
	Time GetMin() const                         { return minval; }
	Time GetMax() const                         { return maxval; }
	Time GetDefault() const                     { return defaultval; }
	bool IsNotNull() const                      { return notnull; }
	bool IsSeconds() const                      { return seconds; }
	bool IsTimeAlways() const                   { return timealways; }
	bool IsDayEnd() const                       { return dayend; }

	Value Format(const Value& v) const override;
	Value Scan(const Value& text) const override;
	int   Filter(int chr) const override;

protected:
	Time minval;
	Time maxval;
	Time defaultval;
	bool notnull;
	bool seconds = true;
	bool timealways = false;
	bool dayend = false;
};

class ConvertString : public Convert {
public:
	ConvertString(int maxlen = INT_MAX, bool notnull = false) : maxlen(maxlen), notnull(notnull) {}

	ConvertString& MaxLen(int n)                { maxlen = n; return *this; }
	ConvertString& NotNull(bool b = true)       { notnull = b; return *this; }
	ConvertString& TrimLeft(bool b = true)      { trimleft = b; return *this; }
	ConvertString& TrimRight(bool b = true)     { trimright = b; return *this; }
	ConvertString& TrimBoth(bool b = true)      { trimleft = trimright = b; return *this; }
	int  GetMaxLength() const                   { return maxlen; }
	bool IsNotNull() const                      { return notnull; }

	Value Scan(const Value& text) const override;

protected:
	int  maxlen;
	bool notnull;
	bool trimleft = false;
	bool trimright = false;
};

// Shows the value stored under the key equal to the Value, else the default.
class MapConvert : public Convert {
public:
	MapConvert& Add(const Value& key, const Value& value) { keys.Add(key); values.Add(value); return *this; }
	MapConvert& Default(const Value& v)         { defaultval = v; return *this; }
	void  AppendPairs(const HashMap<Value, Value>& map);
	void  AppendPairs(const ValueMap& map);
	void  AppendPairs(const HashMap<int, String>& map);
	void  SetPairs(const HashMap<Value, Value>& map) { Clear(); AppendPairs(map); }
	void  SetPairs(const ValueMap& map)              { Clear(); AppendPairs(map); }
	void  SetPairs(const HashMap<int, String>& map)  { Clear(); AppendPairs(map); }
	void  Clear()                               { keys.Clear(); values.Clear(); }
	int   GetCount() const                      { return keys.GetCount(); }
	const Value& GetKey(int i) const            { return keys[i]; }
	const Value& GetValue(int i) const          { return values[i]; }

	Value Format(const Value& v) const override;

protected:
	HashIndex<Value> keys;
	Vector<Value>    values;
	Value            defaultval;
};

// Shows the Value as it is.
class NoConvertClass : public Convert {
public:
	Value Format(const Value& v) const override { return v; }
};

// Rejects whatever is typed.
class ErrorConvertClass : public Convert {
public:
	Value Scan(const Value& text) const override;
};

// One text of literals and of the elements of an array (or map) Value, each shown by its
// own converter.
class JoinConvert : public Convert {
public:
	JoinConvert& Add(const char *text);
	JoinConvert& Add(int pos, const Convert& cv);
	JoinConvert& Add(int pos)                   { return Add(pos, GetStdConvert()); }
	JoinConvert& Add(const Convert& cv)         { return Add(NextColumn(), cv); }
	JoinConvert& Add()                          { return Add(NextColumn()); }
	int   NextColumn() const;

	Value Format(const Value& v) const override;

protected:
	struct Item {
		int            pos;  // -1: a literal
		const Convert *cv;   // not owned
		String         text;
	};
	OwnerArray<Item> items;
};

// The Format engine's text of the pattern with the elements of an array or map Value (or
// the Value itself) as its arguments.
class FormatConvert : public Convert {
public:
	FormatConvert(const char *pattern = "") : pattern(pattern) {}

	FormatConvert& SetPattern(const char *p)    { pattern = p; return *this; }
	const String& GetPattern() const            { return pattern; }

	Value Format(const Value& v) const override;

protected:
	String pattern;
};

const Convert& GetNoConvert();
const Convert& GetErrorConvert();
const Convert& GetIntConvert();          // -2147483647 to 2147483647
const Convert& GetIntConvertNotNull();
const Convert& GetDoubleConvert();       // -1e307 to 1e307, "%.10g"
const Convert& GetDoubleConvertNotNull();
const Convert& GetDateConvert();         // 1 January -4000 to 1 January 4000
const Convert& GetDateConvertNotNull();  // the zero date to 31 December 3000
const Convert& GetTimeConvert();
const Convert& GetTimeConvertNotNull();
const Convert& GetStringConvert();
const Convert& GetStringConvertNotNull();

// The error Value of "Null value not allowed.".
Value NotNullError();

// The limits every date and time converter keeps to.
Date DefaultMinDate();                   // 1 January -4000
Date DefaultMaxDate();                   // 1 January 4000
void SetDefaultDateRange(const Date& min, const Date& max);

// An int64 Value (the int Null for no text, an error for a bad one), a double Value, and a
// Value of the given type from its text (base gives the parts of a date or time left out;
// hastime tells whether a time of day was typed).
Value IntValueFromText(const char *text);
Value DoubleValueFromText(const char *text);
Value ScanValueOfType(int type, const String& text, const Value& base = Value(), bool *hastime = nullptr);

} // namespace Qel
