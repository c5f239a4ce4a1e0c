// Stand-in for painting a recorded drawing into a buffer until recorded drawings can be
// played: the painter is set up and scaled to the buffer, and nothing is drawn.
#include <Painter/Painter.h>

namespace Qel {

void DrawingHook(ImageBuffer& ib, const Drawing& w, int mode)
{
	Size sz = w.GetSize();
	if(sz.cx <= 0 || sz.cy <= 0)
		return;
	BufferPainter sw(ib, mode);
	sw.Scale((double)ib.GetWidth() / sz.cx, (double)ib.GetHeight() / sz.cy);
	sw.Finish();
}

} // namespace Qel
