// The rectangle tracker: a local loop over a master ctrl in which the user draws, resizes or
// moves a rectangle, or drags a horizontal or vertical line, shown as a patterned frame over
// a picture of the master frozen when the tracker was made.
#pragma once

namespace Qel {

class RectTracker : public LocalLoop {
public:
	// The final adjustment of every new rectangle.
	class Rounder {
	public:
		virtual Rect Round(const Rect& r) = 0;
		virtual ~Rounder() {}
	};

	// Takes the snapshot of the master and the pointer's start, so the pointer should be
	// where the drag starts.
	explicit RectTracker(Ctrl& master);
	~RectTracker() override;

	// Edge modes: 1 the left (top) edge follows, 2 the right (bottom) edge, 3 with both 3 the
	// whole rectangle moves, 0 free (may cross the anchor), negative: not tracked.
	Rect Track(const Rect& r, int tx = 2, int ty = 2);
	void Begin(const Rect& r, int tx, int ty);             // Track without the loop
	int  TrackHorzLine(int x0, int y0, int cx, int line);  // the line's final y
	int  TrackVertLine(int x0, int y0, int line, int cy);  // the line's final x
	Rect Round(const Rect& r);

	RectTracker& SetMaxRect(const Rect& r)          { maxRect = r; return *this; }
	RectTracker& SetMinSize(Size sz)                { minSize = sz; return *this; }
	RectTracker& SetMaxSize(Size sz)                { maxSize = sz; return *this; }
	RectTracker& KeepRatio(bool b = true)           { keepRatio = b; return *this; }
	RectTracker& SetClip(const Rect& r)             { clip = r; return *this; }
	RectTracker& SetColor(Color c)                  { color = c; return *this; }
	RectTracker& SetCursorImage(const Image& m)     { cursorImage = m; return *this; }
	RectTracker& SetWidth(int n)                    { width = n; return *this; }
	RectTracker& SetPattern(int p)                  { pattern = p; return *this; }
	RectTracker& SetAnimation(int ms)               { animation = ms; return *this; }
	RectTracker& SetRounder(Rounder& r)             { rounder = &r; return *this; }

	const Rect& GetRect() const                     { return rect; }
	const Image& GetMasterImage() const             { return masterImage; }

	Function<void(Rect)>  WhenRect;
	Function<void(Rect&)> WhenRound;

	void  PaintView(Draw& w) override;
	void  PointerMove(Point p, dword keyflags) override;
	void  LeftRelease(Point p, dword keyflags) override;
	void  RightRelease(Point p, dword keyflags) override;
	Image PointerImage(Point p, dword keyflags) override;

	virtual void DrawRect(Draw& w, Rect r);

	// The rectangle for a pointer moved by d since the start; exposed for the tests.
	Rect  Follow(Point d) const;

private:
	int   PatternOffset() const;

	Image    masterImage;
	Rect     rect = Rect(0, 0, 0, 0);
	int      tx = 2, ty = 2;
	Rect     maxRect = Rect(-100000, -100000, 100000, 100000);
	Size     minSize = Size(0, 0);
	Size     maxSize = Size(100000, 100000);
	bool     keepRatio = false;
	Rect     clip = Rect(0, 0, 100000, 100000);
	Color    color = Color(0, 0, 0);
	Image    cursorImage;
	int      width = 1;
	int      pattern = 1;
	int      animation = 0;
	Rounder *rounder = nullptr;
	Rect     startRect = Rect(0, 0, 0, 0);
	Rect     lastRect = Rect(0, 0, 0, 0);
	Point    startPoint;
	dword    startTick = 0;
};

} // namespace Qel
