// A recorded drawing painted into a buffer: played at its own size by the drawing layer's
// player onto a buffer painter scaled to fit the buffer.
#include <Painter/Painter.h>

namespace Qel {

void DrawingHook(ImageBuffer& ib, const Drawing& w, int mode)
{
	Size sz = w.GetSize();
	if(sz.cx <= 0 || sz.cy <= 0 || ib.GetWidth() <= 0 || ib.GetHeight() <= 0)
		return;
	BufferPainter sw(ib, mode);
	sw.Scale((double)ib.GetWidth() / sz.cx, (double)ib.GetHeight() / sz.cy);
	sw.PlayDrawingAt(0, 0, w);
	sw.Finish();
}

} // namespace Qel
