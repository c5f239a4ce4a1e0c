// Sitewalker: the link walker. One window that walks the web from a seed URL with up to 60
// requests in flight and shows the requests in progress, the finished ones and the path
// that led to the selected one in three tables.
#pragma once

#include <Widgets/Widgets.h>
#include <Core/SSL/SSL.h>

#include "UrlScan.h"
#include "WalkerLayout.h"

namespace Qel {

// One request of the walk: the URL number it fetches beside the request, and what the walk
// knows of it: whether it has something to do, and the phase its row of work shows.
struct PageRequest : HttpRequest {
	int  urlNumber = 0;
	bool due = true;      // step it in this pass: it has just started or has something to do
	int  shownPhase = -1; // none yet
};

class Sitewalker : public WithWalkerLayout<TopWindow> {
public:
	enum { MAX_REQUESTS = 60 };

	Sitewalker();
	~Sitewalker() override;

	// Asks for the seed, opens the window and walks until the window is closed.
	void Run();

	// The steps of Run: the seed becomes URL 0 and the head of the queue; one pass of the
	// loop dispatches the window messages, starts requests, waits and steps every request.
	void Seed(const String& url);
	void Pass();

	// Queues the new URLs of a page, each with the page's number as its parent.
	void ExtractUrls(const String& body, int parent);

	void ShowPath();
	void OpenUrl(ArrayCtrl& table);

	// The seed the prompt offers: the setting Sitewalker_Seed.
	static String DefaultSeed();
	// Switches request tracing with bodies on; the log keeps one older copy beside it when
	// it reaches the size Sitewalker_LogSizeLimit.
	static void TraceToLog();

protected:
	SocketWatch             watch;       // tells the requests' socket events; outlives them
	RingVector<int>         queue;       // URL numbers to fetch, first in first out
	HashMap<String, int>    urls;        // every URL met, by number; the value is its parent
	OwnerArray<PageRequest> requests;    // in flight, in the order started
	int64                   totalBytes = 0;

	int maxWorkRows = 0; // the most rows work has held
	int changes = 0;     // counts what a table dump shows: ended requests, paths
	int dumped = -1;     // the count of the last dump

	// The header texts and the caption go to the window at most once a frame: what the
	// last start and end set, kept until then.
	int frameTick = 0;      // when the window was last brought up to date
	int frameGap = 0;       // and how long after that the next frame is due
	int startedRows = -1;   // work's rows after the last start
	int captionUrls = -1;   // the URLs found at the last successful end

	bool settled = false;   // every socket waits, watched; none stepped or started since

private:
	void StartRequests();
	void WaitForSockets(bool eventsDone);
	bool Settle();
	bool MarkReadySockets();
	int  DueIn();
	void StepRequests();
	int  WorkRow(int i, const String& url);
	void EndRequest(int i, int workRow);
	void ShowProgress();
	void DumpWhenIdle();
};

} // namespace Qel
