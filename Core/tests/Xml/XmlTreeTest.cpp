// Tests of the XML node tree: parsing with its flags and filters, the nodes' operations, the
// writer's layout, files, and the nesting limit.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;

namespace {

// A compact picture of a tree: elements as name[attrs](children), texts in quotes, the
// other kinds as D/P/C with their texts.
String Shape(const XmlTreeNode& n) {
	// Kinds without a case, such as the document, leave the name empty, so an empty document reads
	// "()". Texts, declarations, instructions and comments return at once; a tag leaves the switch
	// with its name and attributes and gets its children below.
	String r;
	switch(n.GetKind()) {
	case XmlKind::Text: return "'" + n.GetText() + "'";
	case XmlKind::Declaration: return "D[" + n.GetText() + "]";
	case XmlKind::Instruction: return "P[" + n.GetText() + "]";
	case XmlKind::Comment: return "C[" + n.GetText() + "]";
	case XmlKind::Tag:
		r = n.GetTag();
		if(n.GetAttrCount()) {
			r.Cat('[');
			for(int i = 0; i < n.GetAttrCount(); i++)
				r.Cat((i ? " " : "") + n.AttrId(i) + "=" + n.Attr(i));
			r.Cat(']');
		}
	}
	r.Cat('(');
	// Children are drawn by recursion, joined with commas: <a>x<b/></a> under a document gives
	// "(a('x',b()))".
	for(int i = 0; i < n.GetCount(); i++)
		r.Cat((i ? "," : "") + Shape(n[i]));
	r.Cat(')');
	return r;
}

// Turns an XmlError into "!" and its message, so one expected string can stand for a tree or a
// failure.
String Parse(const char *text, int flags = 7) {
	try {
		return Shape(ParseXmlTree(text, flags));
	}
	catch(XmlError& e) {
		return "!" + e;
	}
}

// Start tags first, then as many end tags: depth 2 gives <e><e></e></e>.
String Nested(int depth) {
	String s;
	for(int i = 0; i < depth; i++)
		s.Cat("<e>");
	for(int i = 0; i < depth; i++)
		s.Cat("</e>");
	return s;
}

} // namespace

TEST(XmlTree, Parsing) {
	// Flags say what to drop: 1 drops declarations, 2 and 4 together drop instructions and
	// comments, and 0 keeps them all. White space alone makes no text node, even when written as
	// &#32;, unless xml:space='preserve' applies. Text before the first element is kept, text
	// after the last one is not.
	struct Case {
		const char *text;
		int         flags;
		const char *shape;
	} cases[] = {
		{"<r> <a x='1'>t</a> <!--c--> <b/> </r>", 7, "(r(a[x=1]('t'),b()))"},
		{"<r> <a x='1'>t</a> <!--c--> <b/> </r>", 0, "(r(a[x=1]('t'),C[c],b()))"},
		{"<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 7, "(r())"},
		{"<?xml version=\"1.0\"?><!DOCTYPE r><r/>", 0, "(P[xml version=\"1.0\"],D[DOCTYPE r],r())"},
		{"<?xml version=\"1.0\"?><!DOCTYPE r><!--c--><r/>", 1, "(P[xml version=\"1.0\"],C[c],r())"},
		{"<?xml version=\"1.0\"?><!DOCTYPE r><!--c--><r/>", 6, "(D[DOCTYPE r],r())"},
		{"<a>x<b/>y</a>", 7, "(a('x',b(),'y'))"},
		{"<a>&#32;<b/>&#x9;</a>", 7, "(a(b()))"},
		{"<a xml:space='preserve'> <b/>&#32;</a>", 7, "(a[xml:space=preserve](' ',b(),' '))"},
		{"<a>&lt;<![CDATA[&amp;]]></a>", 7, "(a('<&amp;'))"},
		{"lead<a/>", 7, "('lead',a())"},
		{"<a/>tail", 7, "(a())"},
		{"<a/><b/>", 7, "(a(),b())"},
		{"", 7, "()"},
		{"</x>", 7, "!Unexpected end-tag: </x>"},
		{"<a/></x>", 7, "!Unexpected end-tag: </x>"},
		{"<a></b>", 7, "!Tag/end-tag mismatch: <a> </b>"},
		{"<a><b>", 7, "!Unexpected end of file"},
		{"<!-- open", 7, "!Unterminated comment"}, // the first token's error, held back
		{"<a b='1", 7, "!Unterminated tag"},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Parse(c.text, c.flags), c.shape) << c.text;
}

TEST(XmlTree, ReadersAndFiltersChooseWhatIsKept) {
	// Paths count from the document and empty entries do no harm. Both skip elements directly
	// under r go with their contents, while /r/a/skip and the top-level /skip stay.
	IgnoreXmlPaths ignore(";/r/skip;;");
	XmlTreeNode t = ParseXmlTree("<r><skip><x/></skip><a><skip/></a><skip>y</skip><b/></r><skip/>", ignore);
	EXPECT_EQ(Shape(t), "(r(a(skip()),b()),skip())");
	// A flat reader nests the tree all the same; a tolerant one lets any end tag close.
	XmlReader flat("<a><b/></c>");
	flat.SetFlat();
	EXPECT_EQ(Shape(ParseXmlTree(flat)), "(a(b()))");
	XmlReader tolerant("<a><b></c></a>");
	tolerant.SetTolerant();
	EXPECT_EQ(Shape(ParseXmlTree(tolerant)), "(a(b()))");
	StringStream in("<a>x</a>");
	EXPECT_EQ(Shape(ParseXmlTree(in)), "(a('x'))");
}

TEST(XmlTree, NodeOperations) {
	XmlTreeNode t = ParseXmlTree("<r n=' 12 ' m='12px' p='px' q='/*c*/ -3'><a/>x<b/><a>2</a>y</r>");
	// A reference into t, not a copy: the edits made through r below show up in t.
	XmlTreeNode& r = t.GetAdd("r");
	// AttrInt skips blanks and C comments before the number and ignores what follows it, so "12px"
	// gives 12. Text with no number, like "px", gives the default, as a missing attribute does.
	EXPECT_EQ(r.AttrInt("n", 7), 12);
	EXPECT_EQ(r.AttrInt("m", 7), 12);
	EXPECT_EQ(r.AttrInt("p", 7), 7);
	EXPECT_EQ(r.AttrInt("q", 7), -3);
	EXPECT_EQ(r.AttrInt("none", 7), 7);
	EXPECT_EQ(r.GetAttr("none"), "");
	EXPECT_EQ(r["b"].GetKind(), XmlKind::Tag);
	EXPECT_TRUE(r["none"].IsVoid());
	EXPECT_EQ(r["none"].GetCount(), 0);
	EXPECT_EQ(r.FindTag("a"), 0);
	// Joins the element's direct texts; the "2" inside the second a is left out.
	EXPECT_EQ(r.GatherText(), "xy");
	EXPECT_TRUE(r.HasTags());
	EXPECT_FALSE(r[1].HasTags());
	// Setting n again replaces its value in place, so the four parsed attributes and z make five.
	// A null integer is stored as an empty value, and the attribute still exists.
	r.SetAttr("n", "1").SetAttr("n", 2).SetAttr("z", INT_NULL);
	EXPECT_EQ(r.GetAttrCount(), 5);
	EXPECT_EQ(r.GetAttr("n"), "2");
	EXPECT_EQ(r.AttrId(4), "z");
	EXPECT_EQ(r.GetAttr("z"), "");
	// Removing by name takes the first match; the later a holding "2" stays.
	r.Remove("a");
	EXPECT_EQ(Shape(r), "r[n=2 m=12px p=px q=/*c*/ -3 z=]('x',b(),a('2'),'y')");
	// Taken before the next edits, so its unchanged shape shows that a copy shares no children
	// with t.
	XmlTreeNode copy = t;
	r.Remove(0);
	r.Add("c").SetAttr("k", "v");
	EXPECT_EQ(Shape(copy), "(r[n=2 m=12px p=px q=/*c*/ -3 z=]('x',b(),a('2'),'y'))");
	EXPECT_EQ(Shape(t), "(r[n=2 m=12px p=px q=/*c*/ -3 z=](b(),a('2'),'y',c[k=v]()))");
	XmlTreeNode moved = std::move(copy);
	EXPECT_EQ(copy.GetCount(), 0);
	EXPECT_EQ(copy.GetAttrCount(), 0);
	// A smaller count cuts children from the end. The search result equals the length of the name
	// and attributes, so "(b())" is the whole child list.
	r.SetChildCount(1);
	EXPECT_EQ(Shape(r).Find("(b())"), (int)strlen("r[n=2 m=12px p=px q=/*c*/ -3 z=]"));
	// A larger count appends fresh nodes, which start with the Document kind.
	r.SetChildCount(3);
	EXPECT_EQ(r[2].GetKind(), XmlKind::Document);
	r.SetAttrs(HashMap<String, String>());
	EXPECT_EQ(r.GetAttrCount(), 0);
	r.Shrink();
	EXPECT_EQ(r.GetCount(), 3);
	// A number too large for int throws; it does not count as missing.
	EXPECT_THROW(ParseXmlTree("<r n='99999999999'/>").GetAdd("r").AttrInt("n"), CParser::Error);
}

TEST(XmlTree, WriterLayout) {
	XmlTreeNode doc = ParseXmlTree("<r><a>x</a><b/></r>");
	const char *header = "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>";
	// Style bit 1 writes the header, 2 the document type named after the root element, and 4 the
	// line ends and tabs. Style 5 leaves an empty line, since the line end before the root is
	// written even without a document type.
	EXPECT_EQ(XmlTreeToString(doc, 7), String(header) + "\r\n<!DOCTYPE r>\r\n<r>\r\n\t<a>x</a>\r\n\t<b/>\r\n</r>");
	EXPECT_EQ(XmlTreeToString(doc, 5), String(header) + "\r\n\r\n<r>\r\n\t<a>x</a>\r\n\t<b/>\r\n</r>");
	EXPECT_EQ(XmlTreeToString(doc, 3), String(header) + "<!DOCTYPE r><r><a>x</a><b/></r>");
	EXPECT_EQ(XmlTreeToString(doc, 0), "<r><a>x</a><b/></r>");
	// Mixed content stays on its element's line, so its text reads back unchanged; below it
	// the indentation starts again from nothing.
	XmlTreeNode mixed = ParseXmlTree("<r>t<a><b/></a><c/></r>");
	EXPECT_EQ(XmlTreeToString(mixed, 4), "\r\n<r>t<a>\t<b/></a><c/></r>");
	// Comments, instructions and declarations keep a line end of their own.
	XmlTreeNode kinds = ParseXmlTree("<r><!--c--><?p q?></r>", 0);
	EXPECT_EQ(XmlTreeToString(kinds, 0), "<r><!--c-->\r\n<?p q?>\r\n</r>");
	XmlTreeNode e;
	XmlTreeNode& n = e.Add("e");
	// A line end becomes a reference in an attribute but stays as it is in text, as does a tab;
	// the control character 1 becomes a reference in both.
	n.SetAttr("v", "a\nb<\"&'\x01");
	XmlTreeNode& t = n.AddNode();
	t.SetKind(XmlKind::Text);
	t.SetText("a\nb\t<\"&'\x01");
	EXPECT_EQ(XmlTreeToString(e, 0), "<e v=\"a&#x0a;b&lt;&quot;&amp;&apos;&#x01;\">a\nb\t&lt;&quot;&amp;&apos;&#x01;</e>");
	// The shapes match because reading back drops the header and document type that style 7 adds.
	EXPECT_EQ(Shape(ParseXmlTree(XmlTreeToString(e, 7))), Shape(e));
}

TEST(XmlTree, Files) {
	QelTest::TempFolder folder;
	String path = folder("t.xml");
	XmlTreeNode doc = ParseXmlTree("<r a='1'><x>y</x></r>");
	ASSERT_TRUE(SaveXmlTreeFile(path, doc));
	EXPECT_EQ(Shape(ParseXmlTreeFile(path)), "(r[a=1](x('y')))");
	// Saving into a folder that does not exist returns false, whereas loading a missing file
	// throws.
	EXPECT_FALSE(SaveXmlTreeFile(folder("missing\\t.xml"), doc));
	try {
		ParseXmlTreeFile(folder("missing.xml"));
		FAIL();
	}
	catch(XmlError& e) {
		EXPECT_EQ(e, "Unable to open intput file!");
	}
}

TEST(XmlTree, NestingDeeperThanTheLimitIsAnError) {
	// Each level draws as "e()", three characters, and the document's own parentheses add two.
	EXPECT_EQ(Parse(Nested(XML_MAX_DEPTH)).GetLength(), 3 * XML_MAX_DEPTH + 2);
	EXPECT_EQ(Parse(Nested(XML_MAX_DEPTH + 1)), "!Elements are nested too deeply");
	EXPECT_EQ(Parse(Nested(100000)), "!Elements are nested too deeply");
	for(int depth : {(int)XML_MAX_DEPTH, XML_MAX_DEPTH + 1, 100000}) {
		String doc = Nested(depth);
		XmlReader flat(doc); // keeps no stack of its own
		// With the reader's nesting check out of play, the error has to come from building the
		// tree.
		flat.SetFlat();
		if(depth <= XML_MAX_DEPTH)
			EXPECT_NO_THROW(ParseXmlTree(flat));
		else
			EXPECT_THROW(ParseXmlTree(flat), XmlError);
	}
}
