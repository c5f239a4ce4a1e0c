// The walk: the seed prompt, the loop that keeps up to 60 requests in flight, the rows of
// ended requests and the URLs found in the pages.
#include "Sitewalker.h"

namespace Qel {

// Tests read the tables back from here: when the walk has nothing left to do and a table
// changed, they are written to this file (empty: never).
INI_STRING(Sitewalker_TableDump, "", "A file the walker writes its tables to whenever it falls idle (for tests)");

static const char sUserAgent[] =
	"Mozilla/5.0 (Windows NT 6.1; WOW64; rv:11.0) Gecko/20100101 Firefox/11.0";

void Sitewalker::Run() {
	String seed = DefaultSeed();
	if(!ValueEntryPrompt(seed, TranslateText("Trailscout"), TranslateText("Seed URL"), 0))
		return;
	Seed(seed);
	OpenOverActive();
	while(IsWindowOpen())
		Pass();
}

void Sitewalker::Seed(const String& url) {
	queue.AddTail(0);
	urls.AddKey(url);
}

void Sitewalker::Pass() {
	ProcessEvents();
	StartRequests();
	WaitForSockets();
	StepRequests();
	DumpWhenIdle();
}

void Sitewalker::StartRequests() {
	while(!queue.IsEmpty() && requests.GetCount() < MAX_REQUESTS) {
		int n = queue.Head();
		queue.DropHead();
		PageRequest& r = requests.Add();
		r.urlNumber = n;
		r.SetUrl(urls.GetKey(n));
		r.SetUserAgent(sUserAgent);
		r.SetTimeout(0);
		work.AppendRow1(urls.GetKey(n));
		work.GetHeader().TabAt(0).AssignText(FormatOne(TranslateText("URL (%d)"), work.RowCount()));
		maxWorkRows = std::max(maxWorkRows, work.RowCount());
	}
}

void Sitewalker::WaitForSockets() {
	// select answers at once for a set without sockets; while no request has one to wait
	// on (none in flight, or all of them resolving their host) the loop would spin a core,
	// so it waits for window input instead. Input, the window system's timer (due timed
	// calls) and calls from other threads end that wait at once. A host resolving on its
	// thread is looked at every 20 ms; with nothing in flight there is nothing to look at.
	bool sockets = false;
	SocketWaitSet set;
	for(PageRequest& r : requests) {
		set.Add(r.GetSocket(), r.GetWaitEvents());
		if(r.GetPhase() != HttpRequest::DNS)
			sockets = true;
	}
	if(sockets)
		set.Wait(10);
	else
		WaitForEvents(requests.IsEmpty() ? 1000 : 20);
}

void Sitewalker::StepRequests() {
	for(int i = 0; i < requests.GetCount();) {
		PageRequest& r = requests[i];
		r.Step();
		int q = work.FindRow(urls.GetKey(r.urlNumber), 0, 0);
		int phase = r.GetPhase();
		if(phase != HttpRequest::FINISHED && phase != HttpRequest::FAILED) {
			if(q >= 0)
				work.StoreCell(q, 1, r.GetPhaseName());
			i++;
		}
		else
			EndRequest(i, q);
	}
}

// Records request i, which has ended, as a row of finished, searches its page when it
// succeeded and removes it with its work row.
void Sitewalker::EndRequest(int i, int workRow) {
	PageRequest& r = requests[i];
	const String& body = r.GetBody();
	totalBytes += body.GetLength();
	String outcome;
	if(r.IsError())
		outcome = r.GetErrorText();
	else
		outcome = Sprintf("%d %s (%d bytes)", r.GetStatusCode(), r.GetReasonPhrase().Begin(), body.GetLength());
	finished.AppendRow3(urls.GetKey(r.urlNumber), outcome, r.urlNumber);
	HeaderCtrl& header = finished.GetHeader();
	header.TabAt(0).AssignText(FormatOne(TranslateText("Finished (%d)"), finished.RowCount()));
	header.TabAt(1).AssignText(FormatOne(TranslateText("Response (%` KB)"), totalBytes >> 10));
	if(r.GetPhase() == HttpRequest::FINISHED && r.GetStatusCode() >= 200 && r.GetStatusCode() <= 299) {
		ExtractUrls(body, r.urlNumber);
		SetCaption(FormatOne(TranslateText("%d URLs found"), urls.GetCount()));
	}
	requests.Remove(i);
	if(workRow >= 0)
		work.RemoveRow(workRow);
	changes++;
}

void Sitewalker::ExtractUrls(const String& body, int parent) {
	UrlScanner scan(body);
	const char *url;
	int length;
	while(scan.Next(url, length)) {
		int n = urls.GetCount();
		if(urls.FindAdd(String(url, length)) == n) {
			urls[n] = parent;
			queue.AddTail(n);
		}
	}
}

// The dump for tests: the caption, the header texts, the most rows work has held, the
// cursors, every URL with its parent and the rows of finished and path, one per line,
// fields separated by tabs. Written to a side file and moved over the old one, so that a
// reader never sees half of it.
void Sitewalker::DumpWhenIdle() {
	if(!requests.IsEmpty() || !queue.IsEmpty() || changes == dumped)
		return;
	dumped = changes;
	String file = Sitewalker_TableDump;
	if(file.IsEmpty())
		return;
	String s;
	auto line = [&s](std::initializer_list<String> fields) {
		for(const String& f : fields) {
			if(&f != fields.begin())
				s.Cat('\t');
			s.Cat(f);
		}
		s.Cat('\n');
	};
	line({"changes", IntToString(changes)});
	line({"caption", Utf16ToUtf8(GetTitle())});
	for(ArrayCtrl *t : {&work, &finished, &path}) {
		HeaderCtrl& h = t->GetHeader();
		s += "header\t" + t->GetLayoutId();
		for(int i = 0; i < h.GetCount(); i++)
			s += "\t" + h.TabAt(i).GetText();
		s.Cat('\n');
	}
	line({"workrows", IntToString(work.RowCount()), IntToString(maxWorkRows)});
	line({"cursor", IntToString(finished.GetCursor()), IntToString(path.GetCursor())});
	for(int i = 0; i < urls.GetCount(); i++)
		line({"url", IntToString(i), urls.GetKey(i), IntToString(i ? urls[i] : -1)});
	for(int i = 0; i < finished.RowCount(); i++)
		line({"finished", finished.CellValue(i, 0).ToString(), finished.CellValue(i, 1).ToString(),
		      finished.CellValue(i, 2).ToString()});
	for(int i = 0; i < path.RowCount(); i++)
		line({"path", path.CellValue(i, 0).ToString()});
	String part = file + ".part";
	if(SaveFile(part, s))
		MoveFileReplacing(part, file);
}

} // namespace Qel
