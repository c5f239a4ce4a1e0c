// The walker: its walk of a 2,000-page nginx site on loopback as its user runs it (the
// program with its window shown on an X server of its own, the seed typed into the prompt,
// tracing on as shipped) against `wget --spider -r` crawling the same site and `curl
// --parallel --parallel-max 60` fetching the URLs the walk found, with a new connection per
// URL (the walker's way) and with kept ones; the connections it keeps in flight and its walk
// traced against untraced (in-process, the window open); the processor time of 60 requests
// waiting on a server that never answers; its URL extraction from a 10 MB page of links of
// one scheme against `grep -oE` on the same bytes; its CPU use once the queue is exhausted;
// and its heap bytes per URL after 100,000 URLs beyond the texts of the rows.
#include "WalkerFixtures.h"
#include "Timing.h"

#include <stdio.h>

#include <algorithm>
#include <sstream>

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

// Connections in flight, sampled every 10 ms while more than 60 URLs are queued.
struct InFlight {
	std::vector<int> samples;
	int              last = 0;

	void Sample(TestWalker& w) {
		if(w.queue.GetCount() <= 60 || GetElapsedTicks(last) < 10)
			return;
		last = GetElapsedTicks(0);
		int open = 0;
		for(PageRequest& r : w.requests)
			open += r.IsOpen();
		samples.push_back(open);
	}
	int Median() {
		if(samples.empty())
			return 0;
		std::sort(samples.begin(), samples.end());
		return samples[samples.size() / 2];
	}
	int Max() const { return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end()); }
};

// The walk in this program, its window open and shown.
Run Walk(const String& seed, std::vector<std::string> *urls = nullptr, InFlight *inFlight = nullptr) {
	TestWalker w;
	w.OpenUnowned();
	Run r;
	double t = Now();
	w.Seed(seed);
	while(!w.Idle()) {
		w.Pass();
		if(inFlight)
			inFlight->Sample(w);
	}
	r.seconds = Now() - t;
	r.pages = w.finished.RowCount();
	if(urls)
		for(int i = 0; i < w.urls.GetCount(); i++)
			urls->push_back(w.urls.GetKey(i).Begin());
	w.CloseWindow();
	return r;
}

// What walkpeer.py printed: the numbers after a line's first word.
std::vector<double> Field(const std::string& out, const char *name) {
	std::vector<double> v;
	size_t at = out.find(std::string(name) + " ");
	if(at == std::string::npos)
		return v;
	size_t end = out.find('\n', at);
	std::istringstream in(out.substr(at + strlen(name), end - at - strlen(name)));
	for(double x; in >> x;)
		v.push_back(x);
	return v;
}

// The program as its user runs it; the time from Enter in the prompt to the window goes to
// prompt.
Run UserWalk(WalkerSite& site, double& prompt) {
	std::string out;
	Run r;
	if(Peers::Get().Run({"/usr/bin/python3", QEL_BENCH_PEERS "/walkpeer.py", "walk", SITEWALKER_EXE,
	                     site.Seed().Begin()}, &out) != 0) {
		printf("walk: walkpeer.py failed: %s\n", out.c_str());
		return r;
	}
	r.seconds = Field(out, "seconds").at(0);
	r.pages = (int)Field(out, "finished").at(0);
	prompt = Field(out, "prompt").at(0);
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

// curl over the walk's URLs, 60 at a time; fresh: a new connection for each URL.
Run Curl(WalkerSite& site, const std::vector<std::string>& urls, bool fresh) {
	String config;
	for(const std::string& u : urls)
		config.Cat(("url = \"" + u + "\"\noutput = \"/dev/null\"\n").c_str());
	SaveFile(site.dir("urls.cfg"), config);
	Run r;
	r.seconds = Host(site, std::string("curl --parallel --parallel-max 60 -s --compressed -L ") +
	                           (fresh ? "-H 'Connection: close' " : "") + "-K urls.cfg");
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
	Run user, traced, plain, wget, fresh, kept;
	InFlight inFlight;
	double prompt = 1e9;
	for(int run = 0; run < 3; run++) {
		double p = 0;
		Best(user, UserWalk(site, p));
		prompt = std::min(prompt, p);
		Best(wget, Wget(site));
		Best(fresh, Curl(site, urls, true));
		Best(kept, Curl(site, urls, false));
		Sitewalker::TraceToLog(); // as the program does
		Best(traced, Walk(site.Seed(), nullptr, &inFlight));
		HttpRequest::SetTrace(false);
		Best(plain, Walk(site.Seed()));
	}
	printf("walk with the window open, tracing on, vs wget --spider -r: %.2fx (%.2f s against %.2f s, %d and %d "
	       "URLs; goal at least 1x)\n", wget.seconds / user.seconds, user.seconds, wget.seconds, user.pages, wget.pages);
	printf("walk with the window open, tracing on, vs curl with a new connection per URL: %.2fx (%.2f s for %d URLs; "
	       "goal at least 1x)\n", fresh.seconds / user.seconds, fresh.seconds, fresh.pages);
	printf("walk with the window open, tracing on, vs curl --parallel --parallel-max 60 (kept connections): %.2fx "
	       "(%.2f s)\n", kept.seconds / user.seconds, kept.seconds);
	printf("connections in flight while more than 60 URLs are queued: median %d, maximum %d (goal: median at least "
	       "50)\n", inFlight.Median(), inFlight.Max());
	printf("walk traced vs untraced, in this program with the window open: %.2fx (%.2f s against %.2f s; goal at "
	       "least 0.9x)\n", plain.seconds / traced.seconds, traced.seconds, plain.seconds);
	printf("the seed prompt closing before the walk (not counted above): %.2f s\n", prompt);
}

// 60 requests that wait on a server that never answers, in the program as its user runs it:
// the program and its wineserver together.
void WaitingCpu() {
	std::string out;
	if(Peers::Get().Run({"/usr/bin/python3", QEL_BENCH_PEERS "/walkpeer.py", "wait", SITEWALKER_EXE, "10"}, &out) != 0) {
		printf("waiting requests: walkpeer.py failed: %s\n", out.c_str());
		return;
	}
	std::vector<double> cpu = Field(out, "cpu");
	std::vector<double> waiting = Field(out, "waiting");
	printf("CPU with 60 requests waiting on a server that never answers: %.2f%% of a core, the program %.2f%% and its "
	       "wineserver %.2f%% (goal at most 1%%; %d connections held)\n", (cpu.at(0) + cpu.at(1)) * 100,
	       cpu.at(0) * 100, cpu.at(1) * 100, waiting.empty() ? 0 : (int)waiting[0]);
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
	// The program's start: its windows open and are painted as the user sees them.
	InitWindowCore();
	InitWidgetLibrary();
	InitWindowSystem(GetModuleHandleA(nullptr));
	ExtractionAgainstGrep();
	HeapPerUrl();
	IdleCpu();
	WalkAgainstPeers();
	WaitingCpu();
	return 0;
}
