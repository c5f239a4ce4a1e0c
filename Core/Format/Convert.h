// Convert: the interface between values and their text, for display (Format), for typed
// input (Scan, which returns an error Value rather than throwing) and for single typed
// characters (Filter, 0 refusing one). The base converter shows any value in its standard text.
#pragma once

namespace Qel {

class Convert {
public:
	Convert() {}
	virtual ~Convert() {}

	virtual Value Format(const Value& v) const;
	virtual Value Scan(const Value& text) const;
	virtual int   Filter(int chr) const;
};

const Convert& GetStdConvert();
String StdFormatText(const Value& v); // the base Format as a String

// Language codes as text and back (LanguageToText, LanguageFromText).
class LangConvertClass : public Convert {
public:
	Value Format(const Value& v) const override;
	Value Scan(const Value& text) const override;
	int   Filter(int chr) const override;
};

const Convert& LangConvert();

} // namespace Qel
