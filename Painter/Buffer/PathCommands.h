// The records of the buffer painter's path store, written by the path operations and read
// by the renderer.
#ifndef QEL_PAINTER_PATHCOMMANDS_H
#define QEL_PAINTER_PATHCOMMANDS_H

#include <Painter/Painter.h>

namespace Qel {
namespace PathCommands {

enum { CMD_MOVE, CMD_LINE, CMD_QUADRATIC, CMD_CUBIC, CMD_CHAR };

struct alignas(8) PointCmd {
	int    type;
	Pointf p;
};
struct alignas(8) QuadraticCmd {
	int    type;
	Pointf p, p1;
};
struct alignas(8) CubicCmd {
	int    type;
	Pointf p, p1, p2;
};
struct alignas(8) CharCmd {
	int    type;
	Pointf p;
	int    ch;
	Font   font;
};

} // namespace PathCommands
} // namespace Qel

#endif
