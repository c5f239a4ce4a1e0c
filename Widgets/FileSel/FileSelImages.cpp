// The file selector's image pass: an owner-supplied provider computes an image for every
// entry, one entry at a time on a short-lived worker thread, while a timed call on the GUI
// thread installs the results and gives way within about 10 ms.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// Shared by every dialog of the process; a result counts only for the request (path and
// provider) that the poll is serving.
LazyMutex             sLock;
int                   sIndex;
String                sRequest;
FileSel::IconProvider sProvider;
Image                 sResult;
bool                  sBusy;

void LazyImageWorker()
{
	String path;
	FileSel::IconProvider fn;
	{
		Mutex::Lock __(sLock);
		path = sRequest;
		fn = sProvider;
	}
	Image img;
	if(!path.IsEmpty() && fn)
		fn(path, img);
	int s = IsUHDMode() ? 32 : 16;
	if(std::max(img.GetWidth(), img.GetHeight()) > s)
		img = RescaleImageWhole(img, s, s);
	Mutex::Lock __(sLock);
	sResult = img;
	sBusy = false;
}

} // namespace

void FileSel::StartLazyImages()
{
	if(!iconprovider)
		return;
	{
		Mutex::Lock __(sLock);
		sIndex = 0;
	}
	RestartTimer();
}

String FileSel::LazyImagePath(int i) const
{
	return i >= 0 && i < list.GetCount() ? FilePath(list.Get(i).name) : String();
}

void FileSel::LazyImagePoll()
{
	int t0 = GetTickCount();
	for(;;) {
		int index;
		{
			Mutex::Lock __(sLock);
			index = sIndex;
		}
		String path = LazyImagePath(index);
		if(path.IsEmpty())
			return;
		bool busy, match = false;
		Image img;
		{
			Mutex::Lock __(sLock);
			busy = sBusy;
			if(!busy) {
				match = sRequest == path && sProvider == iconprovider;
				img = sResult;
			}
		}
		if(busy) {
			::Sleep(0);
			if(GetElapsedTicks(t0) > 10 || IsEventWaiting()) {
				RestartTimer();
				return;
			}
			continue;
		}
		if(match) {
			if(!img.IsEmpty()) {
				const FileList::File& f = list.Get(index);
				if(iconhook)
					iconhook(f.isdir, f.name, img);
				list.SetIcon(index, f.hiddenitem ? AdjustContrast(img, 200) : img);
			}
			Mutex::Lock __(sLock);
			sIndex = ++index;
		}
		path = LazyImagePath(index);
		if(path.IsEmpty())
			return;
		{
			Mutex::Lock __(sLock);
			if(sBusy)
				continue;
			sProvider = iconprovider;
			sRequest = path;
			sBusy = true;
		}
		if(!Thread::StartDetached([] { LazyImageWorker(); })) {
			Mutex::Lock __(sLock);
			sBusy = false;
			return;
		}
	}
}

} // namespace Qel
