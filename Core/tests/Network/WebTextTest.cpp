// Base64, quoted-printable and HTML escaping against Python's base64, quopri and html, and
// the MIME character set names.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Runs a Python script over a file of length-prefixed records; its output lines.
std::vector<String> PythonOverRecords(const char *folder, const std::vector<String>& records,
                                      const char *script) {
	PeerFolder tmp(folder);
	StringStream s;
	for(const String& r : records) {
		s.Put32(r.GetLength());
		s.Put(r);
	}
	EXPECT_TRUE(SaveFile(tmp("records.bin"), s.GetResult()));
	// The output goes through a file: it may be large.
	String program = String(R"(exec > out.txt
/usr/bin/python3 - <<'EOF'
import base64, html, quopri, struct
d = open('records.bin', 'rb').read()
records = []
i = 0
while i < len(d):
    n, = struct.unpack_from('<i', d, i)
    records.append(d[i + 4:i + 4 + n])
    i += 4 + n
)") + script + "\nEOF";
	EXPECT_EQ(tmp.Shell(program), 0);
	return Lines(LoadFile(tmp("out.txt")));
}

} // namespace

TEST(Base64, Rfc4648Vectors) {
	const char *const plain[] = {"", "f", "fo", "foo", "foob", "fooba", "foobar"};
	const char *const coded[] = {"", "Zg==", "Zm8=", "Zm9v", "Zm9vYg==", "Zm9vYmE=", "Zm9vYmFy"};
	for(int i = 0; i < 7; i++) {
		EXPECT_EQ(Base64Encode(plain[i]), coded[i]);
		EXPECT_EQ(Base64Decode(coded[i]), plain[i]);
	}
}

TEST(Base64, DecodingSkipsWhiteSpaceAndStops) {
	const struct {
		const char *in;
		const char *out;
	} cases[] = {
	    {"Zm9v\r\nYmFy", "foobar"},
	    {" Z m 9 v\tY\nm F y ", "foobar"},
	    {"Zm9vYg==Zm9v", "foob"},   // '=' ends the decoding
	    {"Zm9v!Zm9v", "foo"},       // so does any byte outside the alphabet
	    {"Zm9vY", "foo"},           // a lone character of a group gives nothing
	    {"Zm9vYm", "foob"},
	    {"Zm9vYmF", "fooba"},
	    {"====", ""},
	};
	for(const auto& c : cases)
		EXPECT_EQ(Base64Decode(c.in), c.out) << c.in;
	String nul("Zm\0\0\0\09v", 8);
	EXPECT_EQ(Base64Decode(nul), "foo");
	EXPECT_EQ(Base64Decode("Zm9vYmFy", 4), "foo");
}

TEST(Base64, AgreesWithPython) {
	std::vector<String> records;
	for(int n = 0; n <= 70; n++)
		records.push_back(Noise(n, n + 100));
	records.push_back(Noise(100000, 1));
	std::vector<String> lines = PythonOverRecords("base64", records, R"(
for r in records:
    print(base64.b64encode(r).decode(), base64.encodebytes(r).decode().replace('\n', ' '))
)");
	ASSERT_EQ(lines.size(), records.size());
	for(size_t i = 0; i < records.size(); i++) {
		SCOPED_TRACE(records[i].GetLength());
		int blank = lines[i].Find(' ');
		String plain = blank >= 0 ? lines[i].Mid(0, blank) : lines[i];
		EXPECT_EQ(Base64Encode(records[i]), plain);
		EXPECT_EQ(Base64Decode(plain), records[i]);
		EXPECT_EQ(Base64Decode(lines[i].Mid(blank + 1)), records[i]); // in lines of 76
		EXPECT_EQ(Base64Encode(records[i]).GetLength(), (records[i].GetLength() + 2) / 3 * 4);
	}
}

TEST(QuotedPrintable, Encoding) {
	const struct {
		const char *in, *out;
	} cases[] = {
	    {"plain text", "plain text"},
	    {"a = b_c", "a =3D b=5Fc"},
	    {"end blank \nnext", "end blank=20\r\nnext"},
	    {"end tab\t\r\nnext", "end tab=09\r\nnext"},
	    {"blank at the end ", "blank at the end=20"},
	    {"lone\rcr", "lonecr"},
	    {"\x01\x7f\xe9", "=01=7F=E9"},
	    {"tab\tinside", "tab\tinside"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(QPEncode(c.in), c.out) << c.in;

	// A soft break after 71 output bytes.
	String line;
	for(int i = 0; i < 100; i++)
		line.Cat('a' + i % 26);
	String e = QPEncode(line);
	EXPECT_EQ(e.Find("=\r\n"), 71);
	EXPECT_EQ(QPDecode(e), line);
	String escapes = QPEncode(String("\xff", 1) + line);
	EXPECT_EQ(escapes.Mid(0, 3), "=FF");
	EXPECT_EQ(escapes.Find("=\r\n"), 71);
}

TEST(QuotedPrintable, Decoding) {
	const struct {
		const char *in, *out;
		bool underscore;
	} cases[] = {
	    {"a=3Db=3db", "a=b=b", false},
	    {"soft=\r\nbreak", "softbreak", false},
	    {"a_b", "a_b", false},
	    {"a_b", "a b", true},
	    {"=4", "@", false},      // a NUL counts as the digit 0
	    {"=xyz", "z", false},    // '=' and what does not decode drop two bytes
	};
	for(const auto& c : cases)
		EXPECT_EQ(QPDecode(c.in, c.underscore), c.out) << c.in;
	EXPECT_EQ(QPDecode("tail="), String("tail\0", 5));
	EXPECT_EQ(QPDecode("=Z"), "");
}

TEST(QuotedPrintable, AgreesWithQuopri) {
	std::vector<String> texts = {
	    "Gr\xfc\xdf" "e aus K\xf6ln =\n",
	    "trailing blanks   \nand tabs\t\t\nend",
	    "a long line: " + TextLike(500, 3),
	    Noise(300, 7),
	};
	std::vector<String> records;
	for(String& t : texts) {
		t.Replace("\r", ""); // ours drops a raw CR, quopri keeps it
		t.Replace(String("\0", 1), ""); // ours reads up to a NUL
		records.push_back(t);
		records.push_back(QPEncode(t));
	}
	// quopri reads ours back; ours reads quopri's, whose soft breaks become "=" CR LF as
	// mail carries them. Line ends come back as CR LF either way.
	std::vector<String> lines = PythonOverRecords("quopri", records, R"(
for k in range(0, len(records), 2):
    text, ours = records[k], records[k + 1]
    crlf = text.replace(b'\n', b'\r\n')
    print(quopri.decodestring(ours) == crlf, quopri.encodestring(text).replace(b'\n', b'\r\n').hex())
)");
	ASSERT_EQ(lines.size(), texts.size());
	for(size_t i = 0; i < texts.size(); i++) {
		SCOPED_TRACE(i);
		String crlf = texts[i];
		crlf.Replace("\n", "\r\n");
		EXPECT_TRUE(lines[i].StartsWith("True "));
		EXPECT_EQ(QPDecode(HexDecode(lines[i].Mid(5))), crlf);
	}
}

TEST(HtmlEscape, EscapesAndKeeps) {
	EXPECT_EQ(HtmlEscape("\x1f\t<a href=\"x\">'&'</a>\xe9"),
	          "&nbsp;&#9;&lt;a href=&quot;x&quot;&gt;'&amp;'&lt;/a&gt;\xe9");
	EXPECT_EQ(HtmlEscape("\x01\x1e"), "&#1;&#30;");
	EXPECT_EQ(HtmlEscape(""), "");
}

TEST(HtmlEscape, PythonUnescapesItBack) {
	std::vector<String> records;
	// Python reads &nbsp; as U+00A0 and drops references to control characters other than
	// tab, LF and CR.
	String all = "\t\n\r";
	for(int c = 32; c < 256; c++)
		all.Cat(c);
	records.push_back(all);
	records.push_back("<p class=\"a&b\">it's</p>");
	for(String& r : records)
		r = HtmlEscape(r) + String("\0", 1) + r;
	std::vector<String> lines = PythonOverRecords("html", records, R"(
for r in records:
    escaped, raw = r.split(b'\0', 1)
    print(html.unescape(escaped.decode('latin-1')).encode('latin-1') == raw)
)");
	EXPECT_EQ(lines, (std::vector<String>{"True", "True"}));
}

TEST(MimeCharsetName, Table) {
	EXPECT_EQ(MimeCharsetName(1), "ISO-8859-1");
	EXPECT_EQ(MimeCharsetName(11), "ISO-8859-13");
	EXPECT_EQ(MimeCharsetName(14), "ISO-8859-16");
	EXPECT_EQ(MimeCharsetName(15), "windows-1250");
	EXPECT_EQ(MimeCharsetName(23), "windows-1258");
	EXPECT_EQ(MimeCharsetName(253), "us-ascii");
	EXPECT_EQ(MimeCharsetName(255), "UTF-8");
	EXPECT_EQ(MimeCharsetName(24), "");
	EXPECT_EQ(MimeCharsetName(254), "");
	DefaultCharsetScope scope;
	SetDefaultCharset(17);
	EXPECT_EQ(MimeCharsetName(0), "windows-1252");
	SetDefaultCharset(CHARSET_UTF8);
	EXPECT_EQ(MimeCharsetName(0), "UTF-8");
}
