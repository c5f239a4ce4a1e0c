/*
 * Replaces the icons of .exe and .lnk entries without blocking the GUI thread on the shell. Start
 * collects and sorts the rows, then a timed call runs Poll, which takes the worker's last answer,
 * applies it if it is for the current path, and hands out the next request. One request slot
 * serves every list, guarded by a lock, with a busy flag telling who may touch it. An answer for
 * another path is dropped, so lists can share the slot.
 */
#include <Widgets/Widgets.h>

#include <shellapi.h>

namespace Qel {

// The one request of the exe-icon pass, shared by every list; the worker thread may not use
// the framework heap, so the path travels in a fixed buffer.
static CRITICAL_SECTION *RequestLock()
{
	static CRITICAL_SECTION cs;
	// The initialization of a local static runs once, and other threads wait for it, so no caller
	// gets the section before it is ready.
	static bool once = (InitializeCriticalSection(&cs), true);
	(void)once;
	return &cs;
}

struct RequestLockScope {
	RequestLockScope()  { EnterCriticalSection(RequestLock()); }
	~RequestLockScope() { LeaveCriticalSection(RequestLock()); }
};

static wchar       sRequest[1024];
static SHFILEINFOW sResult;
// Set by Poll before the worker starts and cleared by the worker together with storing its result;
// while it is set, Poll leaves request and result alone.
static bool        sBusy;

static unsigned long __stdcall LazyIconWorker(void *)
{
	CoInitialize(nullptr);
	wchar path[1024];
	{
		RequestLockScope __;
		// Copied under the lock, so that the slow shell call below runs without it and Poll never
		// waits for the shell.
		memcpy(path, sRequest, sizeof(path));
	}
	SHFILEINFOW info = {};
	SHGetFileInfoW((LPCWSTR)path, FILE_ATTRIBUTE_NORMAL, &info, sizeof(info), SHGFI_ICON | SHGFI_SMALLICON);
	{
		RequestLockScope __;
		sResult = info;
		sBusy = false;
	}
	CoUninitialize();
	return 0;
}

LazyExeFileIcons::~LazyExeFileIcons()
{
	// The pending call captures this and must not outlive the object.
	KillTimedCalls(this);
}

void LazyExeFileIcons::Start(const String& folder_, FileList& list_, const FileIconHook *hook_)
{
	folder = folder_;
	list = &list_;
	hook = hook_;
	pos = 0;
	work.Clear();
	Vector<int64> weight;
	for(int i = 0; i < list->GetCount(); i++) {
		const FileList::File& f = list->Get(i);
		String ext = ToLower(GetFileExtension(f.name), CHARSET_DEFAULT);
		if(!f.isdir && (ext == ".exe" || ext == ".lnk")) {
			work.Add(i);
			weight.Add(std::min<int64>(f.length, 2147483647));
		}
	}
	// Small programs first.
	Vector<int> order;
	for(int i = 0; i < work.GetCount(); i++)
		order.Add(i);
	// Stable, so files of equal size keep the list's order: rows 2, 5, 7 with sizes 300, 100, 100
	// are done as 5, 7, 2.
	std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight[a] < weight[b]; });
	Vector<int> sorted;
	for(int i : order)
		sorted.Add(work[i]);
	work = std::move(sorted);
	KillTimedCalls(this);
	SetTimedCall(0, [this] { Poll(); }, this);
}

bool LazyExeFileIcons::IsDone() const
{
	return pos >= work.GetCount();
}

// An empty path tells Poll to stop: no list, no work left, or a list now too short for the row.
WString LazyExeFileIcons::Path() const
{
	if(!list || pos >= work.GetCount() || work[pos] >= list->GetCount())
		return WString();
	return NormalizePathFromCurrent(AppendFileName(folder, list->Get(work[pos]).name)).ToWString();
}

void LazyExeFileIcons::Apply(Image img)
{
	if(pos >= work.GetCount() || work[pos] >= list->GetCount())
		return;
	int row = work[pos];
	const FileList::File& f = list->Get(row);
	if(hook && *hook)
		(*hook)(false, f.name, img);
	// An answer without pixels keeps the extension's icon.
	if(!img.IsEmpty())
		list->SetIcon(row, f.hiddenitem ? AdjustContrast(img, 200) : img);
	pos++;
}

void LazyExeFileIcons::Poll()
{
	int t0 = GetTickCount();
	for(;;) {
		WString path = Path();
		if(path.IsEmpty())
			return;
		bool busy, match = false;
		HICON icon = nullptr;
		{
			RequestLockScope __;
			busy = sBusy;
			if(!busy) {
				match = path == WString((const wchar *)sRequest);
				icon = sResult.hIcon;
				// Cleared once taken, so an answer is used only once and its handle belongs to
				// this call alone.
				sRequest[0] = 0;
				memset(&sResult, 0, sizeof(sResult));
			}
		}
		// A stale answer's handle is converted all the same, so that it is destroyed.
		Image img = IconToImage(icon);
		if(busy) {
			::Sleep(0);
			if(GetElapsedTicks(t0) > 10 || IsEventWaiting()) {
				SetTimedCall(0, [this] { Poll(); }, this);
				return;
			}
			continue;
		}
		if(match)
			Apply(img);
		// Apply has moved pos on, so the path is read again.
		path = Path();
		if(path.IsEmpty())
			return;
		// A path the request cannot hold keeps its extension's icon.
		if(path.GetCount() >= (int)std::size(sRequest)) {
			pos++;
			continue;
		}
		{
			RequestLockScope __;
			memcpy(sRequest, path.Begin(), (path.GetCount() + 1) * sizeof(wchar));
			sBusy = true;
		}
		if(!StartDetachedThread(LazyIconWorker, nullptr)) {
			RequestLockScope __;
			// No worker will clear the flag now; left set, it would block the pass of every list.
			sBusy = false;
			return;
		}
	}
}

} // namespace Qel
