// Strokes and dashes as path filters: the stroker turns a flattened path into an outline of
// closed loops (filled with the non-zero rule) with joins and caps; the dasher cuts the path
// into dashes, its phase running on across sub-paths.
#pragma once

namespace Qel {

class Stroker : public LinearPathFilter {
public:
	// A Null preclip keeps every segment; otherwise single segments far beyond one side of it
	// are dropped.
	void Init(double width, double miterlimit, double tolerance, int linecap, int linejoin, const Rectf& preclip);

	void Move(const Pointf& p) override;
	void Line(const Pointf& p) override;
	void End() override;

private:
	void Finish();
	void Round(const Pointf& c, const Pointf& from, const Pointf& to); // arc points from/to offsets
	void Cap(const Pointf& c, const Pointf& o, const Pointf& f, const Pointf& t);

	double w2 = 0;
	double qmiter = 0;
	double fid = 0;  // the angle step of round joins and caps
	double tw = 0;
	Pointf p0, v0, o0, a0, b0;
	Pointf p1, v1, o1, a1, b1;
	Pointf p2;
	int    linecap = LINECAP_BUTT;
	int    linejoin = LINEJOIN_MITER;
	Rectf  preclip;
	int    lines = 0;
};

class Dasher : public LinearPathFilter {
public:
	// An empty pattern, one with a negative length, or one whose period is below the
	// tolerance (dashes too fine to see, and without number) passes the path through.
	void Init(const Vector<double>& pattern, double start, double tolerance = 0);

	void Move(const Pointf& p) override;
	void Line(const Pointf& p) override;

private:
	void Next();

	const Vector<double> *pattern = nullptr;
	int    patterni = 0;
	double sum = 0;
	double rem = 0;
	bool   flag = true;
	Pointf last;
};

} // namespace Qel
