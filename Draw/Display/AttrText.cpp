// Attributed texts: defaults, equality, hash, the stream, JSON and XML forms, the Value kind.
#include <Draw/Draw.h>

namespace Qel {

void AttrText::Init()
{
	font = StdFont();
	ink = normalink = paper = normalpaper = Color();
	align = INT_NULL;
	img = Image();
	imgspc = 0;
}

void AttrText::Set(const Value& v)
{
	value = v;
	text = v.ToString().ToWString();
}

AttrText::AttrText(const Value& v)
{
	if(v.Is<AttrText>()) {
		*this = v.To<AttrText>();
		return;
	}
	Init();
	Set(v);
}

Value AttrText::ToValue() const
{
	return Value(new AttrTextRep(*this), ATTRTEXT_V);
}

const AttrText& ValueGetAttrText(const Value& v)
{
	if(!v.Is<AttrText>())
		throw ValueTypeError("Invalid value conversion: " + v.GetTypeName() + " -> AttrText", v, ATTRTEXT_V);
	return v.To<AttrText>();
}

bool AttrText::operator==(const AttrText& b) const
{
	return text == b.text && value.IsEqual(b.value) && font == b.font && ink == b.ink &&
	       normalink == b.normalink && paper == b.paper && normalpaper == b.normalpaper &&
	       align == b.align && img.IsSame(b.img) && imgspc == b.imgspc;
}

dword AttrText::GetHashValue() const
{
	const dword M = 0xACF34CE7;
	dword t = HashMemory(text.Begin(), 2 * text.GetLength());
	return (((t * M) ^ font.GetHashValue()) * M ^ ink.GetRaw()) * M ^ paper.GetRaw();
}

void AttrText::Serialize(Stream& s)
{
	int version = 0;
	s.SerializeCount(version);
	s.SerializeWString(text);
	font.Serialize(s);
	ink.Serialize(s);
	normalink.Serialize(s);
	paper.Serialize(s);
	normalpaper.Serialize(s);
	s.SerializeRaw32(&align, 1);
	img.Serialize(s);
	s.SerializeRaw32(&imgspc, 1);
}

namespace {

// The image member through its binary form.
struct SerializedImage {
	Image& img;

	void Jsonize(JsonMapper& m) { JsonizeBySerialize(m, img); }
};

} // namespace

void AttrText::Jsonize(JsonMapper& m)
{
	SerializedImage image{img};
	m("text", text)("value", value)("font", font)("ink", ink)("normalink", normalink)("paper", paper)
	 ("normalpaper", normalpaper)("align", align)("img", image)("imgspc", imgspc);
}

namespace {

// An element without text, children or "value" comes back from the tree as an empty map; in
// this form it can only be a Null number or an empty text, which the JSON form reads from Null.
Value NullLeaves(const Value& v)
{
	if(v.GetType() != VALUEMAP_V)
		return v;
	ValueMap map = ValueMap::FromValue(v);
	if(map.GetCount() == 0)
		return INT_NULL;
	ValueMap r;
	for(int i = 0; i < map.GetCount(); i++)
		r.Add(map.GetKey(i), NullLeaves(map.GetValue(i)));
	return r;
}

} // namespace

void AttrText::Xmlize(XmlMapper& m)
{
	if(m.IsStoring()) {
		JsonMapper json;
		Jsonize(json);
		ValueToXmlTree(m, json.GetResult());
		return;
	}
	Value tree = NullLeaves(ValueFromXmlTree(m.Node()));
	JsonMapper json(tree);
	try {
		Jsonize(json);
	}
	catch(const JsonizeError& e) {
		throw XmlError("xmlize by jsonize error: " + (const String&)e);
	}
}

bool   ValueRepIsNull(const AttrText& a)   { return a.text.IsEmpty(); }
dword  ValueRepHash(const AttrText& a)     { return a.GetHashValue(); }
String ValueRepAsString(const AttrText& a) { return a.value.ToString(); }

namespace {

int Order(const Value& a, const Value& b)
{
	int r = a.Compare(b);
	return r < 0 ? -1 : r > 0;
}

} // namespace

int ValueRepCompare(const AttrText& a, const AttrText& b)  { return Order(a.value, b.value); }
int ValueRepPolyCompare(const AttrText& a, const Value& v) { return Order(a.value, v); }

void RegisterAttrTextValueType()
{
	RegisterValueType(ATTRTEXT_V, []() -> Value::Void * { return new AttrTextRep; }, "AttrText");
}

} // namespace Qel
