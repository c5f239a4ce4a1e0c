// The application's walk loop over real servers: nginx serving a generated site of 2,000
// pages over http (chunked, gzip, redirects), and the same walk through tinyproxy.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Every page of the site was walked once, ended with 200 and holds its file; the walk met
// plain bodies, redirects and (unless a proxy speaks HTTP/1.0 to nginx, which then neither
// compresses nor chunks) gzip-encoded chunks.
void ExpectWholeSite(const NginxSite& site, const std::vector<WalkPage>& pages, bool codings = true) {
	int html = 0, gzip = 0, chunked = 0, plain = 0, redirected = 0;
	for(const WalkPage& p : pages) {
		EXPECT_EQ(p.phase, HttpRequest::FINISHED) << p.url.Begin() << ": " << p.error.Begin();
		EXPECT_EQ(p.status, 200) << p.url.Begin();
		EXPECT_TRUE(p.body == site.File(p.path)) << p.url.Begin() << " -> " << p.path.Begin();
		html += p.path.EndsWith(".html") && p.url.EndsWith(".html");
		gzip += p.gzip;
		chunked += p.chunked;
		plain += !p.gzip && !p.chunked;
		redirected += p.redirects > 0;
	}
	EXPECT_EQ(html, site.pages);
	if(codings) {
		EXPECT_GT(gzip, site.pages / 3);
		EXPECT_GT(chunked, site.pages / 3);
	}
	EXPECT_GT(plain, site.pages / 10);
	EXPECT_GT(redirected, site.pages / 10);
}

} // namespace

TEST(HttpWalk, WholeSiteOverHttp) {
	NginxSite site("site-http", 2000, false);
	ASSERT_NE(site.Port(), 0);
	std::vector<WalkPage> pages = Walk(site.Seed().c_str());
	ExpectWholeSite(site, pages);
}

// Basic credentials go with every request; digest ones answer each 401 of lighttpd.
TEST(HttpWalk, AuthenticatedSitesOfLighttpd) {
	Lighttpd server(150);
	ASSERT_NE(server.Port(), 0);
	for(const char *kind : {"basic", "digest"}) {
		std::string seed = server.Url(std::string("/") + kind + "/0.html");
		std::vector<WalkPage> pages = Walk(seed.c_str(), [](HttpRequest& r) {
			r.SetUsername("user").SetPassword("secret");
		});
		int html = 0;
		for(const WalkPage& p : pages) {
			EXPECT_EQ(p.status, 200) << kind << " " << p.url.Begin() << ": " << p.error.Begin();
			EXPECT_TRUE(p.body == server.SiteFile(p.path)) << p.url.Begin();
			html += p.url.EndsWith(".html");
		}
		EXPECT_EQ(html, 150) << kind;
	}
	for(const char *kind : {"basic", "digest"}) {
		std::string url = server.Url(std::string("/") + kind + "/0.html");
		HttpRequest wrong(url.c_str());
		wrong.SetUsername("user").SetPassword("wrong").SetMaxRedirects(2); // lighttpd waits 1 s each
		RunSteps(wrong);
		EXPECT_EQ(wrong.GetStatusCode(), 401) << kind;
		EXPECT_EQ(wrong.GetPhase(), HttpRequest::FINISHED);
		HttpRequest kept(url.c_str()); // the 401 answered on the same connection
		kept.SetUsername("user").SetPassword("secret").SetKeepAlive();
		RunSteps(kept);
		EXPECT_EQ(kept.GetStatusCode(), 200) << kind << ": " << kept.GetErrorText().Begin();
	}
}

// Plain requests through tinyproxy, which takes them in absolute form and asks nginx in
// HTTP/1.0.
TEST(HttpWalk, ThroughTinyproxy) {
	NginxSite site("site-proxied", 300, false);
	Tinyproxy proxy;
	ASSERT_NE(site.Port(), 0);
	ASSERT_NE(proxy.Port(), 0);
	std::vector<WalkPage> pages = Walk(site.Seed().c_str(), [&](HttpRequest& r) {
		r.SetProxy(proxy.Address().c_str());
	});
	ExpectWholeSite(site, pages, false);
}
