// A painter that writes every operation it receives as a line of text, for tests of what the
// shared layers send to an implementation.
#pragma once

#include <Painter/Painter.h>

#include <string>

namespace QelTest {

using namespace Qel;

// Six significant digits keep the log short and steady: 1e6 prints as "1e+06". Magnitudes below
// 5e-7 become plain 0, so rounding residue such as -1e-17 can't show up as "-1e-17" or "-0" and
// upset an exact text comparison.
inline std::string Num(double v)
{
	char b[32];
	snprintf(b, sizeof b, "%.6g", fabs(v) < 5e-7 ? 0.0 : v);
	return b;
}

inline std::string Pt(const Pointf& p) { return Num(p.x) + "," + Num(p.y); }

// Each override turns its operands into one line of log, in call order, so a test compares one
// string. Operations without an override here add no line of their own; a subclass can add them
// through Put.
class RecordingPainter : public NilPainter {
public:
	std::string log;

	void Put(const std::string& s) { log += s; log += '\n'; }

	void DoPushState() override                          { Put("push"); }
	void DoPopState() override                           { Put("pop"); }
	void DoMove(const Pointf& p, bool rel) override      { Put("M " + Pt(p) + (rel ? " r" : "")); }
	void DoLine(const Pointf& p, bool rel) override      { Put("L " + Pt(p) + (rel ? " r" : "")); }
	// The curve and arc lines drop rel, so a relative curve reads like an absolute one; only M and
	// L carry the " r" mark.
	void DoQuadratic(const Pointf& p1, const Pointf& p, bool rel) override { Put("Q " + Pt(p1) + " " + Pt(p)); }
	void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel) override {
		Put("C " + Pt(p1) + " " + Pt(p2) + " " + Pt(p));
	}
	// DoTransform also starts its line with "T"; the operands tell them apart, "T 3,4" here
	// against "T 2 0 0 2 0,0" there.
	void DoSmoothQuadratic(const Pointf& p, bool rel) override { Put("T " + Pt(p)); }
	void DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel) override { Put("S " + Pt(p2) + " " + Pt(p)); }
	void DoArc(const Pointf& c, const Pointf& r, double a, double s, bool rel) override {
		Put("A " + Pt(c) + " " + Pt(r) + " " + Num(a) + " " + Num(s));
	}
	void DoClose() override                              { Put("Z"); }
	void DoDivide() override                             { Put("divide"); }
	// Only red and alpha are written, so colours differing in green or blue log alike.
	void DoFill(const RGBA& c) override                  { Put("fill " + Num(c.r) + "," + Num(c.a)); }
	void DoFillImage(const Image& img, const Xform2D& m, dword flags) override {
		// The matrix appears as where it sends (0,0) and (1,1): the identity gives "0,0 1,1".
		Put("fillimage " + std::to_string(img.GetWidth()) + "x" + std::to_string(img.GetHeight()) + " " +
		    Pt(m.Transform(0, 0)) + " " + Pt(m.Transform(1, 1)) + " " + std::to_string(flags));
	}
	void DoStroke(double w, const RGBA& c) override      { Put("stroke " + Num(w) + " " + Num(c.r)); }
	void DoClip() override                               { Put("clip"); }
	void DoCharacter(const Pointf& p, int ch, Font) override { Put("char " + Pt(p) + " " + std::to_string(ch)); }
	void DoText(const Pointf& p, const wchar *text, Font f, int n, const double *dx) override {
		// Naming Painter's version passes over NilPainter's; text reaches the log only through the
		// operations that version calls.
		Painter::DoText(p, text, f, n, dx);
	}
	void DoLineCap(int c) override                       { Put("cap " + std::to_string(c)); }
	void DoEvenOdd(bool b) override                      { Put(b ? "evenodd" : "nonzero"); }
	void DoDash(const Vector<double>& d, double start) override {
		std::string s = "dash";
		for(double v : d)
			s += " " + Num(v);
		Put(s + " : " + Num(start));
	}
	void DoInvert(bool b) override                       { Put(b ? "invert" : "noinvert"); }
	void DoTransform(const Xform2D& m) override {
		Put("T " + Num(m.x.x) + " " + Num(m.x.y) + " " + Num(m.y.x) + " " + Num(m.y.y) + " " + Pt(m.t));
	}

	using Painter::DoArc;
	using Painter::DoLine;
	using Painter::DoText;
};

} // namespace QelTest
