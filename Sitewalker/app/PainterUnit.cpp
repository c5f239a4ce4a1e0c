// Links the painter's hooks behind the drawing interface.
#include <Painter/Painter.h>

namespace {
struct PainterUnit {
	PainterUnit() { Qel::InitPainterHooks(); }
} sPainterUnit;
} // namespace
