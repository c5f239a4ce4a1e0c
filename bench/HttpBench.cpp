// The application's walk loop (60 HttpRequests, one 10 ms wait and one Step each per pass)
// over nginx serving the tests' 2,000-page site, over http and then https, against
// `curl --parallel --parallel-max 60` fetching the URL list the walk found from the same
// server (reusing its connections, and with a new connection per URL as the walk makes), and
// (over http) against a minimal non-blocking Winsock select loop fetching that list and
// decoding its pages: pages per second as ratios, the median of rounds taken in turns with
// the spread of the rounds, and the CPU time per page.
#include <Core/SSL/SSL.h>

#include "HttpFixtures.h"
#include "Timing.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <zlib.h>
#include <windows.h>

using namespace Qel;
using namespace QelTest;
using namespace QelBench;

namespace {

const int PAGES = 2000;
const int IN_FLIGHT = 60;

double CpuSeconds() {
	FILETIME created, exited, kernel, user;
	GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
	auto s = [](const FILETIME& t) { return (((uint64)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e7; };
	return s(kernel) + s(user);
}

// The application's user agent, which every side sends.
const char AGENT[] = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:11.0) Gecko/20100101 Firefox/11.0";

struct Run {
	double seconds = 1e9;
	double cpu = 0;
	int    pages = 0;
	size_t bytes = 0; // of the pages kept
	int    passes = 0; // of the loop: waits
};

// The walk; the URLs it fetched, and where each ended after its redirects.
Run OurWalk(const std::string& seed, std::vector<std::string> *urls = nullptr,
            std::vector<std::string> *finals = nullptr) {
	Run r;
	double cpu = CpuSeconds(), t = Now();
	std::vector<WalkPage> pages = Walk(seed.c_str(), nullptr, IN_FLIGHT);
	r.seconds = Now() - t;
	r.cpu = CpuSeconds() - cpu;
	r.pages = (int)pages.size();
	int failed = 0;
	for(const WalkPage& p : pages) {
		failed += p.status != 200;
		if(urls)
			urls->push_back(std::string(p.url.Begin(), p.url.GetLength()));
		if(finals) {
			std::string u(p.url.Begin(), p.url.GetLength());
			finals->push_back(u.substr(0, u.find('/', u.find("//") + 2)) + p.path.Begin());
		}
	}
	if(failed)
		printf("walk: %d of %d pages failed\n", failed, r.pages);
	return r;
}

// The walk's loop over a list: at most 60 requests, one 10 ms wait and one Step each per
// pass; each Step reads at most chunk bytes of a body.
Run OurLoop(const std::vector<std::string>& urls, int chunk = 4096) {
	Run r;
	double cpu = CpuSeconds(), t = Now();
	std::vector<std::unique_ptr<HttpRequest>> requests;
	size_t next = 0;
	while(next < urls.size() || !requests.empty()) {
		while(next < urls.size() && requests.size() < IN_FLIGHT) {
			auto q = std::make_unique<HttpRequest>(urls[next++].c_str());
			q->SetUserAgent(AGENT);
			q->SetTimeout(0);
			q->SetChunkSize(chunk);
			requests.push_back(std::move(q));
		}
		SocketWaitSet w;
		for(auto& q : requests)
			w.Add(q->GetSocket(), q->GetWaitEvents());
		w.Wait(10);
		r.passes++;
		for(size_t i = 0; i < requests.size();)
			if(requests[i]->Step())
				i++;
			else {
				r.pages++;
				r.bytes += requests[i]->GetContent().GetLength();
				if(!requests[i]->IsSuccess())
					printf("%s\n", requests[i]->GetErrorText().Begin());
				requests.erase(requests.begin() + i);
			}
	}
	r.seconds = Now() - t;
	r.cpu = CpuSeconds() - cpu;
	return r;
}

// curl on the host: every URL of the list to /dev/null, redirects followed, gzip decoded.
// With close, a new connection per URL (as HttpRequest makes), else curl reuses them.
Run Curl(PeerFolder& dir, const std::vector<std::string>& urls, const std::string& cacert, bool close = false) {
	String config;
	for(const std::string& u : urls)
		config.Cat(("url = \"" + u + "\"\noutput = \"/dev/null\"\n").c_str());
	SaveFile(dir("urls.cfg"), config);
	String out;
	std::string script = "TIMEFORMAT='%U %S'; time curl --parallel --parallel-max " + Num(IN_FLIGHT) +
	                     " -s -S --compressed -L -K urls.cfg" + (cacert.empty() ? "" : " --cacert " + cacert) +
	                     (close ? " -H 'Connection: close'" : "");
	Run r;
	double t = Now();
	if(dir.Shell(("exec bash -c \"" + script + "\"").c_str(), &out) != 0)
		printf("curl failed: %s\n", out.Begin());
	r.seconds = Now() - t;
	double user = 0, sys = 0;
	int    last = out.GetLength() > 1 ? out.ReverseFind('\n', out.GetLength() - 2) + 1 : 0;
	sscanf(out.Begin() + last, "%lf %lf", &user, &sys);
	r.cpu = user + sys;
	r.pages = (int)urls.size();
	return r;
}

// What a program must do with an answer to have its page, as HttpRequest does: find the end
// of the header, take a chunked body out of its chunks and inflate a gzip-encoded one.
std::string PlainPage(const std::string& answer) {
	size_t head = answer.find("\r\n\r\n");
	if(head == std::string::npos)
		return std::string();
	std::string header = answer.substr(0, head + 2), body;
	size_t at = head + 4;
	if(header.find("\r\nTransfer-Encoding: chunked\r\n") != std::string::npos)
		for(;;) {
			size_t size = strtoul(answer.c_str() + at, nullptr, 16);
			at = answer.find("\r\n", at);
			if(size == 0 || at == std::string::npos)
				break;
			body.append(answer, at + 2, size);
			at += 2 + size + 2;
		}
	else
		body = answer.substr(at);
	if(header.find("\r\nContent-Encoding: gzip\r\n") == std::string::npos)
		return body;
	std::string page;
	z_stream z = {};
	inflateInit2(&z, 16 + MAX_WBITS);
	z.next_in = (Bytef *)body.data();
	z.avail_in = (uInt)body.size();
	char out[4096];
	int r;
	do {
		z.next_out = (Bytef *)out;
		z.avail_out = sizeof(out);
		r = inflate(&z, Z_NO_FLUSH);
		page.append(out, sizeof(out) - z.avail_out);
	} while(r == Z_OK);
	inflateEnd(&z);
	return page;
}

// The least a program must do to fetch the list over http and have its pages: a
// non-blocking connect, the request HttpRequest sends, every byte until the server closes
// (one 64 KB receive buffer for all), the page decoded as above; one select of at most
// 10 ms per pass.
Run PlainLoop(const std::vector<std::string>& urls) {
	struct Conn {
		SOCKET      s;
		std::string request;
		size_t      sent = 0;
		std::string answer;
	};
	Run r;
	double cpu = CpuSeconds(), t = Now();
	std::vector<Conn> conns;
	size_t next = 0;
	size_t bytes = 0;
	std::vector<char> buffer(65536);
	while(next < urls.size() || !conns.empty()) {
		while(next < urls.size() && conns.size() < IN_FLIGHT) {
			const std::string& u = urls[next++];
			size_t host = u.find("//") + 2, slash = u.find('/', host);
			std::string hostport = u.substr(host, slash - host);
			sockaddr_in a = {};
			a.sin_family = AF_INET;
			a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			a.sin_port = htons((u_short)atoi(hostport.c_str() + hostport.find(':') + 1));
			Conn c;
			c.s = socket(AF_INET, SOCK_STREAM, 0);
			u_long on = 1;
			ioctlsocket(c.s, FIONBIO, &on);
			connect(c.s, (sockaddr *)&a, sizeof(a));
			c.request = "GET " + u.substr(slash) + " HTTP/1.1\r\nURL: " + u + "\r\nHost: " + hostport +
			            "\r\nConnection: close\r\nAccept: */*\r\nAccept-Encoding: gzip\r\nUser-Agent: " +
			            AGENT + "\r\n\r\n";
			conns.push_back(std::move(c));
		}
		fd_set rd, wr;
		FD_ZERO(&rd);
		FD_ZERO(&wr);
		for(Conn& c : conns)
			FD_SET(c.s, c.sent < c.request.size() ? &wr : &rd);
		timeval tv = {0, 10000};
		select(0, &rd, &wr, nullptr, &tv);
		r.passes++;
		for(size_t i = 0; i < conns.size();) {
			Conn& c = conns[i];
			bool over = false;
			if(FD_ISSET(c.s, &wr)) {
				int n = send(c.s, c.request.data() + c.sent, int(c.request.size() - c.sent), 0);
				if(n > 0)
					c.sent += n;
			}
			else if(FD_ISSET(c.s, &rd)) {
				int n = recv(c.s, buffer.data(), (int)buffer.size(), 0);
				if(n > 0)
					c.answer.append(buffer.data(), n);
				over = n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK);
			}
			if(over) {
				closesocket(c.s);
				bytes += PlainPage(c.answer).size();
				conns.erase(conns.begin() + i);
				r.pages++;
			}
			else
				i++;
		}
	}
	r.seconds = Now() - t;
	r.cpu = CpuSeconds() - cpu;
	r.bytes = bytes;
	return r;
}

double PagesPerSecond(const Run& r) { return r.pages / r.seconds; }

// Rounds of runs taken in turns: the median of each side, the spread of its rounds, and
// the median and spread of the ratio of the runs of one round.
struct Series {
	std::vector<Run> runs;

	void   Add(const Run& r) { runs.push_back(r); }
	double Rate(double q) const { // q 0 the slowest round, 0.5 the median, 1 the fastest
		std::vector<double> v;
		for(const Run& r : runs)
			v.push_back(PagesPerSecond(r));
		std::sort(v.begin(), v.end());
		return Quantile(v, q);
	}
	double Cpu() const { // ms per page, the median
		std::vector<double> v;
		for(const Run& r : runs)
			v.push_back(r.cpu * 1000 / r.pages);
		std::sort(v.begin(), v.end());
		return Quantile(v, 0.5);
	}
	static double Quantile(const std::vector<double>& sorted, double q) {
		if(sorted.empty())
			return 0;
		double at = q * (sorted.size() - 1);
		size_t i = (size_t)at;
		return i + 1 < sorted.size() ? sorted[i] + (sorted[i + 1] - sorted[i]) * (at - i) : sorted[i];
	}
};

void Report(const char *what, const Series& ours, const Series& peer, const char *peerName) {
	std::vector<double> ratio;
	for(size_t i = 0; i < ours.runs.size() && i < peer.runs.size(); i++)
		ratio.push_back(PagesPerSecond(ours.runs[i]) / PagesPerSecond(peer.runs[i]));
	std::sort(ratio.begin(), ratio.end());
	printf("%s, %d pages: HttpRequest vs %s: %.2fx (rounds %.2f-%.2f; median %.0f vs %.0f pages/s, "
	       "rounds %.0f-%.0f vs %.0f-%.0f; CPU %.2f vs %.2f ms per page)\n",
	       what, ours.runs.empty() ? 0 : ours.runs[0].pages, peerName, Series::Quantile(ratio, 0.5),
	       ratio.empty() ? 0 : ratio.front(), ratio.empty() ? 0 : ratio.back(), ours.Rate(0.5),
	       peer.Rate(0.5), ours.Rate(0), ours.Rate(1), peer.Rate(0), peer.Rate(1), ours.Cpu(), peer.Cpu());
}

const int ROUNDS = 9;
const int LOOP_PAIRS = 3;

void Measure(const char *what, const std::string& seed, PeerFolder& dir, const std::string& cacert,
             bool plain) {
	std::vector<std::string> urls, finals;
	OurWalk(seed, &urls, &finals); // warms the server's file cache; gives the lists
	Series walk, curl, closing, ours, wide, loop, wideLoop;
	for(int round = 0; round < ROUNDS; round++) {
		// Each pair's order changes from round to round, so that neither side always runs
		// on a server or a machine its peer has just warmed or loaded.
		bool first = round % 2 == 0;
		if(first)
			walk.Add(OurWalk(seed));
		curl.Add(Curl(dir, urls, cacert));
		closing.Add(Curl(dir, urls, cacert, true));
		if(!first)
			walk.Add(OurWalk(seed));
		if(plain) {
			// The loops against each other in adjacent pairs, ABBA, several per round: the
			// load of a shared machine drifts more slowly than a pair takes.
			for(int pair = 0; pair < LOOP_PAIRS; pair++)
				if((round * LOOP_PAIRS + pair) % 2 == 0) {
					ours.Add(OurLoop(finals));
					loop.Add(PlainLoop(finals));
				}
				else {
					loop.Add(PlainLoop(finals));
					ours.Add(OurLoop(finals));
				}
			wide.Add(OurLoop(finals, 65536));
			wideLoop.Add(loop.runs.back());
		}
	}
	if(plain && ours.runs[0].bytes != loop.runs[0].bytes)
		printf("the loops kept different pages: %zu vs %zu bytes\n", ours.runs[0].bytes, loop.runs[0].bytes);
	Report(what, walk, curl, "curl --parallel (host) on the URLs it found");
	Report(what, walk, closing, "the same curl with a new connection per URL (Connection: close)");
	if(plain) {
		Report("loop over the final URLs (no redirects)", ours, loop, "plain Winsock select loop");
		Report("the same with 64 KB read steps", wide, wideLoop, "plain Winsock select loop");
	}
}

} // namespace

// `HttpBench calls`: each http loop once over the same list, between marks on stderr, for
// counting the system calls of each under a tracer (WINEDEBUG=+winsock, strace).
int CountCalls() {
	NginxSite site("bench-calls", PAGES, false);
	std::vector<std::string> urls, finals;
	OurWalk(site.Seed(), &urls, &finals);
	finals.resize(std::min<size_t>(finals.size(), 500));
	fprintf(stderr, "== HttpRequest loop, %d pages\n", (int)finals.size());
	Run ours = OurLoop(finals);
	fprintf(stderr, "== plain loop, %d pages\n", (int)finals.size());
	Run plain = PlainLoop(finals);
	fprintf(stderr, "== end\n");
	printf("%d pages: %d and %d waits (HttpRequest loop and plain loop)\n", (int)finals.size(), ours.passes,
	       plain.passes);
	return 0;
}

// `HttpBench http` or `HttpBench https`: only that walk, three times after a warm-up, with
// its speed and CPU time per page (for profiling).
int WalkOnly(bool tls) {
	std::string out;
	if(tls) {
		if(Peers::Get().Run({"/usr/bin/python3", QEL_SSL_PEERS "/makecerts.py"}, &out) != 0)
			return 1;
		std::string ca = Peers::Get().File("ca.pem");
		SetEnvironmentVariableA("SSL_CERT_FILE", ca.c_str());
		_putenv(("SSL_CERT_FILE=" + ca).c_str());
	}
	NginxSite site(tls ? "bench-https" : "bench-http", PAGES, tls, Peers::Get().HostFolder());
	OurWalk(site.Seed(tls));
	for(int i = 0; i < 3; i++) {
		Run r = OurWalk(site.Seed(tls));
		printf("walk of %s, %d pages: %.0f pages/s, CPU %.2f ms per page\n", tls ? "https" : "http", r.pages,
		       r.pages / r.seconds, r.cpu * 1000 / r.pages);
	}
	return 0;
}

int main(int argc, char **argv) {
	if(argc > 1 && !strcmp(argv[1], "calls"))
		return CountCalls();
	if(argc > 1 && (!strcmp(argv[1], "http") || !strcmp(argv[1], "https")))
		return WalkOnly(!strcmp(argv[1], "https"));
	std::string out;
	if(Peers::Get().Run({"/usr/bin/python3", QEL_SSL_PEERS "/makecerts.py"}, &out) != 0) {
		printf("makecerts failed: %s\n", out.c_str());
		return 1;
	}
	std::string ca = Peers::Get().File("ca.pem");
	SetEnvironmentVariableA("SSL_CERT_FILE", ca.c_str());
	_putenv(("SSL_CERT_FILE=" + ca).c_str());
	{
		NginxSite site("bench-http", PAGES, false);
		Measure("walk of http", site.Seed(), site.dir, "", true);
	}
	{
		NginxSite site("bench-https", PAGES, true, Peers::Get().HostFolder());
		Measure("walk of https", site.Seed(true), site.dir, Peers::Get().HostFolder() + "/ca.pem", false);
	}
	return 0;
}
