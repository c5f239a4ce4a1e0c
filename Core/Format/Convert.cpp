// The base converter and the converter of language codes.
#include <Core/Core.h>

namespace Qel {

Value Convert::Format(const Value& v) const {
	// Null of whatever type shows as empty text, so the typed cases below read only values that
	// are present.
	if(v.IsNull())
		return String();
	switch(v.GetType()) {
	case INT_V:
	case BOOL_V:
		return FormatIntDecimal(v.Is<int>() ? v.To<int>() : v.GetInt());
	case DOUBLE_V:
		return FormatDouble(v.To<double>(), 10, 0, 0);
	case STRING_V:
	// Text passes through unchanged, so a WString argument gives a WString result; StdFormatText
	// turns that into a String.
	case WSTRING_V:
		return v;
	case DATE_V:
		return DateToText(v.Is<Date>() ? v.To<Date>() : v.GetTimeDate());
	case TIME_V:
		return TimeToText(v.Is<Time>() ? v.To<Time>() : v.GetTime(), true);
	case INT64_V:
		return FormatInt64(v.GetInt64());
	}
	return v.ToString();
}

Value Convert::Scan(const Value& text) const { return text; }

int Convert::Filter(int chr) const { return chr; }

const Convert& GetStdConvert() {
	// Built on the first call and shared by later callers.
	static Convert plain;
	return plain;
}

String StdFormatText(const Value& v) {
	Value r = GetStdConvert().Format(v);
	if(r.IsString())
		return r.To<String>();
	return r.IsNull() ? String() : r.GetString();
}

Value LangConvertClass::Format(const Value& v) const {
	return LanguageToText(v.Is<int>() ? v.To<int>() : v.GetInt());
}

Value LangConvertClass::Scan(const Value& text) const {
	// Empty input is accepted as language 0, while other text that LanguageFromText turns into 0
	// becomes an error Value.
	if(text.IsNull())
		return 0;
	int lang = LanguageFromText(text.GetString());
	if(!lang)
		return ErrorValue(TranslateText("Invalid language specification."));
	return lang;
}

// Letters are folded to upper case as they are typed, so 'e' becomes 'E'; an underscore gives 0
// and is refused.
int LangConvertClass::Filter(int chr) const {
	if(chr == ' ' || chr == '-' || (chr >= '0' && chr <= '9'))
		return chr;
	if((chr >= 'A' && chr <= 'Z') || (chr >= 'a' && chr <= 'z'))
		return ToUpperChar(chr);
	return 0;
}

const Convert& LangConvert() {
	static LangConvertClass convert;
	return convert;
}

} // namespace Qel
