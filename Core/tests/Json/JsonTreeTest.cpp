// Tests of whole JSON documents: generated trees written and read back in both layouts, texts
// escaped exactly as the literal writer escapes them, and lookups in the maps the reader builds.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

using namespace Qel;

namespace {

struct Random {
	dword seed;
	dword Next() { return seed = seed * 1103515245 + 12345, seed >> 8; }
	int   Below(int n) { return (int)(Next() % (dword)n); }
};

// A text of bytes that need every kind of treatment: plain, escaped, control, beyond ASCII
// (whole UTF-8 sequences of each length, and stray or cut ones).
String RandomText(Random& r, int maxLength) {
	static const char *pieces[] = {"a", "Z", " ", "/", "\"", "\\", "\t", "\n", "\r", "\b", "\f", "\x01",
	                               "\x07", "\x0B", "\x1F", "\x7F", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80",
	                               "\xF4\x8F\xBF\xBF", "\x80", "\xC3", "\xE2\x82", "\xFF", "\xED\xA0\x80", "\xC0\xAF"};
	String s;
	for(int n = r.Below(maxLength + 1); n > 0; n--)
		s.Cat(pieces[r.Below((int)(sizeof(pieces) / sizeof(pieces[0])))]);
	return s;
}

// A tree of arrays and objects (repeated keys among them) over values that read back as they
// were written: doubles of at most 15 digits, bools, the int Null and texts.
Value RandomTree(Random& r, int depth) {
	int kind = depth > 0 && r.Below(3) ? r.Below(2) : 2 + r.Below(6);
	switch(kind) {
	case 0:
	case 1: {
		int n = r.Below(kind ? 12 : 3);
		if(kind == 0) {
			ValueArray a;
			for(int i = 0; i < n; i++)
				a.Add(RandomTree(r, depth - 1));
			return a;
		}
		ValueMap m;
		for(int i = 0; i < n; i++)
			m.Add(r.Below(4) ? RandomText(r, 4) : String("k"), RandomTree(r, depth - 1));
		return m;
	}
	case 2: return ((double)r.Next() - 8000000) / 1000;
	case 3: return (double)r.Below(100);
	case 4: return r.Below(2) == 1;
	case 5: return INT_NULL;
	default: return RandomText(r, 6);
	}
}

} // namespace

TEST(JsonTree, GeneratedDocumentsReadBackAsWritten) {
	QelTest::DefaultCharsetScope scope;
	SetDefaultCharset(CHARSET_UTF8);
	Random r{7};
	int total = 0;
	for(int i = 0; i < 300; i++) {
		Value tree = RandomTree(r, 1 + i % 7);
		String text = AsJson(tree);
		Value back = ParseJson(text);
		ASSERT_FALSE(back.IsError()) << back.GetRepString() << " in " << text;
		EXPECT_EQ(back, tree) << text;
		EXPECT_EQ(AsJson(back), text);
		EXPECT_EQ(ParseJson(AsJson(tree, true)), tree) << text;
		EXPECT_EQ(AsJson(ParseJson(AsJson(tree, "\t", true)), "\t", true), AsJson(tree, "\t", true));
		total += text.GetLength();
	}
	EXPECT_GT(total, 100000) << "documents of some size";
}

TEST(JsonWrite, TextsAsTheLiteralWriterEscapesThem) {
	QelTest::DefaultCharsetScope scope;
	for(int charset : {CHARSET_UTF8, 17}) {
		SetDefaultCharset((byte)charset);
		Random r{(dword)charset};
		for(int i = 0; i < 2000; i++) {
			String s = RandomText(r, 8);
			String literal = CStringLiteral(s, INT_MAX, nullptr, CLITERAL_JSON);
			ASSERT_EQ(AsJson(s), literal) << charset << ": " << QelTest::Hex(s);
			ValueMap m;
			m.Add(s, 1);
			ASSERT_EQ(AsJson(m), "{" + literal + ":1}");
		}
	}
}

TEST(JsonRead, LookupsInTheMapsOfADocument) {
	// Small and large objects, repeated keys, keys that are not texts once changed.
	for(int n : {1, 2, 7, 8, 9, 40, 300}) {
		SCOPED_TRACE(n);
		int keys = n > 2 ? n - 1 : n; // the last entry repeats a key
		String text = "{";
		for(int i = 0; i < n; i++)
			text.Cat(Sprintf("%s\"k%d\":%d", i ? "," : "", i % keys, i));
		text.Cat("}");
		Value v = ParseJson(text);
		ValueMap m = ValueMap::FromValue(v);
		ASSERT_EQ(m.GetCount(), n);
		for(int i = 0; i < n; i++) {
			String key = Sprintf("k%d", i % keys);
			int first = m.Find(key);
			ASSERT_GE(first, 0) << key;
			EXPECT_EQ(m.GetKey(first), Value(key));
			EXPECT_LE(first, i);
			EXPECT_EQ(v.MapGetText(key).GetDouble(), first);
			if(first != i) {
				EXPECT_EQ(m.FindNext(first), i) << "the repeated key";
			}
		}
		EXPECT_EQ(m.Find("absent"), -1);
		EXPECT_TRUE(v.MapGetText("absent").IsError());
		EXPECT_EQ(m.GetKeys().Find(Value("k0")), 0);

		// Changes go to a copy; the document keeps its entries.
		ValueMap c = m;
		c.Add("new", 1);
		c.Set("k0", "changed");
		c.Add(5, 2);
		EXPECT_EQ(c.Find("new"), n);
		EXPECT_EQ(c[Value("k0")], Value("changed"));
		EXPECT_EQ(c.Find(5), n + 1);
		EXPECT_EQ(c.RemoveKey("k0"), n > 2 ? 2 : 1);
		EXPECT_EQ(c.Find("k0"), -1);
		EXPECT_EQ(m.Find("new"), -1);
		EXPECT_EQ(m[Value("k0")], Value(0.0));
		EXPECT_EQ(ParseJson(AsJson(v)), v);

		// The document's own map changed in place, through the Value.
		v.GetAdd("k0") = "x";
		v.GetAdd("added") = "y";
		EXPECT_EQ(v.MapGetText("k0"), Value("x"));
		EXPECT_EQ(v.MapGetText("added"), Value("y"));
		EXPECT_EQ(v.GetCount(), n + 1);
	}
}

TEST(JsonRead, ThreadsLookUpInOneDocumentAtOnce) {
	// The first lookups of a large map build its hash part while other threads search it.
	for(int round = 0; round < 20; round++) {
		String text = "{";
		for(int i = 0; i < 200; i++)
			text.Cat(Sprintf("%s\"k%d\":%d", i ? "," : "", i, i));
		text.Cat("}");
		const Value doc = ParseJson(text);
		int wrong[4] = {};
		Thread t[4];
		for(int k = 0; k < 4; k++)
			t[k].Run([&, k] {
				Value v = doc; // shares the record
				for(int i = 0; i < 200; i++) {
					int key = (i * 7 + k * 50) % 200;
					if(v.MapGetText(Sprintf("k%d", key)) != Value((double)key))
						wrong[k]++;
					if(k == 3 && ValueMap::FromValue(v).GetKeys().Find(Sprintf("k%d", key)) != key)
						wrong[k]++;
				}
			});
		for(Thread& x : t)
			x.Wait();
		for(int k = 0; k < 4; k++)
			EXPECT_EQ(wrong[k], 0) << k;
	}
}

TEST(JsonRead, ParsedMapsInTheOtherForms) {
	// Storing a map the reader built (not yet indexed) in the binary, XML and JSON forms.
	Value v = ParseJson("{\"a\":1,\"b\":[{\"c\":\"d\"}],\"a\":2}");
	Value binary;
	ASSERT_TRUE(LoadValueFromString(binary, StoreValueAsString(ParseJson(AsJson(v)))));
	EXPECT_EQ(binary, v);
	XmlTreeNode doc;
	XmlMapper xs(doc.Add("v"), false);
	Value x = ParseJson(AsJson(v));
	x.Xmlize(xs);
	Value xmlBack;
	XmlMapper xl(doc[0], true);
	xmlBack.Xmlize(xl);
	EXPECT_EQ(xmlBack, v);
	JsonMapper js;
	Value j = ParseJson(AsJson(v));
	j.Jsonize(js);
	Value form = js.GetResult();
	Value jsonBack;
	JsonMapper jl(form);
	jsonBack.Jsonize(jl);
	EXPECT_EQ(jsonBack, v);
	EXPECT_EQ(jsonBack.MapGetText("a"), Value(1.0));
}

TEST(JsonWrite, DoublesOfEveryScaleAsPrintfWritesThem) {
	// Ratios, powers of ten, the extremes, and decimals of 17 digits, many of them next to a
	// half of the 16th digit.
	Random r{99};
	Vector<double> cases = {1e15, 1e16, 9999999999999999.0, 999999999999999.9, 0.0001, 0.00001, 1e-300, 1e300,
	                        1.7976931348623157e308, 2.2250738585072014e-308, 4.9e-324, 123456789012345.67};
	for(int i = 0; i < 25000; i++) {
		dword a = r.Next(), b = r.Next() | 1;
		cases.Add((double)a / b);
		cases.Add(-(double)b * pow(10.0, r.Below(640) - 320));
		char t[40];
		snprintf(t, sizeof(t), "%d.%07d%08d%d5e%d", 1 + r.Below(9), r.Below(10000000), r.Below(100000000),
		         r.Below(10), r.Below(600) - 300);
		cases.Add(atof(t));
		snprintf(t, sizeof(t), "%d.%07d%08d5e%d", 1 + r.Below(9), r.Below(10000000), r.Below(100000000),
		         r.Below(600) - 300);
		cases.Add(atof(t));
	}
	auto check = [&](int step) {
		for(int i = 0; i < cases.GetCount(); i += step) {
			double d = cases[i];
			if(d < -1e307) // the double Null
				continue;
			char t[40];
			snprintf(t, sizeof(t), "%.16g", d);
			ASSERT_EQ(AsJson(d), String(t));
		}
	};
	check(1);
	// Also while the x87 rounds to 53 bits, as some libraries leave it.
	unsigned int was = _controlfp(0, 0);
	_controlfp(_PC_53, _MCW_PC);
	check(10);
	_controlfp(was, _MCW_PC);
}
