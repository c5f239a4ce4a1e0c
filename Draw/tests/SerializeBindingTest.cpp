// XML and JSON forms through the binary form (images), and the component forms of colours.
#include "DrawFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

String XmlOf(const Value& v)
{
	Value x = v;
	return StoreAsXml([&](XmlMapper& m) { x.Xmlize(m); }, "value");
}

Value FromXml(const String& xml)
{
	Value v;
	EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { v.Xmlize(m); }, xml));
	return v;
}

String JsonOf(const Value& v)
{
	Value x = v;
	JsonMapper m;
	x.Jsonize(m);
	return AsJson(m.GetResult());
}

Value FromJson(const String& json)
{
	Value source = ParseJson(json);
	JsonMapper m(source);
	Value v;
	v.Jsonize(m);
	return v;
}

String StoredHex(Image img)
{
	String data = StoreToString([&](Stream& s) { img.Serialize(s); });
	return HexEncode(data.Begin(), data.GetLength(), INT_MAX, 0);
}

// The XML and JSON bindings of an image object on its own, loading the given "data" text.
void LoadXmlData(Image& img, const String& data)
{
	XmlTreeNode node;
	node.SetAttr("data", data);
	XmlMapper m(node, true);
	XmlizeBySerialize(m, img);
}

void LoadJsonData(Image& img, const Value& data)
{
	ValueMap map;
	map.Add("data", data);
	Value source = map;
	JsonMapper m(source);
	JsonizeBySerialize(m, img);
}

} // namespace

TEST(SerializeBinding, ImagesAsXmlAndJson) {
	Image img = MakeImage(5, 4, RandomPixels(20, 7));
	String hex = StoredHex(img);
	ASSERT_EQ(hex.GetLength() % 2, 0);
	for(char c : hex)
		EXPECT_TRUE(strchr("0123456789abcdef", c)) << c;
	EXPECT_TRUE(hex.StartsWith("64617461")); // the "data" magic, then the image
	EXPECT_TRUE(hex.Mid(hex.GetLength() - 16).StartsWith("656e6400"));

	String xml = XmlOf(img);
	XmlTreeNode tree = ParseXmlTree(xml);
	ASSERT_GT(tree.GetCount(), 0);
	EXPECT_EQ(tree.Node(0).GetAttr("type"), "Image");
	EXPECT_EQ(tree.Node(0).GetAttr("data"), hex);
	Value back = FromXml(xml);
	ASSERT_TRUE(back.Is<Image>());
	EXPECT_TRUE(Image(back).IsSame(img));

	String json = JsonOf(img);
	EXPECT_EQ(json, "{\"type\":\"Image\",\"value\":{\"data\":\"" + hex + "\"}}");
	back = FromJson(json);
	ASSERT_TRUE(back.Is<Image>());
	EXPECT_TRUE(Image(back).IsSame(img));

	Image empty;
	Image loaded = img;
	LoadXmlData(loaded, StoredHex(empty));
	EXPECT_TRUE(loaded.IsEmpty());
}

TEST(SerializeBinding, SeparatorsBetweenDigitsAreSkipped) {
	Image img = MakeImage(3, 3, RandomPixels(9, 3));
	String hex = StoredHex(img), spaced;
	for(int i = 0; i < hex.GetLength(); i += 2) {
		spaced.Cat(hex.Mid(i, 2));
		spaced.Cat(i % 16 == 14 ? "\r\n\t" : " ");
	}
	Image a, b;
	LoadXmlData(a, spaced);
	LoadJsonData(b, spaced);
	EXPECT_TRUE(a.IsSame(img));
	EXPECT_TRUE(b.IsSame(img));
	// Through the parser too: the attribute keeps its spaces.
	Value v = FromXml("<value type=\"Image\" data=\"" + spaced + "\"/>");
	EXPECT_TRUE(Image(v).IsSame(img));
}

TEST(SerializeBinding, ForeignDataLeavesTheObjectAsItWas) {
	Image before = MakeImage(4, 2, RandomPixels(8, 11));
	String good = StoredHex(MakeImage(2, 2, RandomPixels(4, 12)));
	String flipped = good; // the closing magic
	flipped.SetAt(good.GetLength() - 15, '0');
	String cut = good.Mid(0, good.GetLength() - 2);
	String wrongSize = good; // a width of 0x7f000002 pixels, which its bytes do not back
	wrongSize.SetAt(16, '7');
	wrongSize.SetAt(17, 'f');
	String other = HexEncodeString(StoreToString([](Stream& s) { String t = "not an image"; s.SerializeString(t); }), INT_MAX, 0);
	const char *texts[] = {"", "zz", "00", "6461746165", };
	Vector<String> cases;
	for(const char *t : texts)
		cases.Add(t);
	for(const String& t : {flipped, cut, wrongSize, other})
		cases.Add(t);
	for(const String& data : cases) {
		Image a = before, b = before;
		EXPECT_NO_THROW(LoadXmlData(a, data)) << data.Begin();
		EXPECT_NO_THROW(LoadJsonData(b, data)) << data.Begin();
		EXPECT_TRUE(a.IsSame(before)) << data.Begin();
		EXPECT_TRUE(b.IsSame(before)) << data.Begin();
	}
	// An absent attribute or member reads as an empty text.
	Image a = before;
	XmlTreeNode node;
	XmlMapper m(node, true);
	XmlizeBySerialize(m, a);
	EXPECT_TRUE(a.IsSame(before));
	Value source = ValueMap();
	JsonMapper jm(source);
	JsonizeBySerialize(jm, a);
	EXPECT_TRUE(a.IsSame(before));
	// A "data" member that is no text is a JSON error, and nothing changes.
	EXPECT_THROW(LoadJsonData(a, 12), JsonizeError);
	EXPECT_TRUE(a.IsSame(before));
}

TEST(SerializeBinding, ColorForms) {
	Color c(10, 200, 3);
	EXPECT_EQ(JsonOf(c), "{\"type\":\"Color\",\"value\":{\"red\":10,\"green\":200,\"blue\":3}}");
	EXPECT_EQ(FromJson(JsonOf(c)), Value(c));
	String xml = XmlOf(c);
	XmlTreeNode tree = ParseXmlTree(xml);
	ASSERT_GT(tree.GetCount(), 0);
	const XmlTreeNode& e = tree.Node(0);
	EXPECT_EQ(e.GetAttr("type"), "Color");
	EXPECT_EQ(e.GetAttr("red"), "10");
	EXPECT_EQ(e.GetAttr("green"), "200");
	EXPECT_EQ(e.GetAttr("blue"), "3");
	EXPECT_EQ(FromXml(xml), Value(c));
	// A Null colour in XML: empty components, Null back.
	Value n = FromXml(XmlOf(Color()));
	EXPECT_EQ(n.GetType(), 39);
	EXPECT_TRUE(IsNull(Color(n)));
	// Storing changes nothing, not even a special colour's word.
	Color ink = DefaultInk;
	JsonMapper store;
	ink.Jsonize(store);
	EXPECT_EQ(ink, DefaultInk);

	struct { const char *xml; Color expect; } xmlCases[] = {
		{"<c red=\"1\" green=\"2\" blue=\"3\"/>", Color(1, 2, 3)},
		{"<c green=\"2\" blue=\"3\"/>", Color()},              // no red: Null
		{"<c red=\"1\"/>", Color(1, 0, 0)},                    // others Null: masked to 0
		{"<c red=\"257\" green=\"-1\" blue=\"3\"/>", Color(1, 255, 3)},
	};
	for(auto& x : xmlCases) {
		Color got(50, 60, 70);
		XmlTreeNode t = ParseXmlTree(x.xml);
		XmlMapper m(t.Node(0), true);
		got.Xmlize(m);
		EXPECT_EQ(got, x.expect) << x.xml;
	}
	struct { const char *json; Color expect; } jsonCases[] = {
		{"{\"red\":1,\"green\":2,\"blue\":3}", Color(1, 2, 3)},
		{"{\"red\":1,\"blue\":3}", Color(1, 60, 3)},            // a missing member keeps
		{"{}", Color(50, 60, 70)},
	};
	for(auto& x : jsonCases) {
		Color got(50, 60, 70);
		Value source = ParseJson(x.json);
		JsonMapper m(source);
		got.Jsonize(m);
		EXPECT_EQ(got, x.expect) << x.json;
	}
	Color fromNull;
	Value source = ParseJson("{\"green\":9}");
	JsonMapper m(source);
	fromNull.Jsonize(m);
	EXPECT_TRUE(IsNull(fromNull)); // red still Null
}
