// The walker: its walk of a 2,000-page nginx site on loopback (tracing on, as shipped, and
// off) against `wget --spider -r` crawling the same site and `curl --parallel --parallel-max
// 60` fetching the URLs the walk found; its URL extraction from a 10 MB page of links of one
// scheme against `grep -oE` on the same bytes; its CPU use once the queue is exhausted; and
// its heap bytes per URL after 100,000 URLs beyond the texts of the rows.
#include "WalkerFixtures.h"
#include "Timing.h"

#include <stdio.h>

using namespace Qel;
using namespace QelTest;
using namespace QelBench;

namespace {

const int PAGES = 2000;

double CpuSeconds() {
	FILETIME created, exited, kernel, user;
	GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
	auto s = [](const FILETIME& t) { return (((uint64)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
	return s(kernel) + s(user);
}

struct Run {
	double seconds = 1e9;
	int    pages = 0;
	double PerSecond() const { return pages / seconds; }
};

void Best(Run& best, const Run& r) {
	if(r.seconds < best.seconds)
		best = r;
}

Run Walk(const String& seed, std::vector<std::string> *urls = nullptr) {
	TestWalker w;
	Run r;
	double t = Now();
	w.Seed(seed);
	while(!w.Idle())
		w.Pass();
	r.seconds = Now() - t;
	r.pages = w.finished.RowCount();
	if(urls)
		for(int i = 0; i < w.urls.GetCount(); i++)
			urls->push_back(w.urls.GetKey(i).Begin());
	return r;
}

// A host command timed from here; its exit code is not looked at (wget answers 8 when some
// page was a 404).
double Host(WalkerSite& site, const std::string& script, String *out = nullptr) {
	double t = Now();
	site.dir.Shell(script.c_str(), out);
	return Now() - t;
}

Run Wget(WalkerSite& site) {
	Run r;
	String out;
	r.seconds = Host(site, "rm -rf wget && mkdir wget && cd wget && wget --spider -r -l inf -nv -e robots=off -o log " +
	                           std::string(site.Seed().Begin()) + "; grep -c ' URL:' log", &out);
	r.pages = atoi(out.Begin());
	return r;
}

Run Curl(WalkerSite& site, const std::vector<std::string>& urls) {
	String config;
	for(const std::string& u : urls)
		config.Cat(("url = \"" + u + "\"\noutput = \"/dev/null\"\n").c_str());
	SaveFile(site.dir("urls.cfg"), config);
	Run r;
	r.seconds = Host(site, "curl --parallel --parallel-max 60 -s --compressed -L -K urls.cfg");
	r.pages = (int)urls.size();
	return r;
}

void WalkAgainstPeers() {
	WalkerSite site;
	if(!site.server.port || site.Make(PAGES) != 0) {
		printf("walk: no site\n");
		return;
	}
	std::vector<std::string> urls;
	Walk(site.Seed(), &urls); // warms the server's file cache; gives curl its list
	Run traced, plain, wget, curl;
	for(int run = 0; run < 3; run++) {
		HttpRequest::SetTrace(true);
		Best(traced, Walk(site.Seed()));
		HttpRequest::SetTrace(false);
		Best(plain, Walk(site.Seed()));
		Best(wget, Wget(site));
		Best(curl, Curl(site, urls));
	}
	printf("walk of %d URLs, tracing on (as shipped) vs wget --spider -r: %.2fx (%.0f vs %.0f pages/s; goal 3x)\n",
	       traced.pages, traced.PerSecond() / wget.PerSecond(), traced.PerSecond(), wget.PerSecond());
	printf("walk, tracing off vs wget --spider -r: %.2fx (%.0f pages/s)\n", plain.PerSecond() / wget.PerSecond(),
	       plain.PerSecond());
	printf("walk, tracing on vs curl --parallel-max 60 on its URL list: %.2fx (%.0f pages/s; goal 0.5x)\n",
	       traced.PerSecond() / curl.PerSecond(), curl.PerSecond());
	printf("walk, tracing off vs curl --parallel-max 60: %.2fx\n", plain.PerSecond() / curl.PerSecond());
}

// 10 MB of one https link after another, which cost the Part's scan a search for "http://"
// over the rest of the page at every link.
void ExtractionAgainstGrep() {
	const char link[] = "https://127.0.0.1/a/b ";
	String page;
	while(page.GetLength() < 10 * 1024 * 1024)
		page.Cat(link);
	PeerFolder dir{"walker-extract"};
	SaveFile(dir("page.txt"), page);
	int found = 0;
	double ours = Measure([&] {
		TestWalker w;
		w.Seed("http://127.0.0.1/");
		w.ExtractUrls(page, 0);
		found = w.urls.GetCount();
	}, 5);
	double scan = Measure([&] {
		UrlScanner s(page);
		const char *u;
		int n;
		while(s.Next(u, n))
			found++;
	}, 5);
	double grep = Measure([&] { dir.Shell("grep -oE 'https?://[.:0-9A-Za-z%/_]*' page.txt > /dev/null"); }, 5);
	printf("URL extraction, 10 MB of links of one scheme vs grep -oE: %.2fx (%.0f vs %.0f MB/s; goal 1x); "
	       "the scan alone %.2fx\n", grep / ours, 10 / ours, 10 / grep, grep / scan);
}

// Once the queue is exhausted each pass waits for window input; the Part's loop polled.
void IdleCpu() {
	WalkerSite site;
	if(!site.server.port || site.Make(20) != 0)
		return;
	TestWalker w;
	w.Seed(site.Seed());
	while(!w.Idle())
		w.Pass();
	double cpu = CpuSeconds(), t = Now();
	while(Now() - t < 10)
		w.Pass();
	double ours = (CpuSeconds() - cpu) / (Now() - t);
	// The Part's loop: the empty wait set answers at once.
	cpu = CpuSeconds(), t = Now();
	while(Now() - t < 1) {
		ProcessEvents();
		SocketWaitSet().Wait(10);
	}
	double polling = (CpuSeconds() - cpu) / (Now() - t);
	// An event loop alone, woken every 10 ms (the period of the window system's timer).
	cpu = CpuSeconds(), t = Now();
	while(Now() - t < 5) {
		ProcessEvents();
		WaitForEvents(10);
	}
	double events = (CpuSeconds() - cpu) / (Now() - t);
	printf("CPU with the queue exhausted: %.2f%% of a core (goal under 1%%); the polling loop %.0f%%, "
	       "an event loop with 10 ms waits %.2f%%\n", ours * 100, polling * 100, events * 100);
}

// 100,000 URLs met and finished: the URL map, the queue and the rows, less the texts.
void HeapPerUrl() {
	const int N = 100000;
	int64 texts = 0;
	int before = MemoryUsedKb();
	{
		TestWalker w;
		{
			String page;
			for(int i = 0; i < N; i++)
				page.Cat(Sprintf("<a href=\"http://127.0.0.1:8460/p/%d.html\">x</a>\n", i));
			w.Seed("http://127.0.0.1:8460/");
			w.ExtractUrls(page, 0);
		}
		while(!w.queue.IsEmpty()) {
			int n = w.queue.Head();
			w.queue.DropHead();
			String outcome = Sprintf("200 OK (%d bytes)", 1000 + n % 50000);
			texts += w.urls.GetKey(n).GetLength() + outcome.GetLength();
			w.finished.AppendRow3(w.urls.GetKey(n), outcome, n);
		}
		int after = MemoryUsedKb();
		printf("heap per URL after %d URLs beyond the row texts: %.0f bytes (goal at most 300)\n", w.urls.GetCount(),
		       ((after - before) * 1024.0 - texts) / w.urls.GetCount());
	}
}

} // namespace

int main() {
	ExtractionAgainstGrep();
	HeapPerUrl();
	IdleCpu();
	WalkAgainstPeers();
	return 0;
}
