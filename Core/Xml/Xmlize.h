// The xmlize mapping: one operation per type binds its members to the attributes and children
// of an element of a node tree, loading or storing as the mapper says; Value trees of the JSON
// shape as elements; bindings stored as XML text or files and loaded back.
#pragma once

namespace Qel {

class XmlMapper : public Moveable<XmlMapper> {
public:
	XmlMapper(XmlTreeNode& node, bool loading, const Value& user = Value())
	: node(&node), loading(loading), user(user) {}

	XmlTreeNode& Node() const               { return *node; }
	bool IsLoading() const                  { return loading; }
	bool IsStoring() const                  { return !loading; }
	const Value& GetUserValue() const       { return user; }
	void SetUserValue(const Value& v)       { user = v; }

	// A mapper on another element, with the same direction and user value.
	XmlMapper On(XmlTreeNode& n) const      { return XmlMapper(n, loading, user); }
	// A mapper on child i; the node first gets i + 1 children when it has fewer.
	XmlMapper At(int i) const;

	XmlMapper AttrString(const char *name, String& v) const;
	XmlMapper AttrInt(const char *name, int& v) const;
	XmlMapper AttrInt16(const char *name, short& v) const;
	XmlMapper AttrByte(const char *name, byte& v) const;
	XmlMapper AttrDword(const char *name, dword& v) const;
	XmlMapper AttrBool(const char *name, bool& v) const;
	XmlMapper AttrDouble(const char *name, double& v) const;
	XmlMapper AttrInt64(const char *name, int64& v) const;
	XmlMapper AttrDate(const char *name, Date& v) const;
	XmlMapper AttrTime(const char *name, Time& v) const;
	XmlMapper AttrLanguage(const char *name, int& lang) const;
	XmlMapper ChildAttrLanguage(const char *tag, int& lang, const char *attr) const;

private:
	XmlTreeNode *node;
	bool         loading;
	Value        user;
};

// The attribute texts of the elementary types.
void   XmlAttrLoad(String& v, const String& text);
void   XmlAttrLoad(WString& v, const String& text);
void   XmlAttrLoad(int& v, const String& text);
void   XmlAttrLoad(short& v, const String& text);
void   XmlAttrLoad(byte& v, const String& text);
void   XmlAttrLoad(dword& v, const String& text);
void   XmlAttrLoad(bool& v, const String& text);
void   XmlAttrLoad(double& v, const String& text);
void   XmlAttrLoad(int64& v, const String& text);
void   XmlAttrLoad(Date& v, const String& text);
void   XmlAttrLoad(Time& v, const String& text);
String XmlAttrStore(const String& v);
String XmlAttrStore(const WString& v);
String XmlAttrStore(int v);
String XmlAttrStore(short v);
String XmlAttrStore(byte v);
String XmlAttrStore(dword v);
String XmlAttrStore(bool v);
String XmlAttrStore(double v);
String XmlAttrStore(int64 v);
String XmlAttrStore(const Date& v);
String XmlAttrStore(const Time& v);

// Numbers, bools, dates and times as the attribute "value"; texts as the element's text.
void XmlizeInt(XmlMapper& m, int& v);
void XmlizeInt16(XmlMapper& m, short& v);
void XmlizeByte(XmlMapper& m, byte& v);
void XmlizeDword(XmlMapper& m, dword& v);
void XmlizeBool(XmlMapper& m, bool& v);
void XmlizeDouble(XmlMapper& m, double& v);
void XmlizeInt64(XmlMapper& m, int64& v);
void XmlizeDate(XmlMapper& m, Date& v);
void XmlizeTime(XmlMapper& m, Time& v);
void XmlizeString(XmlMapper& m, String& v);
void XmlizeWString(XmlMapper& m, WString& v);

// The xmlize operation of a type: its member, or the elementary one.
template <class T> void Xmlize(XmlMapper& m, T& x) { x.Xmlize(m); }
inline void Xmlize(XmlMapper& m, int& v)     { XmlizeInt(m, v); }
inline void Xmlize(XmlMapper& m, short& v)   { XmlizeInt16(m, v); }
inline void Xmlize(XmlMapper& m, byte& v)    { XmlizeByte(m, v); }
inline void Xmlize(XmlMapper& m, dword& v)   { XmlizeDword(m, v); }
inline void Xmlize(XmlMapper& m, bool& v)    { XmlizeBool(m, v); }
inline void Xmlize(XmlMapper& m, double& v)  { XmlizeDouble(m, v); }
inline void Xmlize(XmlMapper& m, int64& v)   { XmlizeInt64(m, v); }
inline void Xmlize(XmlMapper& m, Date& v)    { XmlizeDate(m, v); }
inline void Xmlize(XmlMapper& m, Time& v)    { XmlizeTime(m, v); }
inline void Xmlize(XmlMapper& m, String& v)  { XmlizeString(m, v); }
inline void Xmlize(XmlMapper& m, WString& v) { XmlizeWString(m, v); }

// A Value tree of the JSON shape as the mapper's element, and an element back as a Value
// (numbers, bools, dates and times come back as doubles, arrays as maps of "item" keys).
void  ValueToXmlTree(XmlMapper& m, const Value& v);
Value ValueFromXmlTree(const XmlTreeNode& node);

typedef Function<void (XmlMapper&)> XmlBinding;

String StoreAsXml(const XmlBinding& fn, const char *name = nullptr);
bool   TryLoadFromXml(const XmlBinding& fn, const char *xml);
bool   LoadFromXml(const XmlBinding& fn, const char *xml);
String XmlFilePath(const char *file = nullptr);
bool   StoreAsXmlFile(const XmlBinding& fn, const char *name = nullptr, const char *file = nullptr);
bool   LoadFromXmlFile(const XmlBinding& fn, const char *file = nullptr);
bool   TryLoadFromXmlFile(const XmlBinding& fn, const char *file = nullptr);

} // namespace Qel
