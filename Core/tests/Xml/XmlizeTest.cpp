// Tests of the xmlize mapping: attribute texts, binders, element text, Value trees as
// elements, bindings as XML text and files.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <math.h>

using namespace Qel;

namespace {

// Checks the texts that values take as XML attributes and elements, and what empty, malformed or
// out-of-range text loads as. One Xmlize method serves both directions, because the mapper it
// receives decides whether fields are read or written. The later tests carry such bindings through
// whole documents and files, where failures show up as false or as exceptions.
template <class T>
T FromAttr(const char *text, T v = T()) {
	XmlAttrLoad(v, text);
	return v;
}

// A mapper loading from (or storing into) the root element of a document.
struct Doc {
	XmlTreeNode tree;
	Doc(const char *xml) : tree(ParseXmlTree(xml)) {}
	XmlTreeNode& Root() { return tree[0]; }
	// The mapper works on the node inside tree, so the Doc must outlive it.
	XmlMapper Loading() { return XmlMapper(Root(), true); }
};

struct Settings {
	String name;
	int    size = 0;
	bool   on = false;
	double ratio = 0;
	Time   when;
	int    lang = 0;

	void Xmlize(XmlMapper& m) {
		m.AttrString("name", name).AttrInt("size", size).AttrBool("on", on).AttrDouble("ratio", ratio)
		 .AttrTime("when", when).ChildAttrLanguage("ui", lang, "lang");
	}
};

} // namespace

TEST(Xmlize, AttributeTexts) {
	EXPECT_EQ(FromAttr<int>(""), INT_NULL);
	EXPECT_EQ(FromAttr<int>(" -12x"), -12);
	EXPECT_EQ(FromAttr<short>(""), 0);
	// Too large a number keeps its low 16 bits: 70000 - 65536 = 4464. The byte below wraps the
	// same way, -1 giving 255.
	EXPECT_EQ(FromAttr<short>("70000"), 4464);
	EXPECT_EQ(FromAttr<byte>("-1"), 255);
	EXPECT_EQ(FromAttr<byte>("x"), 0);
	EXPECT_EQ(FromAttr<dword>("-5"), 0u);
	EXPECT_EQ(FromAttr<dword>("4294967295"), 4294967295u);
	// One past the largest dword throws instead of wrapping as short does.
	EXPECT_THROW(FromAttr<dword>("4294967296"), CParser::Error);
	EXPECT_TRUE(FromAttr<bool>("1"));
	// Near misses of "1" count as false, even with a leading zero or space.
	for(const char *t : {"true", "01", " 1", "", "0"})
		EXPECT_FALSE(FromAttr<bool>(t)) << t;
	EXPECT_EQ(FromAttr<double>("1,25"), 1.25);
	EXPECT_EQ(FromAttr<double>("?"), DOUBLE_NULL);
	// The magnitude is 2^53 + 1, which a double cannot hold, so a detour through double would
	// change the last digit.
	EXPECT_EQ(FromAttr<int64>("-9007199254740993"), -9007199254740993LL);
	EXPECT_EQ(FromAttr<int64>(""), INT64_NULL);
	EXPECT_EQ(FromAttr<WString>("\xC3\xA9"), WString(L"\u00e9"));
	EXPECT_EQ(XmlAttrStore(WString(L"\u00e9")), "\xC3\xA9");
	EXPECT_EQ(XmlAttrStore((int)INT_NULL), "");
	EXPECT_EQ(XmlAttrStore((dword)4294967295u), "4294967295");
	EXPECT_EQ(XmlAttrStore(true), "1");
	EXPECT_EQ(XmlAttrStore(NAN), "?");
	// NaN and infinity do not survive the round trip; both come back as Null.
	EXPECT_EQ(FromAttr<double>(XmlAttrStore(NAN)), DOUBLE_NULL);
	EXPECT_EQ(FromAttr<double>(XmlAttrStore(INFINITY)), DOUBLE_NULL);
	EXPECT_EQ(XmlAttrStore((int64)INT64_NULL), "");
	EXPECT_EQ(XmlAttrStore(Date(2024, 1, 31)), "20240131");
	// Unlike a Null int, a Null date is not stored as empty text, and the digits written must load
	// as Null again.
	EXPECT_EQ(XmlAttrStore(Date()), "-327680000");
	EXPECT_TRUE(FromAttr<Date>("-327680000").IsNull());
	EXPECT_TRUE(FromAttr<Date>("202401").IsNull());
	// The day may have a single digit: 2024, 01, 3. Without any day, as above, the result is Null.
	EXPECT_EQ(FromAttr<Date>("2024013"), Date(2024, 1, 3));
	// Month 13 makes the load overwrite the earlier date with Null, not keep it.
	EXPECT_TRUE(FromAttr<Date>("20241301", Date(2000, 1, 1)).IsNull());
	EXPECT_EQ(XmlAttrStore(Time(2024, 1, 31, 8, 5, 9)), "20240131T08:05:09");
	EXPECT_EQ(XmlAttrStore(Time()), "-327680000T00:00:00");
	// Other separators are accepted, but a missing seconds part makes the whole time Null.
	EXPECT_EQ(FromAttr<Time>("20240131 08-05-09"), Time(2024, 1, 31, 8, 5, 9));
	EXPECT_TRUE(FromAttr<Time>("20240131T08:05:").IsNull());
}

TEST(Xmlize, BindersLoadAndStore) {
	Settings s;
	s.name = "a&b";
	s.size = 3;
	s.on = true;
	s.ratio = 0.5;
	s.when = Time(2024, 5, 6, 7, 8, 9);
	s.lang = LanguageFromText("DE-DE");
	// The hyphen and the digit of "my-app2" are dropped from the root's name.
	String xml = StoreAsXml([&](XmlMapper& m) { s.Xmlize(m); }, "my-app2");
	EXPECT_EQ(xml, XmlHeader() + "<!DOCTYPE myapp>\r\n<myapp name=\"a&amp;b\" size=\"3\" on=\"1\" ratio=\"0.5\" "
	               "when=\"20240506T07:08:09\">\r\n\t<ui lang=\"DE-DE\"/>\r\n</myapp>");
	Settings back;
	EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { back.Xmlize(m); }, xml));
	EXPECT_EQ(back.name, s.name);
	EXPECT_EQ(back.size, 3);
	EXPECT_TRUE(back.on);
	EXPECT_EQ(back.ratio, 0.5);
	EXPECT_EQ(back.when, s.when);
	EXPECT_EQ(back.lang, s.lang);
	// Absent attributes give the types' results for the empty text; the language stays.
	Settings missing;
	missing.size = 5;
	missing.on = true;
	missing.lang = 77;
	EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { missing.Xmlize(m); }, "<any/>"));
	EXPECT_EQ(missing.size, INT_NULL);
	EXPECT_FALSE(missing.on);
	EXPECT_EQ(missing.ratio, DOUBLE_NULL);
	EXPECT_TRUE(missing.when.IsNull());
	EXPECT_EQ(missing.lang, 77);
	EXPECT_TRUE(StoreAsXml([](XmlMapper&) {}).Find("<!DOCTYPE app>") >= 0);
	EXPECT_FALSE(TryLoadFromXml([](XmlMapper&) {}, ""));
	EXPECT_FALSE(TryLoadFromXml([](XmlMapper&) {}, "<!--dropped-->"));
	bool called = false;
	// Text alone makes the document non-empty, so the result is true, yet with no root element the
	// binding is not run.
	EXPECT_TRUE(TryLoadFromXml([&](XmlMapper&) { called = true; }, "text<!--c-->"));
	EXPECT_FALSE(called);
	// TryLoadFromXml lets the parse error through, while LoadFromXml turns it into false, as it
	// does a ValueTypeError thrown by the binding.
	EXPECT_THROW(TryLoadFromXml([](XmlMapper&) {}, "<a></b>"), XmlError);
	EXPECT_FALSE(LoadFromXml([](XmlMapper&) {}, "<a></b>"));
	EXPECT_FALSE(LoadFromXml([](XmlMapper& m) { ValueTypeError e("x", Value(), 0); throw e; }, "<a/>"));
}

TEST(Xmlize, ElementTextAndElementaryForms) {
	Doc doc("<r>first<b/>second</r>");
	XmlMapper m = doc.Loading();
	String s;
	XmlizeString(m, s);
	EXPECT_EQ(s, "first");
	XmlMapper store(doc.Root(), false);
	s = "";
	XmlizeString(store, s); // replaces the first text, even by an empty one
	EXPECT_EQ(XmlTreeToString(doc.tree, 0), "<r><b/>second</r>");
	XmlTreeNode n;
	XmlMapper e(n.Add("e"), false);
	int i = 5;
	// The int goes into the attribute "value" and the string into the element's text, so both fit
	// on one element.
	XmlizeInt(e, i);
	WString w(L"\u00e9");
	XmlizeWString(e, w);
	EXPECT_EQ(XmlTreeToString(n, 0), "<e value=\"5\">\xC3\xA9</e>");
}

TEST(Xmlize, ValueTrees) {
	ValueMap m;
	m.Add("a", 1);
	m.Add("b", "x");
	m.Add("c", ValueArray{true, Date(2024, 1, 2), Time(2024, 1, 2, 3, 4, 5)});
	// A repeated key is kept as a second element, in order of insertion.
	m.Add("a", 2.5);
	m.Add("d", Value());
	m.Add("e", INT_NULL);
	XmlTreeNode doc;
	XmlMapper mapper(doc.Add("v"), false);
	ValueToXmlTree(mapper, m);
	EXPECT_EQ(XmlTreeToString(doc, 0), "<v><a value=\"1\"/><b>x</b><c><item value=\"1\"/><item value=\"20240102\"/>"
	                                   "<item value=\"20240102T03:04:05\"/></c><a value=\"2.5\"/><d/><e value=\"\"/></v>");
	// Reading back loses types: true becomes 1, the array becomes a map with repeated "item" keys,
	// the time keeps just the digits before its T, and Null becomes an empty map.
	Value back = ValueFromXmlTree(doc[0]);
	EXPECT_EQ(AsJson(back), "{\"a\":1,\"b\":\"x\",\"c\":{\"item\":1,\"item\":20240102,\"item\":20240102},\"a\":2.5,"
	                        "\"d\":{},\"e\":{}}");
	XmlTreeNode mixed = ParseXmlTree("<m><k/>text<j/></m>");
	// Text beside child elements wins, and the children are ignored.
	EXPECT_EQ(ValueFromXmlTree(mixed[0]), Value("text"));
	XmlTreeNode bad;
	XmlMapper b(bad.Add("v"), false);
	ValueMap intKey;
	// An integer key cannot name an element.
	intKey.Add(1, 2);
	EXPECT_THROW(ValueToXmlTree(b, intKey), ValueTypeError);
}

TEST(Xmlize, Files) {
	QelTest::TempFolder folder;
	String file = folder("s.xml");
	Settings s;
	s.size = 42;
	ASSERT_TRUE(StoreAsXmlFile([&](XmlMapper& m) { s.Xmlize(m); }, "x", file));
	Settings back;
	EXPECT_TRUE(LoadFromXmlFile([&](XmlMapper& m) { back.Xmlize(m); }, file));
	EXPECT_EQ(back.size, 42);
	EXPECT_FALSE(LoadFromXmlFile([&](XmlMapper& m) { back.Xmlize(m); }, folder("missing.xml")));
	// The folder "no" does not exist, so storing fails with false.
	EXPECT_FALSE(StoreAsXmlFile([](XmlMapper&) {}, "x", folder("no\\such.xml")));
	EXPECT_EQ(XmlFilePath("a.xml"), "a.xml");
	EXPECT_EQ(XmlFilePath(), ConfigFilePath(GetExeTitle() + ".xml"));
}
