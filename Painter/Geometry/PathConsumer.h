// The receivers of flattened paths (moves and straight lines in order), shared by the
// rasterizer, the stroker and dasher, the glyph cache and the painter's rendering pipeline;
// and the curve flattening that feeds them.
#pragma once

namespace Qel {

class LinearPathConsumer {
public:
	virtual void Move(const Pointf& p) = 0;
	virtual void Line(const Pointf& p) = 0;
	virtual void End() {}
	virtual ~LinearPathConsumer() {}
};

// A consumer that passes its result on to a target.
class LinearPathFilter : public LinearPathConsumer {
public:
	void End() override { target->End(); }

	LinearPathConsumer *target = nullptr;
};

// Passes the points on through a transform.
class Transformer : public LinearPathFilter {
public:
	Transformer() = default;
	Transformer(LinearPathConsumer& t, const Xform2D& m) : xform(&m) { target = &t; }

	void Move(const Pointf& p) override { target->Move(xform->Transform(p)); }
	void Line(const Pointf& p) override { target->Line(xform->Transform(p)); }

	const Xform2D *xform = nullptr;
};

// Lines that follow the curve within the tolerance; the start point is not sent.
void FlattenQuadratic(LinearPathConsumer& t, const Pointf& p1, const Pointf& p2, const Pointf& p3,
                      double tolerance);
void FlattenCubic(LinearPathConsumer& t, const Pointf& p1, const Pointf& p2, const Pointf& p3,
                  const Pointf& p4, double tolerance);

} // namespace Qel
