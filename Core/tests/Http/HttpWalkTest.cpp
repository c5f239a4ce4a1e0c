// The application's walk loop over real servers: nginx serving a generated site of 2,000
// pages over http (chunked, gzip, redirects), and the same walk through tinyproxy.
#include "HttpFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Every page of the site was walked once, ended with 200 and holds its file.
void ExpectWholeSite(const NginxSite& site, const std::vector<WalkPage>& pages) {
	int html = 0;
	for(const WalkPage& p : pages) {
		EXPECT_EQ(p.phase, HttpRequest::FINISHED) << p.url.Begin() << ": " << p.error.Begin();
		EXPECT_EQ(p.status, 200) << p.url.Begin();
		EXPECT_TRUE(p.body == site.File(p.path)) << p.url.Begin() << " -> " << p.path.Begin();
		html += p.path.EndsWith(".html") && p.url.EndsWith(".html");
	}
	EXPECT_EQ(html, site.pages);
}

} // namespace

TEST(HttpWalk, WholeSiteOverHttp) {
	NginxSite site("site-http", 2000, false);
	ASSERT_NE(site.Port(), 0);
	std::vector<WalkPage> pages = Walk(site.Seed().c_str());
	ExpectWholeSite(site, pages);
}
