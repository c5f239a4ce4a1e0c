// How far an operation has got: the progress bar (a filled part, or without a total a block
// that travels along it), and the progress window that a long loop feeds from any thread,
// which opens by itself once the work lasts past a quarter of a second and offers Cancel.
#pragma once

#include <atomic>

namespace Qel {

struct ProgressStyle {
	bool  classic = false;     // the flat way: an edge, the highlight colour on paper
	bool  blockInside = false; // the travelling block shrinks at the start instead of passing it
	bool  noMargins = false;   // the chunk may cover the whole bar
	Value vlook, vchunk;       // background and filled part of a vertical bar
	Value hlook, hchunk;       // and of a horizontal one

	static const ProgressStyle& Default();
	static void                 SetDefault(const ProgressStyle& s);
};

class ProgressIndicator : public Ctrl {
public:
	ProgressIndicator();

	// A total of 0 or less makes the block travel with the time.
	void Set(int actual, int total);
	void SetActual(int a)                        { Set(a, total); }
	void SetTotal(int t)                         { Set(actual, t); }
	int  GetActual() const                       { return actual; }
	int  GetTotal() const                        { return total; }
	int  GetPixelPos() const                     { return pixelPos; }

	ProgressIndicator& SetPercent(bool b = true) { percent = b; Invalidate(); return *this; }
	ProgressIndicator& SetColor(Color c)         { color = c; Invalidate(); return *this; }
	ProgressIndicator& SetStyle(const ProgressStyle& s) { style = &s; Invalidate(); return *this; }

	// Between the bar's frame and its inner area.
	Rect GetMargins() const;

	void PaintView(Draw& w) override;
	void ArrangeChildren() override { Set(actual, total); }

private:
	int32_t              total = 0;
	int32_t              actual = 0;
	int32_t              pixelPos = 0;
	bool                 percent = false;
	const ProgressStyle *style = &ProgressStyle::Default();
	Color                color;

	bool IsClassic() const { return style->classic || percent || !color.IsNullInstance(); }
};

struct ProgressLayout__layid {};

template <class Base>
struct WithProgressLayout : Base, ProgressLayout__layid {
	Button            stop;
	ProgressIndicator pi;
	Label             info;
};

void ApplyProgressLayout(WithProgressLayout<TopWindow>& w);

class Progress : public WithProgressLayout<TopWindow> {
public:
	Progress();
	explicit Progress(Ctrl *owner);
	Progress(const char *text, int total);
	Progress(Ctrl *owner, const char *text, int total);
	~Progress() override;

	void Reset();
	void Set(int pos, int total);
	void SetPos(int pos);
	void SetTotal(int total);
	void Step(int n = 1);
	void SetText(const String& s);
	void SetOwner(Ctrl *o)                  { owner = o; }
	void SetGranularity(int ms)             { granularity = ms; }
	void SetShowDelay(int ms)               { showDelay = ms; }

	int    GetPos() const;
	int    GetTotal() const;
	String GetText() const;

	// These show the Cancel button: an operation that never asks shows none.
	bool Canceled();
	bool SetCanceled(int pos, int total);
	bool SetPosCanceled(int pos);
	bool StepCanceled(int n = 1);
	// Read on any thread; the Cancel button sets it on the GUI thread.
	bool IsCanceled() const                 { return cancelled.load(std::memory_order_acquire); }

	void Create();
	bool Process();

	void CloseWindow() override;

private:
	std::atomic<bool>   cancelled{false};
	int32_t             total = 0;
	int32_t             pos = 0;
	String              text;
	int32_t             granularity = 50;
	int32_t             showDelay = 250;
	int32_t             lastSetTime;
	int32_t             createTime;
	Ctrl               *owner = nullptr;
	One<ModalDisabler>  modal;
	mutable Mutex       lock;

	void Setup();
	bool RepaintDue();             // at most one repaint per granularity
	void ShowValues(int pos, int total);
	void Sync(int pos, int total); // the window's part of a change, on the GUI thread
	void CatchUp();
	void SyncInfo();
	void ShowCancel();
	void Stop();
};

} // namespace Qel
