// HTTP client fixtures: the scripted server (peers/httppeer.py), the generated site that
// nginx serves (peers/makesite.py, peers/nginx-site.conf), lighttpd with basic and digest
// authentication, tinyproxy, and the application's windowless walk loop.
#pragma once

#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "NetFixtures.h"
#include "Peers.h"

#include <deque>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace QelTest {

inline std::string Num(int n) { return std::to_string(n); }

// How often needle occurs in s.
inline int Count(const Qel::String& s, const char *needle) {
	int n = 0;
	for(int i = s.Find(needle); i >= 0; i = s.Find(needle, i + 1))
		n++;
	return n;
}

// A host program started by a shell script; ready once the script prints READY, stopped at
// the end. "{port}" in the script is the server's port, "$0" its folder.
struct HostServer {
	PeerFolder dir;
	PeerServer server;

	explicit HostServer(const char *name) : dir(name) {}
	~HostServer() { Peers::Get().Stop(server); }
	void Start(const std::string& script, const char *ready = "READY") {
		server = Peers::Get().Start({"/bin/sh", "-c", "cd \"$0\" || exit 1\n" + script,
		                             dir.Name(), "{port}"},
		                            ready);
	}
	int         Port() const { return server.port; }
	// The file behind a request path of a server whose root is the folder html.
	Qel::String SiteFile(const Qel::String& path) const {
		std::string p(path.Begin(), path.GetLength());
		for(char& c : p)
			if(c == '/')
				c = '\\';
		return Qel::LoadFile(dir(("html" + p).c_str()));
	}
	std::string Url(const std::string& path, const char *host = "127.0.0.1", bool https = false) const {
		return std::string(https ? "https://" : "http://") + host + ":" + Num(server.port) + path;
	}
};

// Waits in the script until a server started in the background listens on port $1.
inline const char *WAIT_LISTENING =
	"python3 -c 'import socket,sys,time\n"
	"for _ in range(300):\n"
	"    try: socket.create_connection((\"127.0.0.1\", int(sys.argv[1]))).close(); break\n"
	"    except OSError: time.sleep(0.05)' \"$1\"\n";

// peers/httppeer.py: canned answers, echoes of the request, digest checks, a tunnel.
struct HttpPeer : HostServer {
	// With a certificate name (of the TLS tests' certificates), over TLS.
	explicit HttpPeer(const char *name = "httppeer", const std::string& cert = "") : HostServer(name) {
		std::string tls = cert.empty() ? "" : " ../" + cert + ".pem ../" + cert + ".key";
		Start("exec python3 " + PeerScript("httppeer.py") + " \"$1\" ." + tls);
	}
	// The whole answer to /raw/name.
	void Answer(const char *name, const Qel::String& bytes) {
		EXPECT_TRUE(Qel::SaveFile(dir(name), bytes));
	}
	Qel::String Requests() const { return Qel::LoadFile(dir("requests.log")); }
};

// The site of peers/makesite.py under /h/ (its links say http://127.0.0.1:port) or /s/
// (https://localhost:port), served by nginx over http or with the TLS tests' certificate.
struct NginxSite : HostServer {
	int pages;

	NginxSite(const char *name, int pages, bool https, const std::string& certs = "")
		: HostServer(name), pages(pages) {
		std::string prefix = https ? "s" : "h";
		std::string tls = https ? "ssl_certificate " + certs + "/good.pem;\n"
		                          "ssl_certificate_key " + certs + "/good.key;\n" : "";
		Start("mkdir -p tmp html\n"
		      "printf '" + tls + "' > tls.conf\n"
		      "sed -e \"s/@PORT@/$1/\" -e \"s/@SSL@/" + (https ? "ssl" : "") + "/\" " +
		      PeerScript("nginx-site.conf") + " > nginx.conf\n"
		      "python3 " + PeerScript("makesite.py") + " html/" + prefix + " " +
		      (https ? "https://localhost:" : "http://127.0.0.1:") + "$1/" + prefix + " " +
		      Num(pages) + "\n"
		      "exec nginx -p \"$PWD/\" -e stderr -c \"$PWD/nginx.conf\"",
		      "getrlimit");
	}
	std::string Seed(bool https = false) const {
		return https ? Url("/s/0.html", "localhost", true) : Url("/h/0.html");
	}
	Qel::String File(const Qel::String& path) const { return SiteFile(path); }
};

// lighttpd serving a site of pages under /basic/ and another under /digest/ (realm "qel",
// user "user", password "secret"), with links in the form http://127.0.0.1:port/basic/N.html.
struct Lighttpd : HostServer {
	explicit Lighttpd(int pages) : HostServer("lighttpd") {
		Start("for a in basic digest; do python3 " + PeerScript("makesite.py") +
		      " html/$a http://127.0.0.1:$1/$a " + Num(pages) + " plain; done\n"
		      "printf 'user:qel:%s\\n' $(printf user:qel:secret | md5sum | cut -c1-32) > users\n"
		      "sed -e \"s|@PORT@|$1|\" -e \"s|@DIR@|$PWD|\" " + PeerScript("lighttpd.conf") +
		      " > lighttpd.conf\n"
		      "lighttpd -D -f lighttpd.conf &\n" + std::string(WAIT_LISTENING) +
		      "echo READY\nwait");
	}
};

// tinyproxy on 127.0.0.1: plain requests in absolute form and CONNECT tunnels to any port.
struct Tinyproxy : HostServer {
	Tinyproxy() : HostServer("tinyproxy") {
		Start("sed -e \"s/@PORT@/$1/\" " + PeerScript("tinyproxy.conf") + " > tinyproxy.conf\n"
		      "exec tinyproxy -d -c tinyproxy.conf",
		      "Accepting connections");
	}
	std::string Address() const { return "127.0.0.1:" + Num(server.port); }
};

// The absolute links of a page, as the application finds them.
inline std::vector<Qel::String> PageLinks(const Qel::String& body) {
	std::vector<Qel::String> links;
	auto urlChar = [](int c) {
		return c == '.' || c == ':' || c == '%' || c == '/' || c == '_' || (c >= '0' && c <= '9') ||
		       (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
	};
	const char *s = body.Begin(), *e = body.End();
	for(const char *p = s; p < e; p++)
		if((e - p > 7 && memcmp(p, "http://", 7) == 0) || (e - p > 8 && memcmp(p, "https://", 8) == 0)) {
			const char *q = p;
			while(q < e && urlChar((Qel::byte)*q))
				q++;
			links.push_back(Qel::String(p, q));
			p = q - 1;
		}
	return links;
}

// One ended request of a walk.
struct WalkPage {
	Qel::String url;
	Qel::String path; // where the request ended up, after redirects
	int         phase;
	int         status;
	Qel::String body;
	Qel::String error;
	bool        gzip;    // the body came gzip-encoded
	bool        chunked; // in chunks
	int         redirects;
};

// The application's walk without a window: at most maxInFlight requests, one SocketWaitSet
// wait of 10 ms per pass, one Step of every request per pass; each request gets its URL, the
// application's user agent, socket time-out 0, then setup. The links of 2xx bodies are
// queued once each.
inline std::vector<WalkPage> Walk(const Qel::String& seed,
                                  std::function<void (Qel::HttpRequest&)> setup = nullptr,
                                  int maxInFlight = 60) {
	std::set<std::string> seen = {std::string(seed.Begin(), seed.GetLength())};
	std::deque<Qel::String> queue = {seed};
	std::vector<std::unique_ptr<Qel::HttpRequest>> requests;
	std::vector<Qel::String> urls;
	std::vector<WalkPage> done;
	while(!queue.empty() || !requests.empty()) {
		while(!queue.empty() && (int)requests.size() < maxInFlight) {
			auto r = std::make_unique<Qel::HttpRequest>();
			r->SetUrl(queue.front()).SetUserAgent("Mozilla/5.0 (Windows NT 6.1; WOW64; rv:11.0) Gecko/20100101 Firefox/11.0");
			r->SetTimeout(0);
			if(setup)
				setup(*r);
			urls.push_back(queue.front());
			queue.pop_front();
			requests.push_back(std::move(r));
		}
		Qel::SocketWaitSet w;
		for(auto& r : requests)
			w.Add(r->GetSocket(), r->GetWaitEvents());
		w.Wait(10);
		for(size_t i = 0; i < requests.size();) {
			Qel::HttpRequest& r = *requests[i];
			r.Step();
			if(r.GetPhase() != Qel::HttpRequest::FINISHED && r.GetPhase() != Qel::HttpRequest::FAILED) {
				i++;
				continue;
			}
			done.push_back({urls[i], r.GetPath(), r.GetPhase(), r.GetStatusCode(), r.GetBody(),
			                r.IsError() ? r.GetErrorText() : Qel::String(),
			                r["content-encoding"] == "gzip", r["transfer-encoding"] == "chunked",
			                r.GetRedirectCount()});
			if(r.IsSuccess())
				for(const Qel::String& link : PageLinks(r.GetBody()))
					if(seen.insert(std::string(link.Begin(), link.GetLength())).second)
						queue.push_back(link);
			requests.erase(requests.begin() + i);
			urls.erase(urls.begin() + i);
		}
	}
	return done;
}

} // namespace QelTest

namespace QelTest {

// Runs a request as the walk does: socket time-out 0, one Step, then a wait of at most 10 ms
// for its socket.
inline void RunSteps(Qel::HttpRequest& r) {
	r.SetTimeout(0);
	while(r.Step()) {
		Qel::SocketWaitSet w;
		w.Add(r.GetSocket(), r.GetWaitEvents());
		w.Wait(10);
	}
}

// The "host:port: " prefix of a request's own error texts.
inline std::string ErrorPrefix(int port, const char *host = "127.0.0.1") { return std::string(host) + ":" + Num(port) + ": "; }

} // namespace QelTest
