// Images and rectangles in Values, as the looks keep them: Null rules, texts, hashes,
// equality, and the binary, XML and JSON forms with their failures.
#include "WidgetFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

String XmlOf(Value v)
{
	XmlTreeNode doc;
	XmlMapper m(doc.Add("v"), false);
	v.Xmlize(m);
	return XmlTreeToString(doc, 0);
}

Value FromXml(const String& xml)
{
	XmlTreeNode doc = ParseXmlTree(xml);
	XmlMapper m(doc[0], true);
	Value v;
	v.Xmlize(m);
	return v;
}

String JsonOf(Value v)
{
	JsonMapper m;
	v.Jsonize(m);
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

// The "data" text an image value stores.
String DataOf(const String& xml)
{
	int q = xml.Find("data=\"");
	return q < 0 ? String() : xml.Mid(q + 6, xml.Find('"', q + 6) - q - 6);
}

} // namespace

TEST(ValueForms, ImageValues)
{
	Value empty = Image();
	EXPECT_TRUE(empty.IsNull());
	EXPECT_EQ(empty.ToString(), "");
	EXPECT_EQ(Image().DebugText(), "Image (0, 0)");
	Image a = PictureOf(16, 16, [](int x, int y) { return Color(x * 16, y * 16, 7); }, Point(3, 4), Point(5, 6));
	Image b = PictureOf(16, 16, [](int x, int y) { return Color(x * 16, y * 16, 7); }, Point(3, 4), Point(5, 6));
	EXPECT_EQ(Value(a).ToString(), "Image (16, 16)");
	EXPECT_EQ(Value(a), Value(b)); // built apart, equal in content
	EXPECT_EQ(Value(a).GetHashValue(), Value(b).GetHashValue());
	EXPECT_NE(Value(a), Value(PictureOf(16, 16, [](int, int) { return Color(0, 0, 0); })));
	EXPECT_EQ(Value(a).Compare(Value(PictureOf(2, 2, [](int, int) { return Color(0, 0, 0); }))), 0);
	EXPECT_NE(Value(a), Value(Rect(0, 0, 16, 16)));
}

TEST(ValueForms, ImageThroughEveryForm)
{
	Image img = PictureOf(3, 2, [](int x, int y) { return Color(10 * x, 20 * y, 30); }, Point(1, 1));
	Value back;
	ASSERT_TRUE(LoadValueFromString(back, StoreValueAsString(img)));
	EXPECT_TRUE(Image(back).IsSame(img));
	EXPECT_EQ(Image(back).GetHotSpot(), Point(1, 1));
	String xml = XmlOf(img);
	EXPECT_TRUE(Image(FromXml(xml)).IsSame(img)) << xml.Begin();
	String json = JsonOf(img);
	EXPECT_TRUE(Image(FromJson(json)).IsSame(img)) << json.Begin();
	// The empty image: "data", 24 zero bytes of the header, "end", 33 as the framed length.
	String hex = DataOf(XmlOf(Image()));
	EXPECT_EQ(hex, "6461746101" + String(std::string(48, '0').c_str()) + "656e640021000000");
	// Upper-case digits and white space between them load the same.
	String loose;
	for(int i = 0; i < hex.GetLength(); i += 2) {
		loose.Cat((char)toupper(hex[i]));
		loose.Cat((char)toupper(hex[i + 1]));
		loose.Cat(i % 8 ? ' ' : '\n');
	}
	Value v = FromXml("<v type=\"Image\" data=\"" + loose + "\"/>");
	EXPECT_TRUE(v.Is<Image>());
	EXPECT_TRUE(Image(v).IsEmpty());
}

TEST(ValueForms, ImageFormsThatDoNotLoad)
{
	String good = DataOf(XmlOf(PictureOf(2, 2, [](int, int) { return Color(1, 2, 3); })));
	String badEnd = good;
	badEnd.SetAt(good.GetLength() - 15, '0');
	for(String data : {String("zz"), good.Mid(0, good.GetLength() - 2), badEnd}) {
		try {
			FromXml("<v type=\"Image\" data=\"" + data + "\"/>");
			ADD_FAILURE() << data.Begin();
		}
		catch(const XmlError& e) {
			EXPECT_EQ((const String&)e, "xmlize by serialize error");
		}
		try {
			FromJson("{\"type\":\"Image\",\"value\":{\"data\":\"" + data + "\"}}");
			ADD_FAILURE() << data.Begin();
		}
		catch(const JsonizeError& e) {
			EXPECT_EQ((const String&)e, "jsonize by serialize error");
		}
	}
	EXPECT_THROW(FromXml("<v type=\"Image\"/>"), XmlError);
}

TEST(ValueForms, RectValues)
{
	EXPECT_EQ(Value(Rect(1, 2, 3, 4)).GetHashValue(), 0xC9D7E264u);
	EXPECT_EQ(Value(Rect(0, 0, 0, 0)).GetHashValue(), 0u);
	EXPECT_EQ(Value(Rect(1, 2, 11, 22)).ToString(), "[1, 2] - [11, 22] : (10, 20)");
	EXPECT_TRUE(Value(Rect(INT_NULL, 1, 2, 3)).IsNull());
	EXPECT_NE(Value(Rect(1, 2, 3, 4)), Value(Rect(1, 2, 3, 5)));
	EXPECT_EQ(Value(Rect(1, 2, 3, 4)).Compare(Value(Rect(1, 2, 3, 5))), 0);
	// Binary: four little-endian ints after the type.
	Value back;
	ASSERT_TRUE(LoadValueFromString(back, StoreValueAsString(Rect(-1, 2, 3, 4))));
	EXPECT_EQ(back.To<Rect>(), Rect(-1, 2, 3, 4));
	// XML: the attributes in order; the Null left as an empty attribute, loading as Null.
	String xml = XmlOf(Rect(1, 2, 11, 22));
	EXPECT_NE(xml.Find("left=\"1\" top=\"2\" right=\"11\" bottom=\"22\""), -1) << xml.Begin();
	EXPECT_EQ(FromXml(xml).To<Rect>(), Rect(1, 2, 11, 22));
	xml = XmlOf(Rect(INT_NULL, 2, 3, 4));
	EXPECT_NE(xml.Find("left=\"\""), -1) << xml.Begin();
	Value null = FromXml(xml);
	EXPECT_EQ(null.GetType(), RECT_V);
	EXPECT_TRUE(null.IsNull());
	EXPECT_EQ(FromXml("<v type=\"Rect\" left=\"1\" right=\"3\" bottom=\"4\"/>").To<Rect>().top, INT_NULL);
	// JSON: numbers; a missing member keeps what the new value holds (0).
	String json = JsonOf(Rect(1, 2, 11, 22));
	EXPECT_EQ(FromJson(json).To<Rect>(), Rect(1, 2, 11, 22)) << json.Begin();
	EXPECT_EQ(FromJson("{\"type\":\"Rect\",\"value\":{\"left\":1,\"right\":3,\"bottom\":4}}").To<Rect>(),
	          Rect(1, 0, 3, 4));
	EXPECT_THROW(FromJson("{\"type\":\"Rect\",\"value\":{\"left\":1,\"top\":2.5}}"), JsonizeError);
	EXPECT_THROW(FromJson("{\"type\":\"Rect\",\"value\":{\"left\":1,\"top\":\"abc\"}}"), JsonizeError);
}
