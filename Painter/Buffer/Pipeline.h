// The path consumers between a path record and the rasterizer (or a painter target): the
// recorder of paths for painting along them, the closing of fill loops, and the pipeline of
// one rendering.
#ifndef QEL_PAINTER_PIPELINE_H
#define QEL_PAINTER_PIPELINE_H

#include "PathCommands.h"

namespace Qel {
namespace PathCommands {

// Records a path (in path coordinates) for painting along it.
struct OnPathTarget : LinearPathConsumer {
	struct Entry {
		Pointf p;
		double len;
	};
	Vector<Entry> path;
	Pointf        last;
	double        len = 0;

	void Move(const Pointf& p) override {
		path.Add(Entry{p, 0});
		last = p;
	}
	void Line(const Pointf& p) override {
		double l = Distance(last, p);
		path.Add(Entry{p, l});
		len += l;
		last = p;
	}
};

// A fill covers the area of closed loops: every sub-path is closed, not only the last one
// (an open one would leave its edges unbalanced and spill its coverage along the rows).
struct SubPathCloser : LinearPathFilter {
	Pointf start, last;
	bool   open = false;

	void Close() {
		if(open && last != start)
			target->Line(start);
		open = false;
	}
	void Move(const Pointf& p) override {
		Close();
		target->Move(p);
		start = last = p;
		open = true;
	}
	void Line(const Pointf& p) override {
		target->Line(p);
		last = p;
	}
	void End() override {
		Close();
		target->End();
	}
};

// Every channel, alpha included, times alpha (0..256) / 256.
inline RGBA Faded(const RGBA& c, int alpha)
{
	return RGBA{(byte)((c.b * alpha) >> 8), (byte)((c.g * alpha) >> 8), (byte)((c.r * alpha) >> 8),
	            (byte)((c.a * alpha) >> 8)};
}

} // namespace PathCommands

struct BufferPainter::Pipeline {
	Transformer                 transformer;
	Stroker                     stroker;
	Dasher                      dasher;
	PathCommands::OnPathTarget  onpath;
	PathCommands::SubPathCloser closer;
	LinearPathConsumer         *head = nullptr;
	double                      tolerance = 0.3;
	bool                        evenodd = false;
	const Xform2D              *feedxform = nullptr; // the feeder transforms the points itself
};

} // namespace Qel

#endif
