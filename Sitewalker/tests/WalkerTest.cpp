// The walker as its user meets it, in-process: the window and its tables, the URLs a page
// adds, the path of a finished URL, opening a URL, and walks over nginx on loopback.
#include "NetFixtures.h"
#include "WalkerFixtures.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

using namespace Qel;
using namespace QelTest;

namespace {

std::vector<std::string> Texts(ArrayCtrl& table, int index) {
	std::vector<std::string> r;
	for(int i = 0; i < table.RowCount(); i++)
		r.push_back(table.CellValue(i, index).ToString().Begin());
	return r;
}

std::vector<std::string> Headers(ArrayCtrl& table) {
	std::vector<std::string> r;
	for(int i = 0; i < table.GetHeader().GetCount(); i++)
		r.push_back(table.GetHeader().TabAt(i).GetText().Begin());
	return r;
}

int msecs() { return (int)GetTickCount(); }

// The highest of n new handles, the table's lowest free slots (Wine reports no handle
// count): a handle that leaked takes a slot and pushes it up.
uintptr_t HandleRoom(int n = 1000) {
	std::vector<HANDLE> h(n);
	for(HANDLE& e : h)
		e = CreateEventA(nullptr, FALSE, FALSE, nullptr);
	uintptr_t top = 0;
	for(HANDLE e : h) {
		top = std::max(top, (uintptr_t)e);
		CloseHandle(e);
	}
	return top;
}

// Messages to the calling thread every 20 ms while it lives, as a window would get them.
class MessageWaker {
public:
	MessageWaker() : thread(GetCurrentThreadId()), poster([this] {
		while(!stop) {
			PostThreadMessageA(thread, WM_NULL, 0, 0);
			Sleep(20);
		}
	}) {}
	~MessageWaker() {
		stop = true;
		poster.join();
	}

private:
	DWORD             thread;
	std::atomic<bool> stop{false};
	std::thread       poster;
};

std::vector<std::string> recordedUrls;

intptr_t RecordUrl(const wchar *url) {
	recordedUrls.push_back(Utf16ToUtf8(WString(url)).Begin());
	return 33;
}

} // namespace

TEST(Walker, WindowWithThreeEmptyTablesAtTheirPlaces) {
	TestWalker w;
	EXPECT_EQ(Utf16ToUtf8(w.GetTitle()), "Sitewalker");
	EXPECT_EQ(w.GetLayoutId(), "WalkerLayout");
	struct {
		ArrayCtrl& table;
		const char *id;
		int x, y, cx, cy;
		std::vector<std::string> headers;
	} tables[] = {
		{w.work, "work", 4, 4, 356, 500, {"URL", "Status"}},
		{w.finished, "finished", 364, 4, 312, 324, {"Finished", "Response"}},
		{w.path, "path", 364, 332, 312, 172, {"Path"}},
	};
	w.PlaceRect(Rect(0, 0, 1000, 800)); // enlarged: the tables keep their places
	for(auto& t : tables) {
		Size pos = LayoutZoomSize(t.x, t.y), size = LayoutZoomSize(t.cx, t.cy);
		EXPECT_EQ(t.table.PlacedRect(), Rect(pos.cx, pos.cy, pos.cx + size.cx, pos.cy + size.cy)) << t.id;
		EXPECT_EQ(t.table.GetLayoutId(), t.id);
		EXPECT_EQ(Headers(t.table), t.headers) << t.id;
		EXPECT_EQ(t.table.RowCount(), 0) << t.id;
	}
	Size size = LayoutZoomSize(WALKER_LAYOUT_CX, WALKER_LAYOUT_CY);
	EXPECT_GE(w.MinimumSize().cx, size.cx);
	EXPECT_GE(w.MinimumSize().cy, size.cy);
}

TEST(Walker, PageAddsEachNewUrlOnceWithItsParent) {
	TestWalker w;
	w.Seed("http://127.0.0.1:1/");
	w.queue.DropHead();
	w.ExtractUrls("<a href=\"https://a.b/c?q=1\">x</a> http://d.e/f http://d.e/f", 0);
	w.ExtractUrls("http://d.e/f https://a.b/c http:// x", 1);
	w.ExtractUrls("http:/", 2);
	w.ExtractUrls("", 2);
	std::vector<std::string> keys;
	std::vector<int> parents, queued;
	for(int i = 0; i < w.urls.GetCount(); i++) {
		keys.push_back(w.urls.GetKey(i).Begin());
		parents.push_back(i ? w.urls[i] : -1);
	}
	while(!w.queue.IsEmpty()) {
		queued.push_back(w.queue.Head());
		w.queue.DropHead();
	}
	EXPECT_EQ(keys, (std::vector<std::string>{"http://127.0.0.1:1/", "https://a.b/c", "http://d.e/f", "http://"}));
	EXPECT_EQ(parents, (std::vector<int>{-1, 0, 0, 1}));
	EXPECT_EQ(queued, (std::vector<int>{1, 2, 3}));
}

TEST(Walker, SelectedRowShowsThePathFromTheSeed) {
	TestWalker w;
	w.Seed("http://s/");
	w.ExtractUrls("http://a/ http://b/", 0);
	w.ExtractUrls("http://c/", 2);
	w.finished.AppendRow3("http://c/", "200 OK (1 bytes)", 3);
	w.finished.AppendRow3("http://s/", "200 OK (1 bytes)", 0);
	w.finished.AppendRow3("http://a/", "200 OK (1 bytes)", 1);
	w.finished.SetCursor(0);
	EXPECT_EQ(Texts(w.path, 0), (std::vector<std::string>{"http://s/", "http://b/", "http://c/"}));
	w.finished.SetCursor(1);
	EXPECT_EQ(Texts(w.path, 0), (std::vector<std::string>{"http://s/"}));
	w.finished.SetCursor(2);
	EXPECT_EQ(Texts(w.path, 0), (std::vector<std::string>{"http://s/", "http://a/"}));
	w.finished.DropCursor();
	EXPECT_EQ(w.path.RowCount(), 0);
}

TEST(Walker, OpeningAUrlPutsItOnTheClipboardAndHandsItToTheBrowser) {
	TestWalker w;
	w.path.AppendRow1("http://127.0.0.1:9/a");
	w.path.AppendRow1("https://127.0.0.1:9/b");
	w.path.SetCursor(1);
	recordedUrls.clear();
	ShellOpener__ old = SetShellOpener__(RecordUrl);
	w.OpenUrl(w.path);
	w.path.DropCursor();
	w.OpenUrl(w.path);
	SetShellOpener__(old);
	EXPECT_EQ(ReadClipboardText(), "");
	EXPECT_EQ(recordedUrls, (std::vector<std::string>{"https://127.0.0.1:9/b", ""}));
	w.path.SetCursor(0);
	SetShellOpener__(RecordUrl);
	w.OpenUrl(w.path);
	SetShellOpener__(old);
	EXPECT_EQ(ReadClipboardText(), "http://127.0.0.1:9/a");
}

// The seed links to 100 pages at once: 60 of them run, the others start as requests end,
// in the order found. A 404 page's links are not followed.
TEST(Walker, AtMostSixtyRequestsRunAndTheRestFollowInOrder) {
	WalkerSite site;
	ASSERT_NE(site.server.port, 0);
	ASSERT_EQ(site.Make(130), 0);
	ASSERT_EQ(site.dir.Shell(("printf '<a href=\"" + site.Base() + "/p/1.html\">1</a>' > html/404.html").c_str()), 0);
	TestWalker w;
	w.Seed(site.Seed());
	int started = 0; // URL numbers below it have started
	for(int start = msecs(); !w.Idle() && msecs() - start < 60000;) {
		w.Pass();
		ASSERT_LE(w.work.RowCount(), 60);
		ASSERT_EQ(w.work.RowCount(), w.requests.GetCount());
		for(PageRequest& r : w.requests)
			if(r.urlNumber >= started) {
				ASSERT_EQ(r.urlNumber, started);
				started++;
			}
	}
	EXPECT_TRUE(w.Idle());
	EXPECT_EQ(w.maxWorkRows, 60);
	EXPECT_EQ(started, w.urls.GetCount());
	EXPECT_EQ(w.finished.RowCount(), w.urls.GetCount());
	EXPECT_EQ(Utf16ToUtf8(w.GetTitle()), Sprintf("%d URLs found", w.urls.GetCount()));
	EXPECT_EQ(Headers(w.finished), (std::vector<std::string>{
		Sprintf("Finished (%d)", w.finished.RowCount()).Begin(),
		Sprintf("Response (%d KB)", int(w.totalBytes >> 10)).Begin()}));
	int missing = 0;
	for(int i = 0; i < w.finished.RowCount(); i++)
		if(w.finished.CellValue(i, 1).ToString().StartsWith("404 Not Found (")) {
			int n = w.finished.CellValue(i, 2).GetInt();
			for(int k = 0; k < w.urls.GetCount(); k++)
				EXPECT_NE(k && w.urls[k] == n, true) << "a URL from 404 page " << n;
			missing++;
		}
	EXPECT_GT(missing, 0);
}

// Closing the window with 60 requests in flight: the walker is gone at once and every
// connection and handle with it.
TEST(Walker, DestroyedWithSixtyRequestsInFlightClosesThemAtOnce) {
	WalkerSite site;
	ASSERT_NE(site.server.port, 0);
	ASSERT_EQ(site.dir.Shell(("mkdir -p html/slow && for i in $(seq 0 99); do head -c 200000 /dev/zero | tr '\\0' x"
	                          " > html/slow/$i.html; printf '<a href=\"" + site.Base() +
	                          "/slow/%d.html\">x</a>\\n' $i >> html/index.html; done").c_str()), 0);
	WaitForEvents(0); // the window core's first wait starts its watch thread, once a process
	uintptr_t room = HandleRoom();
	auto *w = new TestWalker;
	w->Seed(site.Seed());
	w->OpenUnowned();
	for(int start = msecs(); msecs() - start < 30000 && site.Connections() < 60;)
		for(int i = 0; i < 20; i++)
			w->Pass();
	ASSERT_EQ(w->requests.GetCount(), 60);
	EXPECT_EQ(site.Connections(), 60);
	EXPECT_GE(HandleRoom(), room + 60 * sizeof(HANDLE)); // the probe sees the sockets
	w->CloseWindow();
	EXPECT_FALSE(w->IsWindowOpen());
	int start = msecs();
	delete w;
	EXPECT_LT(msecs() - start, 1000);
	int open = 60;
	for(int t = msecs(); msecs() - t < 5000 && (open = site.Connections()) > 0;)
		Sleep(50);
	EXPECT_EQ(open, 0);
	EXPECT_LE(HandleRoom(), room);
}

// With nothing in flight a pass used to poll without waiting, spinning a core; it now
// waits for window input, briefly.
TEST(Walker, IdlePassesWaitInsteadOfSpinning) {
	TestWalker w;
	w.OpenUnowned();
	auto cpu = [] {
		FILETIME created, exited, kernel, user;
		GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
		auto s = [](const FILETIME& t) { return (((uint64)t.dwHighDateTime << 32) | t.dwLowDateTime) / 1e4; };
		return s(kernel) + s(user); // ms
	};
	double used = cpu();
	int start = msecs(), passes = 0;
	while(msecs() - start < 500) {
		w.Pass();
		passes++;
	}
	double share = (cpu() - used) / (msecs() - start);
	EXPECT_LT(share, 0.25) << passes << " passes";
	EXPECT_LT(passes, 500);
	w.CloseWindow();
}

// Requests that wait on a server that never answers cost nothing: the passes go on (window
// messages keep coming), yet none of them is stepped until its time-out; a request whose
// answer comes is stepped at once and ends; the time-outs and retries of the others still
// come, each a new connection, and end them with the request's own error text.
TEST(Walker, WaitingRequestsAreSteppedOnlyWhenTheyHaveSomethingToDo) {
	TcpSocket silent, answering; // the silent one never accepts: connections wait in its backlog
	ASSERT_TRUE(silent.Listen(0, 64, false, false, LOOPBACK));
	ASSERT_TRUE(answering.Listen(0, 64, false, false, LOOPBACK));
	std::string base = "http://127.0.0.1:";
	TestWalker w;
	w.Seed((base + std::to_string(LocalPort(answering)) + "/page").c_str());
	std::string links;
	for(int i = 1; i <= 5; i++)
		links += base + std::to_string(LocalPort(silent)) + "/s" + std::to_string(i) + " ";
	w.ExtractUrls(links.c_str(), 0);

	MessageWaker waker;
	TcpSocket server;
	server.SetTimeout(0);
	bool accepted = false;
	auto sent = [&] {
		for(PageRequest& r : w.requests)
			if(r.GetPhase() != HttpRequest::HEADER)
				return false;
		return w.requests.GetCount() == 6;
	};
	for(int start = msecs(); msecs() - start < 10000 && !(accepted && sent());) {
		w.Pass();
		if(!accepted)
			accepted = server.Accept(answering);
	}
	ASSERT_TRUE(accepted && sent());
	std::vector<int> steps(6);
	for(int i = 0; i < 6; i++)
		w.requests[i].WhenDo = [&steps, i] { steps[i]++; };

	// The passes follow the messages (one every 20 ms) and the frames, no more: a wait that
	// a look at the sockets ended at once would spin.
	int passes = 0;
	for(int start = msecs(); msecs() - start < 500; passes++)
		w.Pass();
	EXPECT_GE(passes, 5);
	EXPECT_LE(passes, 100);
	EXPECT_EQ(steps, std::vector<int>(6, 0)) << passes << " passes";

	server.SetTimeout(5000);
	ASSERT_TRUE(server.PutAll("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nhello"));
	for(int start = msecs(); msecs() - start < 5000 && w.finished.RowCount() < 1;)
		w.Pass();
	ASSERT_EQ(w.finished.RowCount(), 1);
	EXPECT_EQ(w.finished.CellValue(0, 1).ToString(), "200 OK (5 bytes)");
	EXPECT_GE(steps[0], 1);
	EXPECT_EQ(std::vector<int>(steps.begin() + 1, steps.end()), std::vector<int>(5, 0));

	for(PageRequest& r : w.requests) {
		r.SetRequestTimeout(1500);
		r.SetMaxRetries(1);
	}
	for(int start = msecs(); msecs() - start < 20000 && w.finished.RowCount() < 6;)
		w.Pass();
	ASSERT_EQ(w.finished.RowCount(), 6);
	for(int i = 1; i < 6; i++) {
		EXPECT_TRUE(w.finished.CellValue(i, 1).ToString().EndsWith("connection timed out"))
			<< w.finished.CellValue(i, 1).ToString().Begin();
		EXPECT_LE(steps[i], 10) << "request " << i;
	}
	int connections = 0;
	for(TcpSocket c; c.SetTimeout(0), c.Accept(silent);)
		connections++;
	EXPECT_EQ(connections, 10) << "each request and its retry";
}

// Connects that never complete (the server's backlog is full) cost nothing after their grace
// either: each request is stepped once when the grace ends, then not until its time-out.
TEST(Walker, ConnectsThatNeverCompleteWaitPastTheirGrace) {
	TcpSocket stuck;
	std::vector<std::unique_ptr<TcpSocket>> fill;
	ASSERT_TRUE(ListenStuck(stuck, fill));
	std::string base = "http://127.0.0.1:" + std::to_string(LocalPort(stuck)) + "/c";
	TestWalker w;
	w.Seed((base + "0").c_str());
	w.ExtractUrls((base + "1 " + base + "2").c_str(), 0);
	MessageWaker waker;
	auto connecting = [&] {
		for(PageRequest& r : w.requests)
			if(r.GetSocket() < 0 || r.GetPhase() <= HttpRequest::DNS)
				return false;
		return w.requests.GetCount() == 3;
	};
	for(int start = msecs(); msecs() - start < 5000 && !connecting();)
		w.Pass();
	ASSERT_TRUE(connecting());
	std::vector<int> steps(3);
	for(int i = 0; i < 3; i++)
		w.requests[i].WhenDo = [&steps, i] { steps[i]++; };
	int passes = 0;
	for(int start = msecs(); msecs() - start < 23000; passes++)
		w.Pass();
	for(int i = 0; i < 3; i++)
		EXPECT_LE(steps[i], 3) << "request " << i << " of " << passes << " passes";
}
