// The nested loop over a master ctrl and the point looper.
#include <Widgets/Widgets.h>

namespace Qel {

void LocalLoop::Run()
{
	if(!master)
		return;
	PteHandle<Ctrl> focus(GetFocusCtrl());
	master->AppendChild(*this);
	AnchorFill();
	SetWantsFocus();
	// The window core ends a capture at the first mouse event with every button up (and
	// cancels the tracking with it): held only during a drag, as covering the master is
	// enough to see its clicks.
	if(GetKeyFlags() & (K_MOUSELEFT | K_MOUSERIGHT | K_MOUSEMIDDLE))
		GrabPointer();
	ForceFocus();
	EventLoop(this);
	ReleasePointer();
	Detach();
	if(focus)
		focus->TakeFocus();
}

void PointLooper::LeftRelease(Point, dword)
{
	result = true;
	StopLoop();
}

Image PointLooper::PointerImage(Point, dword)
{
	if(!images || images->IsEmpty())
		return ArrowCursorImage();
	int step = interval > 0 ? interval : 1;
	return (*images)[unsigned(LastTimerTick()) / unsigned(step) % unsigned(images->GetCount())];
}

bool PointLooper::KeyInput(dword key, int)
{
	if(key == K_ESCAPE) {
		result = false;
		StopLoop();
	}
	return true;
}

bool PointLoop(Ctrl& master, const Vector<Image>& images, int interval)
{
	PointLooper p;
	p.SetMaster(master);
	p.SetImages(images);
	p.SetInterval(interval);
	// An animated pointer takes its frame from the time of the timer's last tick: a tick
	// every frame shows the next one while the pointer rests. The ctrl's end cancels it.
	if(images.GetCount() > 1)
		SetTimedCall(-std::max(interval, 1), [] { RefreshCursor(); }, &p);
	p.Run();
	return p.GetResult();
}

bool PointLoop(Ctrl& master, const Image& image)
{
	Vector<Image> v;
	v.Add(image);
	return PointLoop(master, v, 1);
}

} // namespace Qel
