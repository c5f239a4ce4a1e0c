// The progress window: fed from any thread, it opens once the work lasts past the show delay,
// repaints at most every granularity ms, and lets the user cancel while the caller's loop runs.
#include <Widgets/Widgets.h>

namespace Qel {

static int TickNow() { return GetElapsedTicks(0); }

void ApplyProgressLayout(WithProgressLayout<TopWindow>& w)
{
	w.SetLayoutId("ProgressLayout");
	w.stop.AssignLabel(TranslateText("Cancel"));
	w.stop.AnchorHorzCenterScaled(68, 0).AnchorBottomScaled(4, 24);
	w.stop.SetLayoutId("stop");
	w << w.stop;
	w.pi.AnchorHorzStretchScaled(4, 4).AnchorTopScaled(28, 12);
	w.pi.SetLayoutId("pi");
	w << w.pi;
	w.info.SetHorzAlign(3);
	w.info.AnchorHorzStretchScaled(4, 4).AnchorTopScaled(4, 20);
	w.info.SetLayoutId("info");
	w << w.info;
	Size sz = LayoutZoomSize(320, 72);
	ApplyLayoutSize(w, sz);
	w.PlaceRect(Rect(0, 0, sz.cx, sz.cy));
}

Progress::Progress()                  { Setup(); }
Progress::Progress(Ctrl *o) : owner(o) { Setup(); }

Progress::Progress(const char *t, int n)
{
	Setup();
	text = t;
	Set(0, n);
}

Progress::Progress(Ctrl *o, const char *t, int n) : owner(o)
{
	Setup();
	text = t;
	Set(0, n);
}

Progress::~Progress()
{
	modal.Clear();
}

void Progress::Setup()
{
	ApplyProgressLayout(*this);
	SetCaption(TranslateText("Working..."));
	lastSetTime = createTime = TickNow();
	stop.SetAction([this] { Stop(); });
}

void Progress::Stop()
{
	cancelled.store(true, std::memory_order_release);
	CloseWindow();
}

void Progress::Reset()
{
	{
		Mutex::Lock __(lock);
		pos = total = 0;
	}
	cancelled.store(false, std::memory_order_release);
	granularity = 50;
	showDelay = 250;
	lastSetTime = createTime = TickNow();
}

int Progress::GetPos() const
{
	Mutex::Lock __(lock);
	return pos;
}

int Progress::GetTotal() const
{
	Mutex::Lock __(lock);
	return total;
}

String Progress::GetText() const
{
	Mutex::Lock __(lock);
	return text;
}

void Progress::Set(int p, int t)
{
	{
		Mutex::Lock __(lock);
		pos = p;
		total = t;
	}
	Sync(p, t);
}

// Totals past 30000 reach the indicator shifted down together with the position.
static void ScaleForIndicator(int& p, int& t)
{
	while(t > 30000) {
		t >>= 8;
		p >>= 8;
	}
}

bool Progress::RepaintDue()
{
	int now = TickNow();
	if(std::abs(now - lastSetTime) < granularity)
		return false;
	lastSetTime = now;
	return true;
}

void Progress::ShowValues(int p, int t)
{
	ScaleForIndicator(p, t);
	pi.Set(p, t);
	SyncInfo();
	FlushPaint();
}

void Progress::Sync(int p, int t)
{
	if(!IsMainThread() || !RepaintDue())
		return;
	ShowValues(p, t);
	Process();
}

// What workers stored since the last repaint: they never touch the window themselves, so the
// GUI thread's periodic step shows it.
void Progress::CatchUp()
{
	int p, t;
	String line;
	{
		Mutex::Lock __(lock);
		p = pos;
		t = total;
		line = FormatOne(text.Begin(), pos);
	}
	int sp = p, st = t;
	ScaleForIndicator(sp, st);
	bool shown = st > 0 && pi.GetActual() == sp && pi.GetTotal() == st && info.GetText() == line;
	if(!shown && RepaintDue())
		ShowValues(p, t);
}

void Progress::SetPos(int p)
{
	Set(p, GetTotal());
}

void Progress::SetTotal(int t)
{
	Set(GetPos(), t);
}

void Progress::Step(int n)
{
	// The sum and its store under one lock: steps of several workers add up.
	int p, t;
	{
		Mutex::Lock __(lock);
		pos += n;
		p = pos;
		t = total;
	}
	Sync(p, t);
}

void Progress::SetText(const String& s)
{
	{
		Mutex::Lock __(lock);
		text = s;
	}
	if(IsMainThread()) {
		SyncInfo();
		Process();
	}
}

void Progress::SyncInfo()
{
	String line;
	{
		Mutex::Lock __(lock);
		line = FormatOne(text.Begin(), pos);
	}
	info.AssignLabel(line.Begin());
}

void Progress::ShowCancel()
{
	if(IsMainThread())
		stop.Show();
}

bool Progress::Canceled()
{
	ShowCancel();
	Process();
	return IsCanceled();
}

bool Progress::SetCanceled(int p, int t)
{
	ShowCancel();
	Set(p, t);
	return IsCanceled();
}

bool Progress::SetPosCanceled(int p)
{
	ShowCancel();
	SetPos(p);
	return IsCanceled();
}

bool Progress::StepCanceled(int n)
{
	ShowCancel();
	Step(n);
	return IsCanceled();
}

bool Progress::Process()
{
	if(!IsMainThread())
		return false;
	int now = TickNow();
	if(!IsWindowOpen() && now - createTime >= showDelay) {
		Create();
		createTime = now;
	}
	if(!IsWindowOpen())
		return false;
	CatchUp();
	WaitForEvents(0);
	return ProcessEvents();
}

void Progress::Create()
{
	if(IsPaintingFlag() || IsWindowOpen() || IsCanceled())
		return;
	stop.Hide();
	if(owner)
		OpenOver(*owner->TopCtrl());
	else
		OpenOverActive();
	if(!IsWindowOpen())
		return;
	ForceFocus();
	Show();
	modal.Create(this);
	// Shown, not stored again: workers may have stepped on since these were read.
	int p = GetPos(), t = GetTotal();
	if(t)
		Sync(p, t);
	SyncInfo();
	FlushPaint();
	Process();
}

void Progress::CloseWindow()
{
	modal.Clear();
	TopWindow::CloseWindow();
}

} // namespace Qel
