// A painter that accepts every operation and does nothing: the base of the measuring and
// outline-collecting painters. Drawing into one through Draw has no effect either.
#pragma once

namespace Qel {

// Gives the painter's slots empty bodies, so that a subclass overrides just the operations it has
// a use for. Calls that reach a slot left as it is here end silently, without an error or a
// recorded state. GlyphPainter takes only moves, lines, curves and closes this way, while
// BoundsPainter also forwards states, clips and transforms but lets fills and strokes end here.
// The using declarations keep the integer overloads of the base class visible beside the
// overrides.
class NilPainter : public Painter {
public:
	void DoPushState() override {}
	void DoPopState() override {}

	void DoClear(const RGBA&) override {}
	void DoMove(const Pointf&, bool) override {}
	void DoLine(const Pointf&, bool) override {}
	void DoQuadratic(const Pointf&, const Pointf&, bool) override {}
	void DoSmoothQuadratic(const Pointf&, bool) override {}
	void DoCubic(const Pointf&, const Pointf&, const Pointf&, bool) override {}
	void DoSmoothCubic(const Pointf&, const Pointf&, bool) override {}
	void DoArc(const Pointf&, const Pointf&, double, double, bool) override {}
	void DoSvgArc(const Pointf&, double, bool, bool, const Pointf&, bool) override {}
	void DoClose() override {}
	// With this left empty, a composed letter and its accent run on in one GlyphPainter vector,
	// each started by its own move.
	void DoDivide() override {}
	void DoFill(const RGBA&) override {}
	void DoFillImage(const Image&, const Xform2D&, dword) override {}
	void DoFillLinear(const Pointf&, const RGBA&, const Pointf&, const RGBA&, int) override {}
	void DoFillRadial(const Pointf&, const RGBA&, const Pointf&, double, const RGBA&, int) override {}
	void DoFillLinearXform(const RGBA&, const RGBA&, const Xform2D&, int) override {}
	void DoFillRadialXform(const Pointf&, const RGBA&, const RGBA&, const Xform2D&, int) override {}
	void DoStroke(double, const RGBA&) override {}
	void DoStrokeImage(double, const Image&, const Xform2D&, dword) override {}
	void DoStrokeLinear(double, const Pointf&, const RGBA&, const Pointf&, const RGBA&, int) override {}
	void DoStrokeLinearXform(double, const RGBA&, const RGBA&, const Xform2D&, int) override {}
	void DoStrokeRadial(double, const Pointf&, const RGBA&, const Pointf&, double, const RGBA&, int) override {}
	void DoStrokeRadialXform(double, const Pointf&, const RGBA&, const RGBA&, const Xform2D&, int) override {}
	void DoClip() override {}
	void DoCharacter(const Pointf&, int, Font) override {}
	// This hides the character loop of Painter::DoText. A subclass that wants text as outlines has
	// to override it and call the base version by name, as BoundsPainter does.
	void DoText(const Pointf&, const wchar *, Font, int, const double *) override {}
	void DoColorStop(double, const RGBA&) override {}
	void DoClearStops() override {}
	void DoOpacity(double) override {}
	void DoLineCap(int) override {}
	void DoLineJoin(int) override {}
	void DoMiterLimit(double) override {}
	void DoEvenOdd(bool) override {}
	void DoDash(const Vector<double>&, double) override {}
	void DoInvert(bool) override {}
	void DoTransform(const Xform2D&) override {}
	void DoBeginMask() override {}
	void DoBeginOnPath(double, bool) override {}

	using Painter::DoArc;
	using Painter::DoLine;
	using Painter::DoText;
};

} // namespace Qel
