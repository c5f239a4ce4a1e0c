// The walker's window: its tables and their columns, the path of the selected URL and
// the opening of a URL; the settings of the application.
#include "Sitewalker.h"

namespace Qel {

// What the prompt offers: the demo site that `make run` serves on loopback, unless the
// configuration names another seed.
INI_STRING(Sitewalker_Seed, "http://127.0.0.1:8460/", "The seed URL the walker offers at start");

INI_INT(Sitewalker_LogSizeLimit, 10485760, "The size at which the walker's log is rotated");

String Sitewalker::DefaultSeed() { return Sitewalker_Seed; }

void Sitewalker::TraceToLog() {
	LogFile& log = GetLogFile();
	log.options |= LOG_ROTATE(1);
	log.sizeLimit = Sitewalker_LogSizeLimit;
	HttpRequest::SetTrace(true);
}

Sitewalker::Sitewalker() {
	ApplyWalkerLayout(*this);
	Size size = LayoutZoomSize(WALKER_LAYOUT_CX, WALKER_LAYOUT_CY);
	ApplyLayoutSize(*this, size);
	PlaceRect(Rect(0, 0, size.cx, size.cy));
	SetCaption(TranslateText("Sitewalker"));

	work.AppendColumn(TranslateText("URL"), 0);
	work.AppendColumn(TranslateText("Status"), 0);
	finished.AppendColumn(TranslateText("Finished"), 0);
	finished.AppendColumn(TranslateText("Response"), 0);
	finished.OnCursorChange = [this] { ShowPath(); };
	finished.OnLeftDouble = [this] { OpenUrl(finished); };
	path.AppendColumn(TranslateText("Path"), 0);
	path.OnLeftDouble = [this] { OpenUrl(path); };

	totalBytes = 0;
	AllowMinimize(true);
	AllowMaximize(true);
	AllowResize(true);
}

// The requests go first (OwnerArray deletes them), then the URLs, the queue and the tables.
Sitewalker::~Sitewalker() = default;

void Sitewalker::ShowPath() {
	path.RemoveAllRows();
	changes++;
	if(!finished.IsCursor())
		return;
	int n = finished.GetCursorValue(2).GetInt();
	Vector<int> chain;
	chain.Add(n);
	while(n != 0)
		chain.Add(n = urls[n]);
	for(int i = chain.GetCount() - 1; i >= 0; i--)
		path.AppendRow1(urls.GetKey(chain[i]));
}

void Sitewalker::OpenUrl(ArrayCtrl& table) {
	String url = table.GetCursorKey().ToString(); // Null: no cursor, the empty text
	ClearClipboard();
	AppendClipboardText(url);
	OpenInBrowser(url);
}

} // namespace Qel
