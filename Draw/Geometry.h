// Scaling sizes between resolutions, fitting sizes into boxes and the midpoint of two points.
#pragma once

namespace Qel {

// Each component times a / b: truncated, one below when inexact, one above when inexact.
Size ScaleSize(Size v, int a, int b);
Size ScaleSizeBelow(Size v, int a, int b);
Size ScaleSizeAbove(Size v, int a, int b);
Size ScaleSizeBy(Size v, Size a, Size b);      // per component
Size ScaleSizeByBelow(Size v, Size a, Size b);
Size ScaleSizeByAbove(Size v, Size a, Size b);
Size DivideSize(Size v, int d);                // rounded toward minus infinity
Size DivideSizeCeil(Size v, int d);
Size DivideSizeBy(Size v, Size d);
Size DivideSizeByCeil(Size v, Size d);

// A size of the reference's aspect with the given width or height (0 for not given).
Size KeepAspectSize(Size reference, int cx, int cy);
// The reference scaled to fit into the box; (0, 0) for sizes that are not positive.
Size FitSize(Size reference, int cx, int cy);

Pointf MidPoint(Pointf a, Pointf b);

} // namespace Qel
