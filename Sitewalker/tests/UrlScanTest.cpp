// The URL scan: which bytes belong to a URL, the URLs of a page in order, and the cost of a
// page that holds links of one scheme only.
#include <Core/Core.h>
#include <Sitewalker/UrlScan.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Qel;

namespace {

std::vector<std::string> Urls(const String& text) {
	std::vector<std::string> found;
	UrlScanner scan(text);
	const char *url;
	int length;
	while(scan.Next(url, length))
		found.emplace_back(url, length);
	return found;
}

} // namespace

TEST(UrlChar, ExactlyTheUrlBytes) {
	std::string expected = ".:%/_0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
	for(int c = -1; c <= 256; c++)
		EXPECT_EQ(IsUrlChar(c), c > 0 && c < 128 && expected.find(char(c)) != std::string::npos) << c;
}

TEST(UrlScan, UrlsInPageOrder) {
	struct Case {
		std::string text;
		std::vector<std::string> urls;
	} cases[] = {
		{"", {}},
		{"http:/", {}},
		{"http:// x", {"http://"}},
		{"<a href=\"https://a.b/c?d=1\">x</a> and http://e.f/g#h",
		 {"https://a.b/c", "http://e.f/g"}},
		{"http://host-name/x", {"http://host"}},
		{"xhttp://a hhttps://b httpx://c HTTP://d", {"http://a", "https://b"}},
		{"http://a/http://b", {"http://a/http://b"}},
		{"https://a:8080/%20_x.html~y", {"https://a:8080/%20_x.html"}},
		{"http://caf\xc3\xa9/", {"http://caf"}},
		{"end http://z", {"http://z"}},
		{"https:/", {}},
		{"https://", {"https://"}},
		{std::string("http://a\0http://b", 17), {"http://a", "http://b"}},
	};
	for(const Case& c : cases)
		EXPECT_EQ(Urls(String(c.text.data(), (int)c.text.size())), c.urls) << c.text;
}

// A page of links of one scheme once cost a search for the other scheme over the rest of the
// page at every link: about 10^12 byte reads for 10 MB. Each byte is now read about once.
TEST(UrlScan, OneSchemePageReadsEachByteAboutOnce) {
	for(const char *link : {"http://a.b/c ", "https://a.b/c "}) {
		String page;
		for(int i = 0; i < 100000; i++)
			page.Cat(link);
		UrlScanner scan(page);
		const char *url;
		int length, count = 0;
		while(scan.Next(url, length))
			count++;
		EXPECT_EQ(count, 100000);
		EXPECT_LE(scan.GetScanned(), 2 * (int64)page.GetLength()) << link;
	}
}
