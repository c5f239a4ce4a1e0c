// The application's walk loop (60 HttpRequests, one 10 ms wait and one Step each per pass)
// over nginx serving the tests' 2,000-page site, over http and then https, against
// `curl --parallel --parallel-max 60` fetching the URL list the walk found from the same
// server (reusing its connections, and with a new connection per URL as the walk makes), and
// (over http) against a minimal non-blocking Winsock select loop fetching that
// list: pages per second as ratios, and the CPU time per page.
#include <Core/SSL/SSL.h>

#include "HttpFixtures.h"
#include "Timing.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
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

struct Run {
	double seconds = 1e9;
	double cpu = 0; // of the best run
	int    pages = 0;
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
			q->SetTimeout(0);
			q->SetChunkSize(chunk);
			requests.push_back(std::move(q));
		}
		SocketWaitSet w;
		for(auto& q : requests)
			w.Add(q->GetSocket(), q->GetWaitEvents());
		w.Wait(10);
		for(size_t i = 0; i < requests.size();)
			if(requests[i]->Step())
				i++;
			else {
				r.pages++;
				if(!requests[i]->IsSuccess())
					printf("%s: %s\n", urls[i].c_str(), requests[i]->GetErrorText().Begin());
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

// The least a program must do to fetch the list over http: a non-blocking connect, the
// request, every byte until the server closes; one select of at most 10 ms per pass.
Run PlainLoop(const std::vector<std::string>& urls) {
	struct Conn {
		SOCKET      s;
		std::string request;
		size_t      sent = 0;
	};
	Run r;
	double cpu = CpuSeconds(), t = Now();
	std::vector<Conn> conns;
	size_t next = 0;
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
			c.request = "GET " + u.substr(slash) + " HTTP/1.1\r\nHost: " + hostport +
			            "\r\nConnection: close\r\nAccept-Encoding: gzip\r\n\r\n";
			conns.push_back(c);
		}
		fd_set rd, wr;
		FD_ZERO(&rd);
		FD_ZERO(&wr);
		for(Conn& c : conns)
			FD_SET(c.s, c.sent < c.request.size() ? &wr : &rd);
		timeval tv = {0, 10000};
		select(0, &rd, &wr, nullptr, &tv);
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
				over = n == 0 || (n < 0 && WSAGetLastError() != WSAEWOULDBLOCK);
			}
			if(over) {
				closesocket(c.s);
				conns.erase(conns.begin() + i);
				r.pages++;
			}
			else
				i++;
		}
	}
	r.seconds = Now() - t;
	r.cpu = CpuSeconds() - cpu;
	return r;
}

void Best(Run& best, const Run& r) {
	if(r.seconds < best.seconds)
		best = r;
}

double PagesPerSecond(const Run& r) { return r.pages / r.seconds; }

void Report(const char *what, const Run& ours, const Run& peer, const char *peerName) {
	printf("%s, %d pages: HttpRequest vs %s: %.2fx (%.0f vs %.0f pages/s; CPU %.2f vs %.2f ms "
	       "per page)\n",
	       what, ours.pages, peerName, PagesPerSecond(ours) / PagesPerSecond(peer), PagesPerSecond(ours),
	       PagesPerSecond(peer), ours.cpu * 1000 / ours.pages, peer.cpu * 1000 / peer.pages);
}

// Runs taken in turns, the best of each kept.
void Measure(const char *what, const std::string& seed, PeerFolder& dir, const std::string& cacert,
             bool plain) {
	std::vector<std::string> urls, finals;
	OurWalk(seed, &urls, &finals); // warms the server's file cache; gives the lists
	Run walk, curl, closing, ours, wide, loop;
	for(int run = 0; run < 5; run++) {
		Best(walk, OurWalk(seed));
		Best(curl, Curl(dir, urls, cacert));
		Best(closing, Curl(dir, urls, cacert, true));
		if(plain) {
			Best(ours, OurLoop(finals));
			Best(wide, OurLoop(finals, 65536));
			Best(loop, PlainLoop(finals));
		}
	}
	Report(what, walk, curl, "curl --parallel (host) on the URLs it found");
	Report(what, walk, closing, "the same curl with a new connection per URL (Connection: close)");
	if(plain) {
		Report("loop over the final URLs (no redirects)", ours, loop, "plain Winsock select loop");
		Report("the same with 64 KB read steps (the plain loop's)", wide, loop, "plain Winsock select loop");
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
	OurLoop(finals);
	fprintf(stderr, "== plain loop, %d pages\n", (int)finals.size());
	PlainLoop(finals);
	fprintf(stderr, "== end\n");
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
