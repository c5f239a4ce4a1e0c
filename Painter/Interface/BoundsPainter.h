// A painter that measures the geometry of the paths sent through it while passing them on to
// another painter: the box of the current element (reset at every state push) in path
// coordinates and, for the SVG loader, the box of everything stroked in output coordinates.
// Points are measured as absolute points.
#pragma once

namespace Qel {

inline Rectf NullRectf() { return Rectf(DOUBLE_NULL, DOUBLE_NULL, DOUBLE_NULL, DOUBLE_NULL); }

class BoundsPainter : public NilPainter {
public:
	explicit BoundsPainter(Painter& sw) : sw(sw) { mtx.Add(); }

	const Rectf& Get() const                    { return boundingbox; }
	const Rectf& GetSvgBoundingBox() const      { return svg_boundingbox; }
	void         ComputeSvgBoundingBox(bool b)  { compute_svg_boundingbox = b; }
	const Xform2D& GetTransform() const         { return mtx.Top(); }

	// Adds the current box, grown by half the width, mapped by the transform (two corners).
	void AddStrokeBounds(double width);

	void DoPushState() override;
	void DoPopState() override;
	void DoMove(const Pointf& p, bool rel) override;
	void DoLine(const Pointf& p, bool rel) override;
	void DoQuadratic(const Pointf& p1, const Pointf& p, bool rel) override;
	void DoSmoothQuadratic(const Pointf& p, bool rel) override;
	void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel) override;
	void DoSmoothCubic(const Pointf& p2, const Pointf& p, bool rel) override;
	void DoArc(const Pointf& c, const Pointf& r, double angle, double sweep, bool rel) override;
	void DoSvgArc(const Pointf& r, double xangle, bool large, bool sweep, const Pointf& p, bool rel) override;
	void DoClose() override                     { sw.DoClose(); }
	void DoDivide() override                    { sw.DoDivide(); }
	void DoClip() override                      { sw.DoClip(); }
	void DoCharacter(const Pointf& p, int ch, Font font) override;
	void DoText(const Pointf& p, const wchar *text, Font font, int n, const double *dx) override;
	void DoTransform(const Xform2D& m) override;

	using Painter::DoArc;
	using Painter::DoLine;
	using Painter::DoText;

private:
	void QuadraticBounds(const Pointf& p1, const Pointf& p);
	void CubicBounds(const Pointf& p1, const Pointf& p2, const Pointf& p);

	Painter&        sw;
	Rectf           boundingbox = NullRectf();
	Pointf          current;
	Pointf          qcontrol;
	Pointf          ccontrol;
	Vector<Xform2D> mtx;
	Rectf           svg_boundingbox = NullRectf();
	bool            compute_svg_boundingbox = false;
};

// Adds a point to a box: a Null point changes nothing, a Null box becomes the point.
void AddToBounds(Rectf& box, const Pointf& p);

} // namespace Qel
