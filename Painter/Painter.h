// The software vector painter: what users of it include. Transforms and point geometry, the
// Painter interface with Draw on top of it, the null and bounds painters, arcs as cubics and
// glyph outlines.
#pragma once

#include <Draw/Draw.h>

#include <cmath>

#include "Geometry/Xform2D.h"
#include "Geometry/PathConsumer.h"
#include "Raster/Rasterizer.h"
#include "Raster/Fillers.h"
#include "Interface/Painter.h"
#include "Stroke/Stroker.h"
#include "Interface/NilPainter.h"
#include "Geometry/Arcs.h"
#include "Interface/BoundsPainter.h"
#include "Buffer/BufferPainter.h"
#include "Buffer/ImagePainter.h"
#include "Svg/Svg.h"
#include "Glyph/Glyph.h"

namespace Qel {

// Installs the painter's hooks into the drawing layer and hands the window core's
// InitPainterHooks its work; runs once, from every unit that includes this.
void InitPainterPackage();
// The window core's once-only initialiser of the painter hooks, which runs the above.
void InitPainterHooks();

namespace {
struct PainterInit__ {
	PainterInit__() { InitPainterPackage(); }
} painterInit__;
} // namespace

} // namespace Qel
