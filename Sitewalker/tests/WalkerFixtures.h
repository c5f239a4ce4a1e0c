// Shared helpers of the walker's tests: a walker whose members the tests read, and the
// walker's site served by nginx on loopback.
#pragma once

#include <Sitewalker/Sitewalker.h>
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "Peers.h"

#include <string>

namespace QelTest {

struct TestWalker : Qel::Sitewalker {
	using Sitewalker::queue;
	using Sitewalker::urls;
	using Sitewalker::requests;
	using Sitewalker::totalBytes;
	using Sitewalker::maxWorkRows;

	bool Idle() const { return queue.IsEmpty() && requests.IsEmpty(); }
};

// nginx on a free loopback port over an empty html/ folder; pages are written after it
// started, since their links name its port.
struct WalkerSite {
	PeerFolder dir{"walker-site"};
	PeerServer server;

	WalkerSite() {
		EXPECT_EQ(dir.Shell("mkdir -p html"), 0);
		server = Peers::Get().Start({"/bin/sh", SITEWALKER_SITE "/serve", dir.Name(), "{port}"}, "getrlimit");
	}
	~WalkerSite() { Peers::Get().Stop(server); }

	std::string Base() const { return "http://127.0.0.1:" + std::to_string(server.port); }
	Qel::String Seed() const { return (Base() + "/").c_str(); }

	// makesite.py with these arguments after the folder and the page count.
	int Make(int pages, const std::string& more = "") {
		return dir.Shell(("python3 " SITEWALKER_SITE "/makesite.py html " + std::to_string(pages) + " " +
		                  Base() + " " + more).c_str());
	}
	// The connections nginx holds open.
	int Connections() {
		Qel::String out;
		dir.Shell(("ss -Htn state established '( sport = :" + std::to_string(server.port) + " )' | wc -l").c_str(), &out);
		return atoi(out.Begin());
	}
};

} // namespace QelTest
