// UrlInfo's parts and parameters, and the %-escaping against Python's urllib.parse.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(UrlInfo, AllPartsInTheUsualOrder) {
	UrlInfo u;
	u.Parse("ht%74p://us%20er:pa%3Ass@ho%2Dst:8%30/pa%20th/x?q=a%20b&n=1#fr%20ag");
	EXPECT_EQ(u.url, "ht%74p://us%20er:pa%3Ass@ho%2Dst:8%30/pa%20th/x?q=a%20b&n=1#fr%20ag");
	EXPECT_EQ(u.scheme, "http");
	EXPECT_EQ(u.username, "us%20er"); // the user part and the host keep their escapes
	EXPECT_EQ(u.password, "pa%3Ass");
	EXPECT_EQ(u.host, "ho%2Dst");
	EXPECT_EQ(u.port, "80");
	EXPECT_EQ(u.path, "/pa th/x");
	EXPECT_EQ(u.query, "q=a b&n=1");
	EXPECT_EQ(u.fragment, "fr ag");
	EXPECT_EQ(u["q"], "a b");
	EXPECT_EQ(u["n"], "1");
	EXPECT_EQ(u["missing"], "");
}

TEST(UrlInfo, PartsByTheRules) {
	const struct {
		const char *url, *scheme, *host, *port, *path, *query, *fragment, *username;
	} cases[] = {
	    {"//host/p", "", "host", "", "/p", "", "", ""},
	    {"/single", "", "single", "", "", "", "", ""},
	    {"host:81", "", "host", "81", "", "", "", ""},
	    {"http://h/p?a=1#frag?x", "http", "h", "", "/p", "a=1", "frag?x", ""},
	    {"http://h/p?a?b=1", "http", "h", "", "/p?a", "b=1", "", ""}, // the last '?' counts
	    {"http://h/p#a#b", "http", "h", "", "/p#a", "", "b", ""},
	    {"http://h/a@b/c", "http", "b", "", "/c", "", "", "h/a"},     // '@' ends the user part
	    {"http://[::1]:8080/x", "http", "[", ":1]:8080", "/x", "", "", ""}, // no IPv6 rule
	    {"https://h:443", "https", "h", "443", "", "", "", ""},
	    {"", "", "", "", "", "", "", ""},
	};
	for(const auto& c : cases) {
		SCOPED_TRACE(c.url);
		UrlInfo u;
		u.Parse(c.url);
		EXPECT_EQ(u.scheme, c.scheme);
		EXPECT_EQ(u.host, c.host);
		EXPECT_EQ(u.port, c.port);
		EXPECT_EQ(u.path, c.path);
		EXPECT_EQ(u.query, c.query);
		EXPECT_EQ(u.fragment, c.fragment);
		EXPECT_EQ(u.username, c.username);
	}
}

TEST(UrlInfo, QueryParameters) {
	UrlInfo u;
	u.Parse("http://h/?b=2&a=1&a=2&x[]=1&x[]=2&amp=%26&twice=%2526&.x=1&@y=2&&e=&=v&c=d=e");
	ASSERT_EQ(u.parameters.GetCount(), 7);
	const char *names[] = {"b", "a", "amp", "twice", "", "e", "c"};
	const char *values[] = {"2", "2", "&", "%26", "v", "", "d=e"};
	for(int i = 0; i < 7; i++) {
		EXPECT_EQ(u.parameters.GetKey(i), names[i]); // in the order of first appearance
		EXPECT_EQ(u.parameters[i], values[i]);
	}
	const Vector<String>& x = u.GetArray("x");
	ASSERT_EQ(x.GetCount(), 2);
	EXPECT_EQ(x[0], "1");
	EXPECT_EQ(x[1], "2");
	EXPECT_TRUE(u.GetArray("b").IsEmpty());
	EXPECT_TRUE(u.GetArray("nothing").IsEmpty());

	// A new Parse starts from nothing; a move leaves the source empty.
	u.Parse("http://other/");
	EXPECT_TRUE(u.parameters.IsEmpty());
	EXPECT_TRUE(u.array_parameters.IsEmpty());
	UrlInfo v;
	v.Parse("http://h:1/p?a=1");
	UrlInfo w = std::move(v);
	EXPECT_EQ(w["a"], "1");
	EXPECT_TRUE(v.host.IsEmpty() && v.parameters.IsEmpty());
}

TEST(UrlInfo, AgreesWithUrlsplitOnWellFormedUrls) {
	const char *urls[] = {
	    "http://example.com/",
	    "https://user:secret@www.example.org:8443/a/b%20c/d.html?x=1&y=%C3%A9#top",
	    "ftp://files.example.net/pub/file.tar.gz",
	    "http://127.0.0.1:8080/cgi-bin/q?search=a+b&page=2",
	    "http://host/path;params?q#f",
	};
	PeerFolder tmp("urlsplit");
	String list;
	for(const char *url : urls)
		list = list + url + "\n";
	ASSERT_TRUE(SaveFile(tmp("urls.txt"), list));
	String out;
	ASSERT_EQ(tmp.Shell(R"(/usr/bin/python3 - <<'EOF'
from urllib.parse import urlsplit, unquote_plus
for url in open('urls.txt').read().split():
    u = urlsplit(url)
    print('|'.join([u.scheme, u.hostname or '', str(u.port or ''), u.username or '', u.password or '',
                    unquote_plus(u.path), unquote_plus(u.query), u.fragment]))
EOF)", &out), 0) << out.Begin();
	std::vector<String> lines = Lines(out);
	ASSERT_EQ(lines.size(), std::size(urls));
	for(size_t i = 0; i < lines.size(); i++) {
		UrlInfo u;
		u.Parse(urls[i]);
		EXPECT_EQ(u.scheme + "|" + u.host + "|" + u.port + "|" + u.username + "|" + u.password + "|" +
		              u.path + "|" + u.query + "|" + u.fragment,
		          lines[i]);
	}
}

TEST(UrlCoding, EncodeAndDecode) {
	EXPECT_EQ(UrlEncode("a b&c~"), "a+b%26c%7E");
	EXPECT_EQ(UrlDecode("a+b%26c%7E"), "a b&c~");
	EXPECT_EQ(UrlEncode(String()), "");
	const struct {
		const char *in, *out;
	} decode[] = {
	    {"%zz", "%zz"}, {"%", "%"}, {"50%", "50%"}, {"%4", "%4"}, {"%u12", "%u12"},
	    {"%u0041%U0062", "Ab"}, {"%4a%4A", "JJ"}, {"%u004", "%u004"}, {"a%", "a%"},
	};
	for(const auto& c : decode)
		EXPECT_EQ(UrlDecode(c.in), c.out) << c.in;
	// An escape counts only when its digits lie inside the range given.
	EXPECT_EQ(UrlDecode("%41", 2), "%4");
	{
		DefaultCharsetScope scope;
		SetDefaultCharset(CHARSET_UTF8);
		EXPECT_EQ(UrlDecode("%u20AC"), "\xE2\x82\xAC");
	}
}

TEST(UrlCoding, AgreesWithUrllib) {
	String all;
	for(int c = 0; c < 256; c++)
		all.Cat(c);
	String samples[] = {all, Noise(3000, 5), "plain-text_1.2", "a b  c"};
	PeerFolder tmp("urllib");
	StringStream records;
	for(const String& s : samples) {
		records.Put32(s.GetLength());
		records.Put(s);
		String e = UrlEncode(s);
		records.Put32(e.GetLength());
		records.Put(e);
	}
	ASSERT_TRUE(SaveFile(tmp("records.bin"), records.GetResult()));
	String out;
	ASSERT_EQ(tmp.Shell(R"(/usr/bin/python3 - <<'EOF'
import struct
from urllib.parse import quote_plus, unquote_to_bytes
d = open('records.bin', 'rb').read()
i = 0
while i < len(d):
    n, = struct.unpack_from('<i', d, i); raw = d[i + 4:i + 4 + n]; i += 4 + n
    n, = struct.unpack_from('<i', d, i); ours = d[i + 4:i + 4 + n]; i += 4 + n
    assert unquote_to_bytes(ours.replace(b'+', b' ')) == raw
    # Python leaves '~' as it is, which ours escapes.
    print(quote_plus(raw, safe='').replace('~', '%7E'))
EOF)", &out), 0) << out.Begin();
	std::vector<String> lines = Lines(out);
	ASSERT_EQ(lines.size(), std::size(samples));
	for(size_t i = 0; i < lines.size(); i++) {
		EXPECT_EQ(UrlEncode(samples[i]), lines[i]);
		EXPECT_EQ(UrlDecode(lines[i]), samples[i]);
	}
}
