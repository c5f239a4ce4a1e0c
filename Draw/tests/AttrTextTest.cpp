// Attributed texts: defaults, the Value kind's order, equality and text, the stream form and
// the JSON and XML forms.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

AttrText Sample()
{
	AttrText a(Value(42));
	a.text = WString("Zürich ✓");
	a.font = Font(Font::MONOSPACE, 17).Bold();
	a.ink = Color(1, 2, 3);
	a.normalink = Color(4, 5, 6);
	a.paper = Color(7, 8, 9);
	a.normalpaper = Color(10, 11, 12);
	a.align = 2;
	a.img = MakeImage(3, 2, RandomPixels(6, 5));
	a.imgspc = 4;
	return a;
}

} // namespace

TEST(AttrText, FromAPlainValue) {
	AttrText a(Value(5));
	EXPECT_EQ(a.text, WString("5"));
	EXPECT_EQ(a.value, Value(5));
	EXPECT_EQ(a.font, StdFont());
	for(Color c : {a.ink, a.normalink, a.paper, a.normalpaper})
		EXPECT_TRUE(IsNull(c));
	EXPECT_TRUE(IsNull(a.align));
	EXPECT_TRUE(a.img.IsEmpty());
	EXPECT_EQ(a.imgspc, 0);
	Value v = a;
	EXPECT_EQ(v.GetType(), 151);
	EXPECT_EQ(v.ToString(), "5");
	EXPECT_EQ(v.Compare(Value(6)), -1);
	EXPECT_EQ(v.Compare(Value(5)), 0);
	EXPECT_EQ(Value(6).Compare(v), 1);
	EXPECT_EQ(v.Compare(Value(4.5)), 1);
	// A held AttrText is copied, not wrapped.
	AttrText b(v);
	EXPECT_TRUE(b == a);
	EXPECT_TRUE(ValueGetAttrText(v) == a);
	try {
		ValueGetAttrText(Value("x"));
		FAIL();
	}
	catch(const ValueTypeError& e) {
		EXPECT_EQ((const String&)e, "Invalid value conversion: String -> AttrText");
		EXPECT_EQ(e.target, 151);
	}
}

TEST(AttrText, OrderByValueEqualityByFields) {
	AttrText a(Value(3)), b(Value(3));
	b.text = WString("three");
	Value va = a, vb = b;
	EXPECT_EQ(va.Compare(vb), 0);
	EXPECT_FALSE(va == vb);
	b = a;
	EXPECT_TRUE(Value(a) == Value(b));
	// Every field takes part in equality.
	AttrText s = Sample();
	for(int field = 0; field < 10; field++) {
		AttrText t = s;
		switch(field) {
		case 0: t.text.Cat('x'); break;
		case 1: t.value = 43; break;
		case 2: t.font.Height(18); break;
		case 3: t.ink = Color(); break;
		case 4: t.normalink = Color(); break;
		case 5: t.paper = Color(); break;
		case 6: t.normalpaper = Color(); break;
		case 7: t.align = 3; break;
		case 8: t.img = MakeImage(3, 2, RandomPixels(6, 6)); break;
		case 9: t.imgspc = 5; break;
		}
		EXPECT_FALSE(t == s) << field;
	}
	// Values in two kinds of number, and texts, order by their own rules.
	struct { Value a, b; int order; } cases[] = {
		{1.5, 2, -1}, {2, 1.5, 1}, {int64(7), 7, 0}, {"b", "a", 1}, {"a", "abc", -1}, {Value(), 1, -1},
	};
	for(auto& c : cases) {
		EXPECT_EQ(Value(AttrText(c.a)).Compare(Value(AttrText(c.b))), c.order) << c.a.ToString().Begin();
		if(!c.a.IsNull()) {
			EXPECT_EQ(Value(AttrText(c.a)).Compare(c.b), c.order) << c.a.ToString().Begin();
		}
	}
	// An empty text is Null, whatever the value.
	AttrText e(Value(9));
	e.text.Clear();
	EXPECT_TRUE(Value(e).IsNull());
}

TEST(AttrText, Hash) {
	AttrText a = Sample();
	const dword M = 0xACF34CE7;
	dword t = HashMemory(a.text.Begin(), 2 * a.text.GetLength());
	int16_t w = (int16_t)a.font.GetWidth(), h = (int16_t)a.font.GetHeight();
	dword f = (((((dword)(int)w * M) ^ (dword)a.font.GetFlags()) * M ^ (dword)(int)h) * M) ^ (word)a.font.GetFace();
	dword expect = ((((t * M) ^ f) * M) ^ a.ink.GetRaw()) * M ^ a.paper.GetRaw();
	EXPECT_EQ(Value(a).GetHashValue(), expect);
	AttrText b = a;
	b.value = 99; // not hashed
	b.normalink = Color(); 
	EXPECT_EQ(Value(b).GetHashValue(), expect);
}

TEST(AttrText, StreamFormLeavesTheValue) {
	AttrText a = Sample();
	StringStream out;
	a.Serialize(out);
	String data = out.GetResult();
	EXPECT_EQ((byte)data[0], 0x01);           // version 0 as a count
	EXPECT_EQ((byte)data[1], a.text.GetLength()); // packed count of units
	AttrText b(Value("kept"));
	StringStream in(data);
	in.SetLoading();
	b.Serialize(in);
	EXPECT_FALSE(in.IsError());
	EXPECT_EQ(b.value, Value("kept"));
	b.value = a.value;
	EXPECT_TRUE(b == a);
	// As a Value the form goes through the registry; the value field stays void.
	StringStream vs;
	Value(a).Serialize(vs);
	StringStream vin(vs.GetResult());
	vin.SetLoading();
	Value back;
	back.Serialize(vin);
	ASSERT_EQ(back.GetType(), 151);
	AttrText c = ValueGetAttrText(back);
	EXPECT_TRUE(c.value.IsVoid());
	c.value = a.value;
	EXPECT_TRUE(c == a);
	// Cut data is a load error.
	StringStream cut(data.Mid(0, data.GetLength() - 3));
	cut.SetLoading();
	AttrText d;
	d.Serialize(cut);
	EXPECT_TRUE(cut.IsError());
}

TEST(AttrText, JsonForm) {
	AttrText a = Sample();
	JsonMapper store;
	a.Jsonize(store);
	Value json = store.GetResult();
	const char *keys[] = {"text", "value", "font", "ink", "normalink", "paper", "normalpaper", "align", "img", "imgspc"};
	ValueMap map = ValueMap::FromValue(json);
	ASSERT_EQ(map.GetCount(), 10);
	for(int i = 0; i < 10; i++)
		EXPECT_EQ(map.GetKey(i), Value(keys[i]));
	String text = AsJson(json);
	EXPECT_NE(text.Find("\"value\":{\"type\":\"int\",\"value\":42}"), -1) << text.Begin();
	EXPECT_NE(text.Find("\"ink\":{\"red\":1,\"green\":2,\"blue\":3}"), -1);
	EXPECT_NE(text.Find("\"img\":{\"data\":\"64617461"), -1);
	Value parsed = ParseJson(text);
	JsonMapper load(parsed);
	AttrText b;
	b.Jsonize(load);
	EXPECT_TRUE(b == a);
	// A missing member keeps the field; a member of the wrong kind is an error.
	AttrText c = a;
	Value partial = ParseJson("{\"text\":\"x\"}");
	JsonMapper lp(partial);
	c.Jsonize(lp);
	EXPECT_EQ(c.text, WString("x"));
	EXPECT_EQ(c.paper, a.paper);
	EXPECT_TRUE(c.img.IsSame(a.img));
	Value bad = ParseJson("{\"text\":12}");
	JsonMapper lb(bad);
	EXPECT_THROW(c.Jsonize(lb), JsonizeError);
	// Through a Value, with its type name.
	JsonMapper vs;
	Value(a).Jsonize(vs);
	Value vparsed = ParseJson(AsJson(vs.GetResult()));
	JsonMapper vl(vparsed);
	Value back;
	back.Jsonize(vl);
	EXPECT_TRUE(back == Value(a));
}

TEST(AttrText, XmlForm) {
	for(AttrText a : {Sample(), AttrText(Value(5)), AttrText()}) {
		String xml = StoreAsXml([&](XmlMapper& m) { a.Xmlize(m); }, "attr");
		AttrText b(Value("other"));
		b.ink = Color(200, 200, 200);
		EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { b.Xmlize(m); }, xml)) << xml.Begin();
		EXPECT_TRUE(b == a) << xml.Begin();
		Value v = a;
		String vxml = StoreAsXml([&](XmlMapper& m) { v.Xmlize(m); }, "value");
		Value back;
		EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { back.Xmlize(m); }, vxml));
		EXPECT_TRUE(back == v) << vxml.Begin();
	}
	// A JSON error on the way in is an XML error with its text.
	XmlTreeNode doc = ParseXmlTree("<attr><imgspc>many</imgspc></attr>");
	XmlMapper m(doc.Node(0), true);
	AttrText c;
	try {
		c.Xmlize(m);
		FAIL();
	}
	catch(const XmlError& e) {
		EXPECT_TRUE(((const String&)e).StartsWith("xmlize by jsonize error: ")) << ((const String&)e).Begin();
	}
}
