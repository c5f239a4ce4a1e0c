// The node tree against Python's ElementTree: the XML files of libxml2's source package and
// the tests' own documents (docs/) parse to the trees ElementTree builds (gen-xml-trees.py,
// run at build time), malformed ones fail where expat finds the fault, and written trees
// read back in xmllint and ElementTree as the same trees.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Peers.h"

using namespace Qel;

namespace {

String Hex(const String& s) {
	static const char digit[] = "0123456789ABCDEF";
	String r;
	for(int i = 0; i < s.GetLength(); i++) {
		r.Cat(digit[s[i] >> 4]);
		r.Cat(digit[s[i] & 15]);
	}
	return r;
}

void AddText(String& out, const String& text, bool& open) {
	// Adjacent text nodes (split by a dropped comment) join as ElementTree joins them.
	if(open)
		out.Trim(out.GetLength() - 1);
	else
		out.Cat('\'');
	out.Cat(Hex(text));
	out.Cat('\'');
	open = true;
}

String Blanks(String s) {
	for(int i = 0; i < s.GetLength(); i++)
		if(s[i] == '\t' || s[i] == '\n' || s[i] == '\r')
			s.SetAt(i, ' ');
	return s;
}

// The canonical form of gen-xml-trees.py.
String Canonical(const XmlTreeNode& e) {
	String r = "(" + Hex(e.GetTag()) + ";";
	for(int i = 0; i < e.GetAttrCount(); i++)
		r.Cat((i ? "," : "") + Hex(e.AttrId(i)) + "=" + Hex(Blanks(e.Attr(i))));
	r.Cat(';');
	bool text = false;
	for(int i = 0; i < e.GetCount(); i++)
		if(e[i].IsText())
			AddText(r, e[i].GetText(), text);
		else if(e[i].IsTag()) {
			r.Cat(Canonical(e[i]));
			text = false;
		}
	r.Cat(')');
	return r;
}

String CanonicalDocument(const XmlTreeNode& doc) {
	for(int i = 0; i < doc.GetCount(); i++)
		if(doc[i].IsTag())
			return Canonical(doc[i]);
	return "no element";
}

// Where two canonical forms part, with some of both around it.
String Difference(const String& ours, const String& theirs) {
	int i = 0;
	while(i < ours.GetLength() && i < theirs.GetLength() && ours[i] == theirs[i])
		i++;
	if(i == ours.GetLength() && i == theirs.GetLength())
		return String();
	int from = i > 60 ? i - 60 : 0;
	return Sprintf("at %d: ours ...%s... theirs ...%s...", i, ours.Mid(from, 140).Begin(), theirs.Mid(from, 140).Begin());
}

struct Document {
	String path;    // on the host
	String verdict; // T tree, E line:column:message, S reason
	String entities;
	String Name() const { return path.Mid(path.ReverseFind('/') + 1); }
};

std::vector<Document> Documents() {
	std::vector<Document> docs;
	for(const String& line : QelTest::Lines(LoadFile(QEL_PEER_FIXTURES "/xml-trees.txt"))) {
		int t1 = line.Find('\t'), t2 = line.Find('\t', t1 + 1);
		docs.push_back({line.Mid(0, t1), line.Mid(t1 + 1, t2 - t1 - 1), line.Mid(t2 + 1)});
	}
	return docs;
}

void AddEntities(XmlReader& r, const String& list) {
	for(int i = 0; i < list.GetLength();) {
		int e = list.Find(';', i);
		if(e < 0)
			e = list.GetLength();
		String item = list.Mid(i, e - i);
		int eq = item.Find('=');
		r.AddEntity(item.Mid(0, eq), HexDecode(item.Mid(eq + 1)));
		i = e + 1;
	}
}

struct Parsed {
	XmlTreeNode tree;
	String      error; // empty when the parse succeeded
	int         line = 0;
};

Parsed ParseDocument(const Document& d) {
	Parsed p;
	String text = LoadFile("Z:" + d.path);
	XmlReader r(text);
	AddEntities(r, d.entities);
	try {
		p.tree = ParseXmlTree(r);
	}
	catch(XmlError& e) {
		p.error = e;
		p.line = r.GetLine();
	}
	return p;
}

// Malformed in expat's eyes, read by design: the leniencies of the reader.
const char *const accepted[][2] = {
	{"tst.xml", "several top-level elements"},
	{"ccsid_mibenum.xml", "two hyphens inside a comment"},
	{"malformed-attribute.xml", "an unquoted value and a name without one"},
};

// Well-formed, refused by design: the reader's strict places.
const char *const refused[][2] = {
	{"strict-endtag-blank.xml", "white space before the \">\" of an end tag"},
};

const char *Listed(const char *const (*table)[2], int n, const String& name) {
	for(int i = 0; i < n; i++)
		if(name == table[i][0])
			return table[i][1];
	return nullptr;
}

} // namespace

TEST(XmlPeers, DocumentsParseToTheTreesOfElementTree) {
	std::vector<Document> docs = Documents();
	ASSERT_GT(docs.size(), 30u);
	int trees = 0, errors = 0;
	for(const Document& d : docs) {
		Parsed p = ParseDocument(d);
		String name = d.Name();
		const char *accept = Listed(accepted, std::size(accepted), name);
		const char *refuse = Listed(refused, std::size(refused), name);
		if(d.verdict[0] == 'T') {
			if(refuse) {
				EXPECT_FALSE(p.error.IsEmpty()) << name << ": " << refuse;
				continue;
			}
			ASSERT_EQ(p.error, "") << name;
			EXPECT_EQ(Difference(CanonicalDocument(p.tree), d.verdict.Mid(1)), "") << name;
			trees++;
		}
		else if(d.verdict[0] == 'E') {
			if(accept) {
				EXPECT_EQ(p.error, "") << name << ": " << accept;
				continue;
			}
			// The reader meets the fault on the line where expat reports it, or, for what the
			// end of the input leaves open, at the end.
			ASSERT_NE(p.error, "") << name << " " << d.verdict;
			int line = ScanInt(d.verdict.Mid(1));
			if(d.verdict.Find("unclosed") >= 0 || d.verdict.Find("no element found") >= 0)
				EXPECT_EQ(p.line, (int)QelTest::Lines(LoadFile("Z:" + d.path)).size() + 1) << name;
			else
				EXPECT_EQ(p.line, line) << name << ": " << p.error << " / " << d.verdict;
			errors++;
		}
	}
	EXPECT_GE(trees, 20);
	EXPECT_GE(errors, 5);
}

// Every tree is written compact and indented; xmllint reads all the files, and ElementTree
// builds the trees they came from.
TEST(XmlPeers, WrittenTreesReadBackInXmllintAndElementTree) {
	QelTest::PeerFolder folder("xml-written");
	std::vector<String> expected;
	int n = 0;
	for(const Document& d : Documents()) {
		if(d.verdict[0] != 'T' || Listed(refused, std::size(refused), d.Name()))
			continue;
		Parsed p = ParseDocument(d);
		ASSERT_EQ(p.error, "") << d.Name();
		for(dword style : {0, 7}) {
			String file = Sprintf("w%03d-%d.xml", n, style);
			ASSERT_TRUE(SaveXmlTreeFile(folder(file), p.tree, style));
			expected.push_back(file + "\t" + CanonicalDocument(p.tree));
		}
		n++;
	}
	ASSERT_GE(expected.size(), 40u);
	String lint;
	EXPECT_EQ(folder.Shell("xmllint --noout *.xml", &lint), 0) << lint.Begin();
	EXPECT_EQ(lint, "");
	String script = String(QEL_TEST_PEERS) + "/../Xml/gen-xml-trees.py";
	ASSERT_EQ(folder.Shell("/usr/bin/python3 " + script + " trees.txt ."), 0);
	std::vector<String> trees = QelTest::Lines(LoadFile(folder("trees.txt")));
	ASSERT_EQ(trees.size(), expected.size());
	for(size_t i = 0; i < trees.size(); i++) {
		const String& line = trees[i];
		int t1 = line.Find('\t'), t2 = line.Find('\t', t1 + 1);
		int e = expected[i].Find('\t');
		EXPECT_EQ(line.Mid(2, t1 - 2), expected[i].Mid(0, e));
		EXPECT_EQ(Difference("T" + expected[i].Mid(e + 1), line.Mid(t1 + 1, t2 - t1 - 1)), "") << expected[i].Mid(0, e).Begin();
	}
}
