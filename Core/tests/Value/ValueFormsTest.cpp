// Tests of the XML and JSON forms of Values: the envelopes with the type name, every
// registered kind through both forms and back, arrays and maps, errors, nesting limits.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;

namespace {

// Stores the Value into the element "v" and returns the XML text. The false makes the mapper
// store; FromXml passes true to load.
String XmlOf(Value v) {
	XmlTreeNode doc;
	XmlMapper m(doc.Add("v"), false);
	v.Xmlize(m);
	return XmlTreeToString(doc, 0);
}

// Loads the first element of the text into a Value that already holds "previous", so a load that
// silently leaves its target alone cannot pass for a good one.
Value FromXml(const char *xml) {
	XmlTreeNode doc = ParseXmlTree(xml);
	XmlMapper m(doc[0], true);
	Value v = "previous";
	v.Xmlize(m);
	return v;
}

String JsonOf(Value v) {
	JsonMapper m;
	v.Jsonize(m);
	return AsJson(m.GetResult());
}

// Reads the JSON text back, starting from "previous" for the same reason as FromXml.
Value FromJson(const char *json) {
	Value source = ParseJson(json);
	JsonMapper m(source);
	Value v = "previous";
	v.Jsonize(m);
	return v;
}

// A type registered with a factory and no name travels as its binary form.
struct Unnamed {
	int x = 0;
	bool operator==(const Unnamed& b) const { return x == b.x; }
	void Serialize(Stream& s) { s.SerializeRaw(&x, 4); }
};
// Never Null, not even for x = 0, because a Null would be stored in JSON as a plain null and lose
// its type.
bool   ValueRepIsNull(const Unnamed&)        { return false; }
dword  ValueRepHash(const Unnamed& u)        { return u.x; }
String ValueRepAsString(const Unnamed& u)    { return FormatIntDecimal(u.x); }
const int UNNAMED_V = 31000;

// The static makes the registration run once, on the first call, and the comma expression supplies
// its true. The factory gives loading an empty object to fill, and the nullptr in place of a name
// is what selects the serialized_binary envelope.
Value UnnamedValue(int x) {
	static bool registered = (RegisterValueType(UNNAMED_V, [] { return (Value::Void *)new RichValueRep<Unnamed>; }, nullptr), true);
	(void)registered;
	Unnamed u;
	u.x = x;
	return Value(new RichValueRep<Unnamed>(u), UNNAMED_V);
}

// One Value or more of each kind, chosen to strain the forms: markup characters and UTF-8 bytes in
// a String, int64 numbers beyond the int range, nested arrays, and a map with the key "k" added
// twice and an int as a key.
std::vector<Value> EveryKind() {
	ValueMap map;
	map.Add("k", 1);
	map.Add(2, "two"); // keys of any kind
	map.Add("k", ValueArray{Point(1, 2), "x"});
	Uuid u = Uuid::Parse("0123456789ABCDEF0123456789ABCDEF");
	return {
		"short", String("a longer text, which lives outside the Value <&>\xC3\xA9"), 42, -2.5, (int64)1 << 40,
		true, false, Date(2024, 2, 29), Time(2024, 2, 29, 23, 59, 58), WString(L"w\u00e9"), Complex(1.5, -2),
		ValueArray{1, "a", ValueArray{ValueArray{2}}}, map, Size(1, 2), Sizef(0.5, -1), Point(3, 4),
		Pointf(1e-3, 2), Rect(1, 2, 11, 22), Rectf(0.25, 0.5, 1, 2), Size64((int64)1 << 40, -5),
		Point64(7, (int64)-1 << 50), Rect64(1, 2, (int64)1 << 45, 4), u, UnnamedValue(7),
	};
}

} // namespace

TEST(ValueForms, EveryKindTravelsThroughXmlAndJson) {
	for(const Value& v : EveryKind()) {
		String xml = XmlOf(v);
		Value x = FromXml(xml);
		// Equality alone could hide a changed number type, so the type is checked as well, here
		// and for JSON below.
		EXPECT_EQ(x.GetType(), v.GetType()) << xml.Begin();
		EXPECT_EQ(x, v) << xml.Begin() << " -> " << x.ToString().Begin();
		String json = JsonOf(v);
		Value j = FromJson(json);
		EXPECT_EQ(j.GetType(), v.GetType()) << json.Begin();
		EXPECT_EQ(j, v) << json.Begin() << " -> " << j.ToString().Begin();
	}
	// Nulls of every kind become the int Null in JSON; XML keeps the kinds of the empty ones.
	for(const Value& v : {Value(ValueMap()), Value(ValueArray()), Value(Point(INT_NULL, 1)), Value(Date()), Value("")})
		EXPECT_EQ(JsonOf(v), "null");
	EXPECT_EQ(FromXml(XmlOf(ValueMap())).GetType(), VALUEMAP_V);
	// The type attribute is written for a Null Date too, so XML brings back a Date, where JSON
	// would give the int Null.
	EXPECT_EQ(FromXml(XmlOf(Date())).GetType(), DATE_V);
	EXPECT_TRUE(FromXml(XmlOf(Date())).IsNull());
}

TEST(ValueForms, Envelopes) {
	EXPECT_EQ(XmlOf("a"), "<v type=\"String\">a</v>");
	EXPECT_EQ(XmlOf(5), "<v type=\"int\" value=\"5\"/>");
	EXPECT_EQ(XmlOf(Value()), "<v type=\"void\"/>");
	// An error Value is stored as an int Null, so neither its message nor the fact that it was an
	// error survives.
	EXPECT_EQ(XmlOf(ErrorValue("e")), "<v type=\"int\" value=\"\"/>");
	EXPECT_EQ(XmlOf(Point(3, 4)), "<v type=\"Point\" x=\"3\" y=\"4\"/>");
	EXPECT_EQ(XmlOf(Complex(1.5, -2)), "<v type=\"Complex\" real=\"1.5\" imag=\"-2\"/>");
	EXPECT_EQ(XmlOf(Uuid::Parse("0123456789ABCDEF0123456789ABCDEF")),
	          "<v type=\"Uuid\" value=\"0123456789ABCDEF0123456789ABCDEF\"/>");
	EXPECT_EQ(XmlOf(ValueArray{1, "x"}), "<v type=\"ValueArray\"><item type=\"int\" value=\"1\"/><item type=\"String\">x</item></v>");
	ValueMap m;
	m.Add("a", 1);
	EXPECT_EQ(XmlOf(m), "<v type=\"ValueMap\"><key type=\"String\">a</key><item type=\"int\" value=\"1\"/></v>");
	// The expected text comes from StoreValueAsString, so the test fixes the envelope and leaves
	// the bytes to the binary form.
	EXPECT_EQ(XmlOf(UnnamedValue(7)), "<v type=\"serialized_binary\">" + StoreValueAsString(UnnamedValue(7)) + "</v>");
	EXPECT_EQ(JsonOf("a"), "{\"type\":\"String\",\"value\":\"a\"}");
	EXPECT_EQ(JsonOf(INT_NULL), "null");
	EXPECT_EQ(JsonOf(Value()), "null");
	EXPECT_EQ(JsonOf(Point(3, 4)), "{\"type\":\"Point\",\"value\":{\"x\":3,\"y\":4}}");
	EXPECT_EQ(JsonOf(Uuid::Parse("0123456789ABCDEF0123456789ABCDEF")),
	          "{\"type\":\"Uuid\",\"value\":\"0123456789ABCDEF0123456789ABCDEF\"}");
	EXPECT_EQ(JsonOf(ValueArray{1}), "{\"type\":\"ValueArray\",\"value\":[{\"type\":\"int\",\"value\":1}]}");
	// A map becomes an array of key and value pairs and not a JSON object, since object names can
	// only be strings while keys here may be of any kind.
	EXPECT_EQ(JsonOf(m), "{\"type\":\"ValueMap\",\"value\":[{\"key\":{\"type\":\"String\",\"value\":\"a\"},"
	                     "\"value\":{\"type\":\"int\",\"value\":1}}]}");
	EXPECT_EQ(JsonOf(UnnamedValue(7)), "{\"type\":\"serialized_binary\",\"value\":\"" + StoreValueAsString(UnnamedValue(7)) + "\"}");
	EXPECT_TRUE(FromXml("<v/>").IsVoid());
	Value null = FromJson("null");
	// A void Value is also stored as null, so it comes back as the int Null: JSON does not keep
	// the difference.
	EXPECT_EQ(null.GetType(), INT_V);
	EXPECT_TRUE(null.IsNull());
	EXPECT_EQ(FromJson("{\"type\":\"String\",\"value\":\"a\"}"), Value("a"));
}

TEST(ValueForms, Errors) {
	// Returns the message of the exception, or "no error" when the load succeeds, so a missing
	// throw shows up as a plain text mismatch. An exception of another type is not caught here.
	auto xmlError = [](const char *xml) -> String {
		try {
			FromXml(xml);
		}
		catch(XmlError& e) {
			return e;
		}
		return "no error";
	};
	auto jsonError = [](const char *json) -> String {
		try {
			FromJson(json);
		}
		catch(JsonizeError& e) {
			return e;
		}
		return "no error";
	};
	EXPECT_EQ(xmlError("<v type=\"NoSuchType\"/>"), "invalid Value type");
	EXPECT_EQ(xmlError("<v type=\"error\"/>"), "invalid Value type");
	EXPECT_EQ(xmlError("<v type=\"serialized_binary\">0102zz</v>"), "xmlize serialized_binary Error");
	EXPECT_EQ(jsonError("{\"type\":\"NoSuchType\",\"value\":1}"), "invalid Value type");
	// JSON without a type is an error, while an XML element without one loads as void.
	EXPECT_EQ(jsonError("{\"value\":1}"), "invalid Value type");
	EXPECT_EQ(jsonError("{\"type\":\"serialized_binary\",\"value\":1}"), "serialized_binary Error");
	EXPECT_EQ(jsonError("{\"type\":\"serialized_binary\",\"value\":\"0102\"}"), "serialized_binary Error");
	EXPECT_EQ(jsonError("{\"type\":\"String\",\"value\":1}"), "serialized_binary Error");
	// The type name is accepted here and the payload is refused by the int conversion, so the
	// message is about the number.
	EXPECT_EQ(jsonError("{\"type\":\"int\",\"value\":\"x\"}"), "number is not integer");
	// A payload that does not load leaves the Value as it was.
	XmlTreeNode doc = ParseXmlTree("<v type=\"serialized_binary\">00</v>");
	XmlMapper m(doc[0], true);
	Value v = 5;
	EXPECT_THROW(v.Xmlize(m), XmlError);
	EXPECT_EQ(v, Value(5));
}

TEST(ValueForms, ArrayAndMapElementLists) {
	// Only the item elements count: x and the loose text are skipped, which leaves 1 and 2.
	Value a = FromXml("<v type=\"ValueArray\"><item type=\"int\" value=\"1\"/><x type=\"int\" value=\"9\"/>text"
	                  "<item type=\"int\" value=\"2\"/></v>");
	EXPECT_EQ(a, Value(ValueArray{1, 2}));
	// Both keys stand before both items, and they are paired in order: a with 1, b with 2.
	Value m = FromXml("<v type=\"ValueMap\"><key type=\"String\">a</key><key type=\"String\">b</key>text"
	                  "<item type=\"int\" value=\"1\"/><!--c--><item type=\"int\" value=\"2\"/></v>");
	EXPECT_EQ(AsJson(m), "{\"a\":1,\"b\":2}");
	// Keys and items that do not pair up are an error, not a map out of step.
	EXPECT_THROW(FromXml("<v type=\"ValueMap\"><key type=\"String\">a</key>text<key type=\"String\">b</key>"
	                     "<item type=\"int\" value=\"1\"/><item type=\"int\" value=\"2\"/></v>"),
	             XmlError);
	// JSON arrays and maps take whatever holds elements; an entry without members loads Nulls.
	EXPECT_EQ(FromJson("{\"type\":\"ValueArray\",\"value\":5}"), Value(ValueArray()));
	// The first entry lacks its value and the second lacks both members, yet each still counts, so
	// the map has two entries.
	Value pairs = FromJson("{\"type\":\"ValueMap\",\"value\":[{\"key\":{\"type\":\"String\",\"value\":\"a\"}},{}]}");
	ValueMap pm = ValueMap::FromValue(pairs);
	ASSERT_EQ(pm.GetCount(), 2);
	EXPECT_EQ(pm.GetKey(0), Value("a"));
	EXPECT_TRUE(pm.GetValue(0).IsNull());
	// Calls the array's own mapping without the Value envelope: the outer element needs no type
	// attribute, but each item still does.
	ValueArray direct;
	XmlTreeNode doc = ParseXmlTree("<a><item type=\"bool\" value=\"1\"/></a>");
	XmlMapper xm(doc[0], true);
	direct.Xmlize(xm);
	EXPECT_EQ(direct, ValueArray{true});
}

namespace {

// The innermost 1 counts as a level, so depth 1 is a plain int and depth 3 is [[1]].
Value NestedArrays(int depth) {
	Value v = 1;
	for(int i = 1; i < depth; i++)
		v = ValueArray{v};
	return v;
}

} // namespace

// The mappings refuse Values nested deeper than the limit; at the limit they fit in half of a
// lookup thread's 512 KB.
TEST(ValueForms, NestingDeeperThanTheLimitIsAnError) {
	// The lambda only records its results in these variables, and the expectations follow once
	// RunOnStack has returned.
	bool xmlOk = false, jsonOk = false;
	String xmlError, jsonError;
	QelTest::RunOnStack(256 * 1024, [&] {
		Value v = NestedArrays(XML_MAX_DEPTH);
		try {
			xmlOk = FromXml(XmlOf(v)) == v;
			// The mapping works on Value trees: the JSON form nests two containers per level.
			JsonMapper store;
			Value w = NestedArrays(JSON_MAX_DEPTH);
			w.Jsonize(store);
			Value form = store.GetResult(), back;
			JsonMapper load(form);
			back.Jsonize(load);
			jsonOk = back == w;
		}
		catch(Exc& e) {
			// Anything thrown above leaves at least one flag false, and that is what fails the
			// test: the text kept here can be overwritten by the next block.
			xmlError = e;
		}
		try {
			// One level over the limit must fail already while storing; nothing is loaded here.
			XmlOf(NestedArrays(XML_MAX_DEPTH + 1));
		}
		catch(XmlError& e) {
			xmlError = e;
		}
		try {
			JsonOf(NestedArrays(JSON_MAX_DEPTH + 1));
		}
		catch(JsonizeError& e) {
			jsonError = e;
		}
	});
	EXPECT_TRUE(xmlOk);
	EXPECT_TRUE(jsonOk);
	EXPECT_EQ(xmlError, "Values are nested too deeply");
	EXPECT_EQ(jsonError, "Values are nested too deeply");
	// 100,000 levels of text stop in the parsers before the mapping sees them.
	String xml, json;
	for(int i = 0; i < 100000; i++) {
		xml.Cat("<item type=\"ValueArray\">");
		// Each pass opens an object and an array, so the JSON text reaches 200,000 open containers
		// against 100,000 elements in XML.
		json.Cat("{\"type\":\"ValueArray\",\"value\":[");
	}
	EXPECT_THROW(FromXml(xml), XmlError);
	// ParseJson reports the failure as an error Value, while the XML side throws, hence the two
	// kinds of check.
	EXPECT_TRUE(ParseJson(json).IsError());
}
