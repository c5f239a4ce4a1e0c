// The xmlize mapping: attribute texts, binders, element text, Value trees as elements, and
// bindings as XML text and files.
#include <Core/Core.h>

namespace Qel {

// Attribute texts.

void XmlAttrLoad(String& v, const String& text)  { v = text; }
void XmlAttrLoad(WString& v, const String& text) { v = Utf8ToWString(text); }
void XmlAttrLoad(int& v, const String& text)     { v = ScanInt(text); }
void XmlAttrLoad(short& v, const String& text)   { v = (short)ScanInt(text); }
// The cast narrows without a range test: "300" loads as 44, which is 300 - 256.
void XmlAttrLoad(byte& v, const String& text)    { v = (byte)ScanInt(text); }
// Only the exact text "1" is true; "true", other numbers and an absent attribute all load as
// false.
void XmlAttrLoad(bool& v, const String& text)    { v = text == "1"; }
void XmlAttrLoad(double& v, const String& text)  { v = ScanDouble(text, nullptr, true); }
void XmlAttrLoad(int64& v, const String& text)   { v = ScanInt64(text); }

// Digits beyond 32 bits raise the lexer's "number is too big".
void XmlAttrLoad(dword& v, const String& text) {
	CParser p(text);
	// Text that does not start as a number, the empty text of an absent attribute included, gives
	// 0.
	v = p.IsNumber() ? p.ReadNumber() : 0;
}

static int Field(const String& s, int from, int count = INT_MAX) { return ScanInt(s.Mid(from, count)); }

void XmlAttrLoad(Date& v, const String& text) {
	v = Date();
	// Seven characters are the least that reach the day: "20240315" gives 2024, 3 and 15, and
	// "2024031" gives day 1.
	if(text.GetLength() < 7)
		return;
	Date d;
	d.year = (short)Field(text, 0, 4);
	d.month = (byte)Field(text, 4, 2);
	d.day = (byte)Field(text, 6);
	// Anything invalid leaves v as Date(). The text of the Null Date starts with -32768, which the
	// fixed fields read as year -327 and month 68, so it ends here too.
	if(d.IsValid())
		v = d;
}

void XmlAttrLoad(Time& v, const String& text) {
	v = Time();
	// The layout is 20240315T10:20:30, with the seconds from position 15, so 16 characters allow
	// for a single digit there. The separators at 8, 11 and 14 are skipped without being checked.
	if(text.GetLength() < 16)
		return;
	Time t;
	t.year = (short)Field(text, 0, 4);
	t.month = (byte)Field(text, 4, 2);
	t.day = (byte)Field(text, 6, 2);
	t.hour = (byte)Field(text, 9, 2);
	t.minute = (byte)Field(text, 12, 2);
	t.second = (byte)Field(text, 15);
	if(t.IsValid())
		v = t;
}

String XmlAttrStore(const String& v)  { return v; }
String XmlAttrStore(const WString& v) { return Utf16ToUtf8(v); }
String XmlAttrStore(int v)            { return IntToString(v); }
String XmlAttrStore(short v)          { return IntToString(v); }
String XmlAttrStore(byte v)           { return IntToString(v); }
// Widened to 64 bits, so values from 2147483648 up are written as positive numbers.
String XmlAttrStore(dword v)          { return FormatInt64Decimal(v); }
String XmlAttrStore(bool v)           { return v ? "1" : "0"; }
String XmlAttrStore(double v)         { return DoubleToString(v); }
String XmlAttrStore(int64 v)          { return FormatInt64(v); }

// No Null test: the Null Date is written with its year -32768.
String XmlAttrStore(const Date& v) { return Sprintf("%04d%02d%02d", v.year, v.month, v.day); }

String XmlAttrStore(const Time& v) {
	// The zero padding puts the fields at the fixed positions that XmlAttrLoad cuts out.
	return Sprintf("%04d%02d%02dT%02d:%02d:%02d", v.year, v.month, v.day, v.hour, v.minute, v.second);
}

// Binders.

XmlMapper XmlMapper::At(int i) const {
	// Grows the child list in both directions of the mapping, so loading past the last child binds
	// to a new empty node instead of failing.
	if(node->GetCount() < i + 1)
		node->SetChildCount(i + 1);
	return On(node->Node(i));
}

// The type of v selects the XmlAttrLoad and XmlAttrStore overloads, so a new attribute type needs
// both. Loading always assigns: an absent attribute reaches XmlAttrLoad as empty text and replaces
// the earlier value, for example with 0 for a dword. Returning the mapper lets bindings be
// chained.
template <class T>
static XmlMapper BindAttr(const XmlMapper& m, const char *name, T& v) {
	if(m.IsLoading())
		XmlAttrLoad(v, m.Node().GetAttr(name));
	else
		m.Node().SetAttr(name, XmlAttrStore(v));
	return m;
}

XmlMapper XmlMapper::AttrString(const char *name, String& v) const { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrInt(const char *name, int& v) const       { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrInt16(const char *name, short& v) const   { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrByte(const char *name, byte& v) const     { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrDword(const char *name, dword& v) const   { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrBool(const char *name, bool& v) const     { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrDouble(const char *name, double& v) const { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrInt64(const char *name, int64& v) const   { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrDate(const char *name, Date& v) const     { return BindAttr(*this, name, v); }
XmlMapper XmlMapper::AttrTime(const char *name, Time& v) const     { return BindAttr(*this, name, v); }

// An empty text leaves the code as it is.
XmlMapper XmlMapper::AttrLanguage(const char *name, int& lang) const {
	if(loading) {
		String text = node->GetAttr(name);
		if(!text.IsEmpty())
			lang = LanguageFromText(text);
	}
	else
		node->SetAttr(name, LanguageToText(lang));
	return *this;
}

XmlMapper XmlMapper::ChildAttrLanguage(const char *tag, int& lang, const char *attr) const {
	// GetAdd creates a missing child even while loading; its attribute is then empty and lang
	// stays as it was. The mapper returned is the parent's, so a chain goes on at the outer
	// element.
	On(node->GetAdd(tag)).AttrLanguage(attr, lang);
	return *this;
}

// The scalar types share the form of a single "value" attribute on the element, the one
// ValueFromXmlTree looks for.
void XmlizeInt(XmlMapper& m, int& v)       { m.AttrInt("value", v); }
void XmlizeInt16(XmlMapper& m, short& v)   { m.AttrInt16("value", v); }
void XmlizeByte(XmlMapper& m, byte& v)     { m.AttrByte("value", v); }
void XmlizeDword(XmlMapper& m, dword& v)   { m.AttrDword("value", v); }
void XmlizeBool(XmlMapper& m, bool& v)     { m.AttrBool("value", v); }
void XmlizeDouble(XmlMapper& m, double& v) { m.AttrDouble("value", v); }
void XmlizeInt64(XmlMapper& m, int64& v)   { m.AttrInt64("value", v); }
void XmlizeDate(XmlMapper& m, Date& v)     { m.AttrDate("value", v); }
void XmlizeTime(XmlMapper& m, Time& v)     { m.AttrTime("value", v); }

// The text of the first text child; storing replaces it or appends one.
void XmlizeString(XmlMapper& m, String& v) {
	XmlTreeNode& n = m.Node();
	for(int i = 0; i < n.GetCount(); i++)
		if(n[i].IsText()) {
			if(m.IsLoading())
				v = n[i].GetText();
			else
				n[i].SetText(v);
			return;
		}
	if(m.IsLoading())
		v.Clear();
	else {
		// No text child was found, so the new one goes after the existing children, which stay.
		XmlTreeNode& t = n.AddNode();
		t.SetKind(XmlKind::Text);
		t.SetText(v);
	}
}

void XmlizeWString(XmlMapper& m, WString& v) {
	// When storing, s carries the converted text in; when loading, it starts empty and brings the
	// text out.
	String s = m.IsStoring() ? Utf16ToUtf8(v) : String();
	XmlizeString(m, s);
	if(m.IsLoading())
		v = Utf8ToWString(s);
}

// Value trees of the JSON shape.

static void ValueToXmlTree(const XmlMapper& m, const Value& v, int depth) {
	// The outermost Value counts as depth 1, so level 1001 throws.
	if(depth > XML_MAX_DEPTH)
		throw XmlError("Elements are nested too deeply");
	// XmlizeString takes a non-const mapper, hence the copy; it refers to the same node.
	XmlMapper mm = m;
	// A type without a case below leaves its element without value or content.
	switch(v.GetType()) {
	case VALUEMAP_V: {
		ValueMap map = ValueMap::FromValue(v);
		// Each key becomes the tag name of a child as it stands, and the value fills that child.
		for(int i = 0; i < map.GetCount(); i++)
			ValueToXmlTree(m.On(m.Node().Add(map.GetKey(i).GetString())), map.GetValue(i), depth + 1);
		break;
	}
	case VALUEARRAY_V:
		// Array elements are all named "item", so ValueFromXmlTree reads them back as a map with
		// that key repeated, not as an array.
		for(const Value& x : ValueArray::FromValue(v))
			ValueToXmlTree(m.On(m.Node().Add("item")), x, depth + 1);
		break;
	case BOOL_V: {
		bool b = v.GetBool();
		m.AttrBool("value", b);
		break;
	}
	case INT_V:
	case DOUBLE_V:
	case INT64_V: {
		// All numbers go through double, so an int64 beyond 2^53 may be rounded: 9007199254740993
		// becomes 9007199254740992.
		double d = v.GetDouble();
		m.AttrDouble("value", d);
		break;
	}
	case STRING_V: {
		String s = v.GetString();
		XmlizeString(mm, s);
		break;
	}
	case WSTRING_V: {
		String s = Utf16ToUtf8(v.GetWString());
		XmlizeString(mm, s);
		break;
	}
	case DATE_V: {
		Date d = v.GetTimeDate();
		m.AttrDate("value", d);
		break;
	}
	case TIME_V: {
		Time t = v.GetTime();
		m.AttrTime("value", t);
		break;
	}
	}
}

void ValueToXmlTree(XmlMapper& m, const Value& v) { ValueToXmlTree(m, v, 1); }

// Types are not recorded in this form, so the shape decides: a "value" attribute wins and is read
// as a double, then the first child that is not an element gives its text, and otherwise the child
// elements form a map. A bool stored as "1" therefore returns as the number 1, and an element with
// neither attribute nor children as an empty map.
static Value ValueFromXmlTree(const XmlTreeNode& n, int depth) {
	if(depth > XML_MAX_DEPTH)
		throw XmlError("Elements are nested too deeply");
	String value = n.GetAttr("value");
	if(!value.IsEmpty())
		return ScanDouble(value, nullptr, true);
	Vector<Value> keys, values;
	for(int i = 0; i < n.GetCount(); i++) {
		const XmlTreeNode& c = n[i];
		if(!c.IsTag())
			return c.GetText();
		// Keys and values grow together, so equal positions belong to one pair.
		keys.Add(c.GetTag());
		values.Add(ValueFromXmlTree(c, depth + 1));
	}
	return ValueMap(HashIndex<Value>(std::move(keys)), std::move(values));
}

Value ValueFromXmlTree(const XmlTreeNode& node) { return ValueFromXmlTree(node, 1); }

// Bindings as XML text and files.

String StoreAsXml(const XmlBinding& fn, const char *name) {
	String root;
	// Only ASCII letters are kept for the root tag: "My App 2" becomes MyApp, and a null name
	// gives app.
	for(const char *s = name ? name : "app"; *s; s++)
		if((*s >= 'a' && *s <= 'z') || (*s >= 'A' && *s <= 'Z'))
			root.Cat(*s);
	XmlTreeNode doc;
	// The second argument is the loading flag; false makes fn write into the new root element.
	XmlMapper m(doc.GetAdd(root), false);
	fn(m);
	return XmlTreeToString(doc, XML_HEADER | XML_DOCTYPE | XML_PRETTY);
}

bool TryLoadFromXml(const XmlBinding& fn, const char *xml) {
	XmlTreeNode doc = ParseXmlTree(xml, XML_IGNORE_DECLS | XML_IGNORE_PIS | XML_IGNORE_COMMENTS);
	// False means the document had no nodes left after parsing; syntax errors and those raised by
	// fn are thrown to the caller.
	if(doc.GetCount() == 0)
		return false;
	// Only the first element at the top level is bound, whatever its name, so the root tag chosen
	// when storing does not matter for loading.
	for(int i = 0; i < doc.GetCount(); i++)
		if(doc[i].IsTag()) {
			XmlMapper m(doc[i], true);
			fn(m);
			break;
		}
	return true;
}

bool LoadFromXml(const XmlBinding& fn, const char *xml) {
	// Only these two exception types turn into false; others pass through. What fn had assigned
	// before the error is not rolled back here.
	try {
		return TryLoadFromXml(fn, xml);
	}
	catch(XmlError&) {
	}
	catch(ValueTypeError&) {
	}
	return false;
}

String XmlFilePath(const char *file) {
	// Only a null pointer selects the default file in the configuration path, named after the
	// executable; an empty string is returned as given.
	if(file)
		return file;
	return ConfigFilePath(GetExeTitle() + ".xml");
}

bool StoreAsXmlFile(const XmlBinding& fn, const char *name, const char *file) {
	// The title ends up as the root tag, reduced to its letters by StoreAsXml, and does not affect
	// the file's path.
	String title = name ? String(name) : GetExeTitle();
	return SaveFile(XmlFilePath(file), StoreAsXml(fn, title));
}

bool LoadFromXmlFile(const XmlBinding& fn, const char *file) {
	return LoadFromXml(fn, LoadFile(XmlFilePath(file)));
}

// Differs from LoadFromXmlFile in letting XmlError and ValueTypeError reach the caller, who can
// then report the cause.
bool TryLoadFromXmlFile(const XmlBinding& fn, const char *file) {
	return TryLoadFromXml(fn, LoadFile(XmlFilePath(file)));
}

} // namespace Qel
