// The converters of numbers: ints of any range in 64 bits and doubles with a pattern.
#include <Core/Core.h>
#include "ConvertScan.h"

namespace Qel {

Value NotNullError() { return TranslatedError("Null value not allowed."); }

// A number beyond 64 bits is out of every range: it gets the range message, never a value
// wrapped into the range.
Value ConvertInt::Scan(const Value& text) const {
	String s = ScanText(text);
	int64 n = 0;
	switch(ReadIntText(s, n)) {
	case INT_TEXT_EMPTY:
		return notnull ? NotNullError() : Value(INT_NULL);
	case INT_TEXT_BAD:
		return TranslatedError("Invalid number !");
	case INT_TEXT_NUMBER:
		if(n >= minval && n <= maxval)
			return n >= INT_MIN && n <= INT_MAX ? Value((int)n) : Value(n);
	}
	// "%d" reads 32 bits: bounds beyond them are shown by the 64-bit conversion instead.
	String message = TranslateText("Number must be between %d and %d.");
	if(minval < INT_MIN || maxval > INT_MAX)
		message.Replace("%d", "%lld");
	return ErrorValue(FormatTwo(message, minval, maxval));
}

int ConvertInt::Filter(int chr) const {
	if(chr >= '0' && chr <= '9')
		return chr;
	return minval < 0 && (chr == '+' || chr == '-') ? chr : 0;
}

ConvertDouble& ConvertDouble::Pattern(const char *p) {
	pattern = p;
	comma = Format(1.1).ToString().Find(',') >= 0;
	return *this;
}

// A Value that is no number is shown in its standard text rather than thrown at.
Value ConvertDouble::Format(const Value& v) const {
	if(v.IsNull())
		return INT_NULL;
	int t = v.GetType();
	if(t != DOUBLE_V && t != INT_V && t != INT64_V && t != BOOL_V)
		return Convert::Format(v);
	return FormatOne(pattern, v.GetDouble());
}

Value ConvertDouble::Scan(const Value& text) const {
	String s = ScanText(text);
	if(!pattern.IsEmpty() && pattern != "%.10g") {
		s = FilterText(s, CharFilterDouble);
		while(!s.IsEmpty() && ToUpperChar(s.Last()) == 'E')
			s.Trim(s.GetLength() - 1);
	}
	Value v = DoubleValueFromText(s);
	if(v.IsError())
		return v;
	if(v.IsNull())
		return notnull ? NotNullError() : v;
	double x = v.To<double>();
	if(x >= minval && x <= maxval)
		return v;
	return ErrorValue(FormatTwo(TranslateText("Number must be between %g and %g."), minval, maxval));
}

int ConvertDouble::Filter(int chr) const {
	chr = CharFilterDouble(chr);
	return chr == '.' && comma ? ',' : chr;
}

const Convert& GetIntConvert() {
	static ConvertInt cv;
	return cv;
}

const Convert& GetIntConvertNotNull() {
	static ConvertInt cv(-INT_MAX, INT_MAX, true);
	return cv;
}

const Convert& GetDoubleConvert() {
	static ConvertDouble cv;
	return cv;
}

const Convert& GetDoubleConvertNotNull() {
	static ConvertDouble cv(-1e307, 1e307, true);
	return cv;
}

} // namespace Qel
