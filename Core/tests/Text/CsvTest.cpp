// Tests of CsvQuote and GetCsvLine against Python's csv module (excel dialect), and of the
// places where this reader differs from it on purpose.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qel;

namespace {

std::vector<std::string> Fields(const Vector<String>& v) {
	std::vector<std::string> r;
	for(const String& s : v)
		r.push_back(std::string(s.Begin(), s.GetLength()));
	return r;
}

std::vector<std::string> ReadLine(const char *text, int separator = ',', byte charset = CHARSET_UTF8) {
	StringStream s{String(text)};
	return Fields(GetCsvLine(s, separator, charset));
}

typedef std::vector<std::string> Row;

} // namespace

TEST(Csv, QuoteDoublesEveryQuote) {
	// Python: csv.writer(quoting=csv.QUOTE_ALL).writerow([...]) gives the same fields.
	struct { const char *text, *quoted; } cases[] = {
		{"", "\"\""},
		{"a,b", "\"a,b\""},
		{"say \"hi\" \"\"", "\"say \"\"hi\"\" \"\"\"\"\""},
		{"\"", "\"\"\"\""},
		{"line\nfeed", "\"line\nfeed\""},
	};
	for(auto c : cases)
		EXPECT_EQ(CsvQuote(c.text), c.quoted) << c.text;
	EXPECT_EQ(CsvQuote(String("a\0b", 3)), String("\"a\0b\"", 5));
}

TEST(Csv, LinesThatPythonReadsAlike) {
	// Each row is next(csv.reader(io.StringIO(text, newline=''))) of Python 3.11.
	struct { const char *text; Row fields; } cases[] = {
		{"\"a,b\",c\r\n", {"a,b", "c"}},
		{"x,\"say \"\"hi\"\"\",z\n", {"x", "say \"hi\"", "z"}},
		{"\"line1\nline2\",b\n", {"line1\nline2", "b"}},
		{"a,b,c", {"a", "b", "c"}},
		{"a;b,c\n", {"a;b", "c"}},
		{"\"\",x\n", {"", "x"}},
		{"one\n", {"one"}},
		{"  sp ace ,b\n", {"  sp ace ", "b"}},
		{"\"a\"\"\",b\n", {"a\"", "b"}},
		{"a,,b\n", {"a", "", "b"}},
		{",a\n", {"", "a"}},
		{"\"\"\"\"\n", {"\""}},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(ReadLine(c.text), c.fields);
	}
}

TEST(Csv, WhereTheReaderDiffersFromPython) {
	struct { const char *text; Row fields; const char *python; } cases[] = {
		{"a,b,\n", {"a", "b"}, "a, b and an empty field"},
		{"a,\"\"\n", {"a"}, "a and an empty field"},
		{"\n", {}, "no fields"},
		{"", {}, "no row at all"},
		{"\"x\r\ny\",z\r\n", {"x\ny", "z"}, "keeps the CR inside quotes"},
		{"a\"b,c\"d\n", {"ab,cd"}, "quotes only open at the start: a\"b and c\"d"},
		{"\"ab\"cd,e\n", {"abcd", "e"}, "the same here: abcd and e"},
	};
	for(auto& c : cases) {
		SCOPED_TRACE(c.text);
		EXPECT_EQ(ReadLine(c.text), c.fields) << "(Python: " << c.python << ")";
	}
}

TEST(Csv, ReadsLineAfterLineWithAnySeparator) {
	StringStream s{String("h1;h2\r\n\"multi\nline\";2\r\nlast;\"q;q\"")};
	EXPECT_EQ(Fields(GetCsvLine(s, ';', CHARSET_UTF8)), (Row{"h1", "h2"}));
	EXPECT_EQ(Fields(GetCsvLine(s, ';', CHARSET_UTF8)), (Row{"multi\nline", "2"}));
	EXPECT_EQ(Fields(GetCsvLine(s, ';', CHARSET_UTF8)), (Row{"last", "q;q"}));
	EXPECT_TRUE(s.IsEof());
	EXPECT_EQ(Fields(GetCsvLine(s, ';', CHARSET_UTF8)), Row{});

	EXPECT_EQ(ReadLine("a\tb,c\t\n", '\t'), (Row{"a", "b,c"}));
}

TEST(Csv, FieldsComeInTheDefaultCharacterSet) {
	int win1250 = CharsetByName("windows-1250");
	ASSERT_GT(win1250, 0);
	// 0x8A is S with caron and 0xE8 c with caron in windows-1250; 0x98 is undefined there.
	EXPECT_EQ(ReadLine("\x8A\xE8,\"\xE8,\"\n", ',', (byte)win1250), (Row{"\xC5\xA0\xC4\x8D", "\xC4\x8D,"}));
	EXPECT_EQ(ReadLine("\x98\n", ',', (byte)win1250), Row{"\x98"}) << "an undefined byte travels as itself";
	// UTF-8 input stays as it is, invalid bytes included.
	EXPECT_EQ(ReadLine("\xC3\xA9,\xFF\n"), (Row{"\xC3\xA9", "\xFF"}));
}
