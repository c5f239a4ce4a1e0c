// Tests of the XML pull reader: tokens, entities, encodings, attributes, the navigation
// operations and their errors, line and column, stream windows and the nesting limit.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;
using QelTest::DefaultCharsetScope;

namespace {

enum { KEEP = 1, TOLERANT = 2, FLAT = 4 };

String& operator<<(String& s, const char *t)   { s.Cat(t); return s; }
String& operator<<(String& s, const String& t) { s.Cat(t); return s; }

String Repeat(int c, int n) { return String(std::string(n, (char)c).c_str()); }

void Setup(XmlReader& r, int options) {
	r.SetKeepWhiteSpace(options & KEEP);
	r.SetTolerant(options & TOLERANT);
	r.SetFlat(options & FLAT);
}

// Every token in order: T[text] a text token, w[text] white space held before markup,
// <name a=v> a start tag with the attributes it brought, </name>, D[] P[] C[] the other
// kinds, "!message" when reading failed.
String Dump(XmlReader& r) {
	String out;
	try {
		while(!r.IsEof()) {
			if(r.GetKind() == XmlKind::Text) {
				out << "T[" << r.ReadText() << "]";
				continue;
			}
			String pending = r.ReadText();
			if(!pending.IsEmpty())
				out << "w[" << pending << "]";
			if(r.IsTag()) {
				String name = r.ReadTag();
				out << "<" << name;
				HashMap<String, String> a = r.TakeAttrs();
				for(int i = 0; i < a.GetCount(); i++)
					out << " " << a.GetKey(i) << "=" << a[i];
				out << ">";
			}
			else if(r.IsEnd()) {
				String name = r.ReadEnd();
				out << "</" << name << ">";
			}
			else if(r.IsDecl()) {
				String text = r.ReadDecl();
				out << "D[" << text << "]";
			}
			else if(r.IsPI()) {
				String text = r.ReadPI();
				out << "P[" << text << "]";
			}
			else if(r.IsComment()) {
				String text = r.ReadComment();
				out << "C[" << text << "]";
			}
			else
				r.Skip(); // a kind held back by a failed first token
		}
	}
	catch(XmlError& e) {
		out << "!" << e;
	}
	return out;
}

String Dump(const char *text, int options = 0) {
	XmlReader r(text);
	Setup(r, options);
	return Dump(r);
}

} // namespace

TEST(XmlReader, Tokens) {
	struct Case {
		const char *text;
		int         options;
		const char *tokens;
	} cases[] = {
		{"<a>x</a>", 0, "<a>T[x]</a>"},
		{"<a>  <b/>  </a>", 0, "<a><b></b>w[  ]</a>"},
		{"<a xml:space=\"preserve\">  <b/>  </a>", 0, "<a xml:space=preserve>T[  ]<b></b>T[  ]</a>"},
		{"<a xml:space='preserve'><b xml:space='default'> </b></a> <c/>", 0,
		 "<a xml:space=preserve><b xml:space=default>T[ ]</b></a><c></c>"},
		{"<a>  <b/>  </a>", KEEP, "<a>T[  ]<b></b>T[  ]</a>"},
		{"<a>a &lt; b &#x41;&#66&amp;</a>", 0, "<a>T[a < b AB&]</a>"},
		{"<a>&#32;</a>", 0, "<a>T[ ]</a>"},
		{"<a>&apos;&quot;&gt;&#X4a;</a>", 0, "<a>T['\">J]</a>"},
		{"<a>&nbsp;x</a>", TOLERANT, "<a>T[&nbsp;x]</a>"},
		{"<a>&Amp; &amp</a>", TOLERANT, "<a>T[&Amp; &amp]</a>"},
		{"<a href=x/y>", 0, "<a href=x>"},
		{"<a b='1' b=\"2\" c = '<>' d=x&amp;y>", 0, "<a b=1 b=2 c=<> d=x&y>"},
		{"<a disabled b='1' =c>", 0, "<a b=1>"},
		{"<a b='x\ny' c=\"&#x41;&lt;\"/>", 0, "<a b=x\ny c=A<></a>"},
		{"<a\xC3\xA9 b c='1'>", 0, "<a c=1>"},
		{"<><1a></1a>", 0, "<><1a></1a>"},
		{"<a/>tail", 0, "<a></a>"},
		{"lead<a/>", 0, "T[lead]<a></a>"},
		{"<a/><b/>", 0, "<a></a><b></b>"},
		{"<a><![CDATA[<x>&amp;\n]]]]></a>", 0, "<a>T[<x>&amp;\n]]]</a>"},
		{"<a>x<![CDATA[]]>y</a>", 0, "<a>T[xy]</a>"},
		{"<!-- a -- b --><?pi x?><!DOCTYPE r [<!ENTITY e \"<>\">]><r/>", 0,
		 "C[ a -- b ]P[pi x]D[DOCTYPE r [<!ENTITY e \"<>\">]]<r></r>"},
		{"<!DOCTYPE r SYSTEM \"r.dtd\">\n<r/>", 0, "D[DOCTYPE r SYSTEM \"r.dtd\"]<r></r>"},
		{"<a/ ><b / ></b>", 0, "<a><b></b>"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Dump(c.text, c.options), c.tokens) << c.text;
	// A reference without digits stands for the code point 0.
	XmlReader r("<a>&#;</a>");
	r.ReadTag();
	EXPECT_EQ(QelTest::Hex(r.ReadText()), "00");
}

TEST(XmlReader, Errors) {
	struct Case {
		const char *text;
		int         options;
		const char *tokens;
	} cases[] = {
		{"<a>&nbsp;</a>", 0, "!Unknown entity"},
		{"<a>&Amp;</a>", 0, "!Unknown entity"},
		{"<a>& b;</a>", 0, "!Unknown entity"},
		{"<a b='&x;'/>", 0, "!Unknown entity"},
		{"<a><![CDATA[x]]</a>", 0, "!Unterminated CDATA"},
		{"<a><!-- x --</a>", 0, "!Unterminated comment"},
		{"<a><!DOCTYPE x [ > ] </a>", 0, "!Unterminated declaration"},
		{"<a><?pi ?</a>", 0, "!Unterminated processing info"},
		{"<a></a >", 0, "!Unterminated end-tag"},
		{"<a><b c='1'", 0, "!Unterminated tag"},
		{"<a><b c='1>", 0, "!Unterminated tag"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Dump(c.text, c.options), c.tokens) << c.text;
}

TEST(XmlReader, EntitiesAreAddedByNameAndExpandOnce) {
	XmlReader r("<a>&nbsp;&Nbsp;&x;</a>");
	r.AddEntity("nbsp", "\xC2\xA0");
	r.AddEntity("Nbsp", "N");
	r.AddEntity("x", "&nbsp;&x;"); // a replacement is text: nothing in it expands again
	r.PassTag("a");
	EXPECT_EQ(r.ReadText(), "\xC2\xA0N&nbsp;&x;");
	// A million references to one entity give a million copies of its text, no more.
	String doc = "<a>";
	for(int i = 0; i < 100000; i++)
		doc << "&ten;";
	doc << "</a>";
	XmlReader big(doc);
	big.AddEntity("ten", "0123456789");
	big.PassTag("a");
	EXPECT_EQ(big.ReadText().GetLength(), 1000000);
}

TEST(XmlReader, EncodingDeclarationSwitchesTheInputSet) {
	struct Case {
		const char *text;
		const char *body; // the element's text, in the reader's set (UTF-8)
	} cases[] = {
		{"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a b='\xE9'>\xE9&#233;</a>", "\xC3\xA9\xC3\xA9"},
		{"<?xml version='1.0' encoding='ISO-8859-1'?><a>\xE9</a>", "\xE9"},
		{"<?xml version=\"1.0\" encoding=\"no-such-set\"?><a>\xE9</a>", "\xE9"},
		{"<?xml-stylesheet encoding=\"ISO-8859-1\"?><a>\xE9</a>", "\xE9"},
		{"<?xml version=\"1.0\" encoding=\"windows-1250\"?><a>\x8A</a>", "\xC5\xA0"},
	};
	for(const Case& c : cases) {
		XmlReader r(c.text);
		r.Skip(); // the instruction
		ASSERT_TRUE(r.TryTag("a")) << c.text;
		EXPECT_EQ(r.ReadText(), c.body) << c.text;
	}
	XmlReader r(cases[0].text);
	r.Skip();
	r.PassTag("a");
	EXPECT_EQ(r.GetAttr("b"), "\xC3\xA9");
}

TEST(XmlReader, ReferencesReachTheReadersSet) {
	int latin1 = CharsetByName("ISO-8859-1");
	DefaultCharsetScope scope;
	SetDefaultCharset((byte)latin1);
	XmlReader r("<a>&#233;\xC3\xA9&#x20AC;</a>"); // UTF-8 input, read in Latin-1
	r.PassTag("a");
	EXPECT_EQ(QelTest::Hex(r.ReadText()), "E9 E9 1F");
}

TEST(XmlReader, NavigationAndAttributes) {
	XmlReader r("<r n='12px' d='1,5' e='x'><a>x<b>y</b>z</a><c/><skip><deep><x/></deep></skip><d>t</d>"
	            "<e/></r>");
	ASSERT_TRUE(r.TryTag("r"));
	EXPECT_EQ(r.IntAttr("n", 7), 12);
	EXPECT_EQ(r.IntAttr("e", 7), INT_NULL);
	EXPECT_EQ(r.IntAttr("none", 7), 7);
	EXPECT_EQ(r.DoubleAttr("d", 0), 1.5);
	EXPECT_EQ(r.DoubleAttr("e", 0), DOUBLE_NULL);
	EXPECT_FALSE(r.TryTag("x"));
	r.PassTag("a");
	EXPECT_EQ(r.GetAttr("n"), ""); // entering a child replaces the entered attributes
	EXPECT_EQ(r.ReadElementText(), "xz");
	EXPECT_FALSE(r.TryTagElseSkip("x")); // skips <c/>
	EXPECT_TRUE(r.TrySkipTag("skip"));
	EXPECT_TRUE(r.SeekTag("e"));
	r.PassEnd("e");
	EXPECT_FALSE(r.SeekTag("none"));
	EXPECT_TRUE(r.IsEof());
}

TEST(XmlReader, NavigationErrors) {
	auto error = [](const char *text, void (*op)(XmlReader&)) -> String {
		XmlReader r(text);
		try {
			op(r);
		}
		catch(XmlError& e) {
			return e;
		}
		return "no error";
	};
	EXPECT_EQ(error("x", [](XmlReader& r) { r.ReadTag(); }), "Expected tag");
	EXPECT_EQ(error("<a/>", [](XmlReader& r) { r.PassTag("b"); }), "'b' tag expected");
	EXPECT_EQ(error("<a/>", [](XmlReader& r) { r.ReadEnd(); }), "Expected end-tag");
	EXPECT_EQ(error("<a>x</a>", [](XmlReader& r) { r.ReadTag(); r.PassEnd(); }), "Expected 'a' end-tag");
	EXPECT_EQ(error("<a></a>", [](XmlReader& r) { r.ReadTag(); r.PassEnd("b"); }), "Expected 'b' end-tag");
	EXPECT_EQ(error("<a></b>", [](XmlReader& r) { r.ReadTag(); r.End(); }), "Tag/end-tag mismatch: <a> </b>");
	EXPECT_EQ(error("</x>", [](XmlReader& r) { r.End(); }), "Unexpected end-tag: </x>");
	EXPECT_EQ(error("", [](XmlReader& r) { r.Skip(); }), "Unexpected end of file");
	EXPECT_EQ(error("<a><b>", [](XmlReader& r) { r.Skip(); }), "Unexpected end of file");
	EXPECT_EQ(error("<a>", [](XmlReader& r) { r.ReadTag(); r.End(); }), "Unexpected end of file");
	EXPECT_EQ(error("<a/>", [](XmlReader& r) { r.ReadDecl(); }), "Declaration expected");
	EXPECT_EQ(error("<a/>", [](XmlReader& r) { r.ReadPI(); }), "Processing info expected");
	EXPECT_EQ(error("<a/>", [](XmlReader& r) { r.ReadComment(); }), "Comment expected");
	// Flat readers and tolerant ones let any end tag pass.
	XmlReader flat("<a></b>");
	flat.SetFlat();
	flat.ReadTag();
	EXPECT_TRUE(flat.End());
	XmlReader tolerant("<a></b>");
	tolerant.SetTolerant();
	tolerant.ReadTag();
	EXPECT_TRUE(tolerant.End());
	// The named forms leave the element, so they mix with TryTag and End.
	XmlReader named("<a><b></b></a>");
	ASSERT_TRUE(named.TryTag("a") && named.TryTag("b"));
	EXPECT_TRUE(named.End("b"));
	EXPECT_TRUE(named.End());
	EXPECT_TRUE(named.IsEof());
}

// The constructor keeps an error of the first token for the first advance.
TEST(XmlReader, FirstTokenErrorComesBackAtTheFirstAdvance) {
	XmlReader r("<!-- never closed");
	EXPECT_TRUE(r.IsComment());
	EXPECT_EQ(r.GetLine(), 1);
	EXPECT_THROW(r.ReadComment(), XmlError);
	XmlReader t("<a b='1'");
	EXPECT_TRUE(t.IsTag());
	try {
		t.ReadTag();
		FAIL();
	}
	catch(XmlError& e) {
		EXPECT_EQ(e, "Unterminated tag");
	}
	// A stream reader cannot read its bytes again: it keeps the error itself.
	StringStream in("&bad; <a/>");
	XmlReader s(in);
	EXPECT_EQ(s.GetKind(), XmlKind::None);
	try {
		s.Skip();
		FAIL();
	}
	catch(XmlError& e) {
		EXPECT_EQ(e, "Unknown entity");
	}
}

TEST(XmlReader, LinesAndColumns) {
	XmlReader r("<a\n b='1\n2'>\n\tx\n<c/><!--\n\n--></a>");
	EXPECT_EQ(r.GetLine(), 3); // after the start tag
	EXPECT_EQ(r.GetColumn(), 3);
	r.ReadTag();
	EXPECT_EQ(r.ReadText(), "\n\tx\n"); // and on to <c/>
	EXPECT_EQ(r.GetLine(), 5);
	EXPECT_EQ(r.GetColumn(), 4);
	r.Skip(); // <c/> with the end tag it implies
	EXPECT_TRUE(r.IsComment());
	EXPECT_EQ(r.GetLine(), 7);
	EXPECT_EQ(r.GetColumn(), 3);
	XmlReader e("<a>\n  <b></c>");
	e.ReadTag();
	e.ReadTag();
	EXPECT_THROW(e.End(), XmlError);
	EXPECT_EQ(e.GetLine(), 2);
	EXPECT_EQ(e.GetColumn(), 9);
}

// A stream is read in 16 KB steps with 255 bytes of lookahead: every marker, name and entity
// across the step ends reads as from one text, at the same lines and columns.
TEST(XmlReader, StreamWindowsReadLikeOneText) {
	String doc = "<?xml version=\"1.0\"?><root>";
	for(int i = 0; doc.GetLength() < 200000; i++) {
		doc << "<item n='" << FormatIntDecimal(i) << "' long='" << Repeat('v', i % 300) << "'>";
		doc << Repeat('t', i % 97) << "&amp;&#x41;" << (i % 5 ? "" : "\n");
		doc << "<![CDATA[" << Repeat(']', i % 7) << "]]>";
		doc << "<!--" << Repeat('-', i % 3) << " c -->";
		doc << "<" << Repeat('n', 1 + i % 260) << "/>";
		doc << "</item>" << (i % 3 ? "" : "\n");
		if(i == 700)
			doc << Repeat('x', 40000) << "&lt;"; // a line longer than two steps
	}
	doc << "</root>";
	XmlReader text(doc);
	StringStream in(doc);
	XmlReader stream(in);
	text.SetFlat(); // tokens one by one, elements never left
	stream.SetFlat();
	int tokens = 0;
	while(!text.IsEof()) {
		ASSERT_EQ(stream.GetKind(), text.GetKind()) << tokens;
		ASSERT_EQ(stream.GetLine(), text.GetLine()) << tokens;
		ASSERT_EQ(stream.GetColumn(), text.GetColumn()) << tokens;
		String a = text.ReadText(), b = stream.ReadText();
		ASSERT_EQ(a, b) << tokens;
		if(text.IsTag()) {
			ASSERT_EQ(stream.ReadTag(), text.ReadTag());
			ASSERT_EQ(stream.GetAttr("long"), text.GetAttr("long"));
		}
		else if(!text.IsEof()) {
			stream.Skip();
			text.Skip();
		}
		tokens++;
	}
	EXPECT_TRUE(stream.IsEof());
	EXPECT_GT(tokens, 2000);
}

TEST(XmlReader, AStreamEndsWhereItsBytesEnd) {
	StringStream in("<a>x</a>");
	XmlReader r(in);
	r.PassTag("a");
	EXPECT_EQ(r.ReadText(), "x");
	r.PassEnd();
	EXPECT_TRUE(r.IsEof());
	StringStream cut("<a><b c='");
	XmlReader u(cut);
	EXPECT_THROW(u.PassTag("a"), XmlError);
}

namespace {

String Nested(int depth) {
	String s;
	for(int i = 0; i < depth; i++)
		s << "<e>";
	for(int i = 0; i < depth; i++)
		s << "</e>";
	return s;
}

} // namespace

TEST(XmlReader, NestingDeeperThanTheLimitIsAnError) {
	for(int depth : {(int)XML_MAX_DEPTH, XML_MAX_DEPTH + 1, 100000}) {
		String doc = Nested(depth);
		XmlReader r(doc);
		if(depth <= XML_MAX_DEPTH) {
			EXPECT_NO_THROW(r.Skip());
			EXPECT_TRUE(r.IsEof());
		}
		else
			try {
				r.Skip();
				ADD_FAILURE() << depth;
			}
			catch(XmlError& e) {
				EXPECT_EQ(e, "Elements are nested too deeply");
			}
	}
	// A flat reader keeps no stack: Skip passes one token at a time whatever the depth.
	String doc = Nested(100000);
	XmlReader flat(doc);
	flat.SetFlat();
	int n = 0;
	while(!flat.IsEof()) {
		flat.Skip();
		n++;
	}
	EXPECT_EQ(n, 200000);
}
