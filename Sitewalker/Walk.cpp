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

// While requests keep the loop busy, the window's messages (and with them its painting) are
// dispatched, and its header texts and caption set, once a frame: no more often than a
// screen shows them, and seldom enough that painting (tens of milliseconds under Wine)
// takes at most an eighth of the time, yet at least four times a second.
const int FRAME_MS = 16;
const int FRAME_MAX_MS = 250;
const int PAINT_SHARE = 8;

void Sitewalker::Pass() {
	bool frame = GetElapsedTicks(frameTick) >= frameGap;
	if(frame) {
		int start = GetElapsedTicks(0);
		bool open = IsWindowOpen();
		ProcessEvents();
		frameTick = GetElapsedTicks(0);
		frameGap = std::clamp(PAINT_SHARE * (frameTick - start), FRAME_MS, FRAME_MAX_MS);
		// A message of this pass closed the window: the walk ends now, not after a wait
		// for requests that may never answer.
		if(open && !IsWindowOpen())
			return;
	}
	StartRequests();
	WaitForSockets(frame);
	StepRequests();
	if(frame || (requests.IsEmpty() && queue.IsEmpty()))
		ShowProgress();
	DumpWhenIdle();
}

void Sitewalker::StartRequests() {
	while(!queue.IsEmpty() && requests.GetCount() < MAX_REQUESTS) {
		int n = queue.Head();
		queue.DropHead();
		PageRequest& r = requests.Add();
		settled = false;
		r.urlNumber = n;
		r.SetUrl(urls.GetKey(n));
		r.SetUserAgent(sUserAgent);
		r.SetTimeout(0);
		work.AppendRow1(urls.GetKey(n));
		startedRows = work.RowCount();
		maxWorkRows = std::max(maxWorkRows, startedRows);
	}
}

// The wait sleeps until a request has something to do, window input comes or the first
// time-out of a request is due, so a request that waits costs nothing: its socket signals
// the watch's event when it becomes ready for what its request waits for, and one select
// without a wait tells which sockets are ready. (A wait for sockets alone would not see the
// window's input, and stepping a request to learn that its socket has nothing costs a call
// to the wineserver.) Between frames the window's messages wait for the next one.
void Sitewalker::WaitForSockets(bool eventsDone) {
	if(!settled || watch.Wait(0))
		settled = Settle();
	int ms = DueIn();
	if(!eventsDone)
		ms = std::min(ms, frameGap - GetElapsedTicks(frameTick));
	if(ms <= 0)
		return;
	if(eventsDone)
		WaitForEvents(ms, watch.GetEvent());
	else
		watch.Wait(ms);
	if(watch.Wait(0))
		settled = Settle();
	DueIn();
}

// Marks the requests whose socket is ready; true when every socket waits, watched. The
// event is readied before the look, so that what happens after it is signalled. Sockets are
// watched only once the loop may sleep: while requests keep it busy the wineserver need not
// follow their events. Until a request is stepped or started, a socket that has not
// signalled cannot have become ready: the next look can wait for a signal (a select makes
// the wineserver go through every socket).
bool Sitewalker::Settle() {
	watch.Reset();
	if(MarkReadySockets())
		return false;
	bool watched = false;
	for(PageRequest& r : requests)
		watched = r.WatchWith(watch, r.GetWaitEvents()) || watched;
	return !(watched && MarkReadySockets()); // what happened before a socket was watched signals nothing
}

bool Sitewalker::MarkReadySockets() {
	SocketWaitSet set;
	bool sockets = false;
	for(const PageRequest& r : requests) {
		set.Add(r.GetSocket(), r.GetWaitEvents());
		sockets = sockets || r.GetSocket() >= 0;
	}
	if(!sockets || set.Wait(0) <= 0)
		return false;
	for(int i = 0; i < requests.GetCount(); i++)
		if(set.Get(i))
			requests[i].due = true;
	return true;
}

// Marks the requests whose lookup has ended or one of whose time-outs is due. Returns how
// long the others may wait, 0 when one has something to do; with none in flight a second (a
// pass returns now and then, as the window core's own loop does).
int Sitewalker::DueIn() {
	int ms = requests.IsEmpty() ? 1000 : INT_MAX;
	for(PageRequest& r : requests) {
		if(!r.due) {
			int limit = r.GetWaitLimit();
			r.due = limit == 0;
			ms = std::min(ms, limit);
		}
		if(r.due)
			ms = 0;
	}
	return ms;
}

// Steps the requests that have something to do; a request that ends makes room for the next.
void Sitewalker::StepRequests() {
	for(int i = 0; i < requests.GetCount();) {
		PageRequest& r = requests[i];
		if(!r.due) {
			i++;
			continue;
		}
		r.due = false;
		settled = false;
		r.Step();
		int q = WorkRow(i, urls.GetKey(r.urlNumber));
		int phase = r.GetPhase();
		if(phase != HttpRequest::FINISHED && phase != HttpRequest::FAILED) {
			if(q >= 0 && r.shownPhase != phase) {
				work.StoreCell(q, 1, r.GetPhaseName());
				r.shownPhase = phase;
			}
			i++;
		}
		else {
			EndRequest(i, q);
			StartRequests(); // the next URL takes its place at once, and its first step comes in this pass
		}
	}
}

// The first row of work with the URL: that of request i, since rows are appended and removed
// with their requests, unless the user has sorted the table.
int Sitewalker::WorkRow(int i, const String& url) {
	if(i < work.RowCount() && work.CellValue(i, 0) == url)
		return i;
	return work.FindRow(url, 0, 0);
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
	if(r.GetPhase() == HttpRequest::FINISHED && r.GetStatusCode() >= 200 && r.GetStatusCode() <= 299) {
		ExtractUrls(body, r.urlNumber);
		captionUrls = urls.GetCount();
	}
	requests.Remove(i);
	if(workRow >= 0)
		work.RemoveRow(workRow);
	changes++;
}

// The header texts and the caption as the last start and end left them; each is set only
// when it changes.
void Sitewalker::ShowProgress() {
	auto show = [](HeaderCtrl& header, int tab, const String& text) {
		if(header.TabAt(tab).GetText() != text)
			header.TabAt(tab).AssignText(text);
	};
	if(startedRows >= 0)
		show(work.GetHeader(), 0, FormatOne(TranslateText("URL (%d)"), startedRows));
	if(finished.RowCount() > 0) {
		show(finished.GetHeader(), 0, FormatOne(TranslateText("Finished (%d)"), finished.RowCount()));
		show(finished.GetHeader(), 1, FormatOne(TranslateText("Response (%` KB)"), totalBytes >> 10));
	}
	if(captionUrls >= 0) {
		String caption = FormatOne(TranslateText("%d URLs found"), captionUrls);
		if(Utf16ToUtf8(GetTitle()) != caption)
			SetCaption(caption);
	}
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
