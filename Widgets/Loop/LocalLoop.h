// Nested event loops over a master ctrl: the loop ctrl covers the master, holds the mouse and
// the focus until it is stopped; the point looper waits for a click anywhere, showing an
// (optionally animated) pointer.
#pragma once

namespace Qel {

class LocalLoop : public Ctrl {
public:
	LocalLoop& SetMaster(Ctrl& m) { master = &m; return *this; }
	Ctrl      *GetMaster() const  { return master; }

	// Returns once StopLoop ran, the capture was lost or the window closed.
	void Run();
	void StopLoop() { SetInLoop(false); }

	void CancelTracking() override { StopLoop(); }

private:
	Ctrl *master = nullptr;
};

class PointLooper : public LocalLoop {
public:
	PointLooper& SetImages(const Vector<Image>& v) { images = &v; return *this; }
	PointLooper& SetInterval(int ms)               { interval = ms; return *this; }
	bool         GetResult() const                 { return result; }

	void  LeftRelease(Point p, dword keyflags) override;
	Image PointerImage(Point p, dword keyflags) override;
	bool  KeyInput(dword key, int count) override;

private:
	const Vector<Image> *images = nullptr;
	int                  interval = 1;
	bool                 result = false;
};

// True when the user released the left button, false on Escape or a lost capture.
bool PointLoop(Ctrl& master, const Vector<Image>& images, int interval);
bool PointLoop(Ctrl& master, const Image& image);

} // namespace Qel
