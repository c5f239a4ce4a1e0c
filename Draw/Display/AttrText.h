// A text with display attributes that travels as a Value through tables, lists and displays,
// sorting and converting by a separate plain value.
#pragma once

namespace Qel {

enum { ATTRTEXT_V = 151 };

class AttrText;
template <> struct ValueTypeOf<AttrText> { enum { number = ATTRTEXT_V, tag = 0 }; };

// A Null colour or alignment means the attribute is not given. The normal ink and paper are
// for rows that are not highlighted, where they win over ink and paper.
class AttrText : public Moveable<AttrText> {
public:
	WString text;
	Value   value;       // what the text stands for: the Value's order and text form
	Font    font;
	Color   ink, normalink, paper, normalpaper;
	int     align;       // 1 left, 2 right, 3 centre
	Image   img;         // painted before the text
	int     imgspc;      // pixels between image and text

	AttrText()                           { Init(); }
	// A copy of a held AttrText, else the defaults and Set(v).
	AttrText(const Value& v);

	void  Init();
	// value = v; text = v's text form.
	void  Set(const Value& v);
	Value ToValue() const;
	operator Value() const               { return ToValue(); }

	bool  operator==(const AttrText& b) const;
	dword GetHashValue() const;
	// The value field is not stored: a loaded AttrText keeps its own.
	void  Serialize(Stream& s);
	void  Jsonize(JsonMapper& m);
	// The JSON form as an element tree.
	void  Xmlize(XmlMapper& m);
};

// The AttrText held by a Value of type 151; another Value raises ValueTypeError.
const AttrText& ValueGetAttrText(const Value& v);

// The operations of the AttrText value kind: Null when the text is empty; text form and
// order are the value field's.
bool   ValueRepIsNull(const AttrText& a);
dword  ValueRepHash(const AttrText& a);
String ValueRepAsString(const AttrText& a);
int    ValueRepCompare(const AttrText& a, const AttrText& b);
int    ValueRepPolyCompare(const AttrText& a, const Value& v);
inline void ValueRepXmlize(AttrText& a, XmlMapper& m)   { a.Xmlize(m); }
inline void ValueRepJsonize(AttrText& a, JsonMapper& m) { a.Jsonize(m); }

typedef RichValueRep<AttrText> AttrTextRep;

} // namespace Qel
