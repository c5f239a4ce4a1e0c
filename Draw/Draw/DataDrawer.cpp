// The data-drawer registry and the base DoData.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Keeps a registry of drawer factories by format name, guarded by one lock, and paints named data
// through it. DoData switches to device pixels if needed, creates the drawer, opens it with the
// full size and draws the buffers it renders.
LazyMutex registryLock;

HashMap<String, DataDrawerFactory>& Registry()
{
	static HashMap<String, DataDrawerFactory> map;
	return map;
}

} // namespace

void RegisterDataDrawer(const char *format, DataDrawerFactory factory)
{
	Mutex::Lock __(registryLock);
	Registry().Add(format, factory);
}

DataDrawer *CreateDataDrawer(const String& format)
{
	Mutex::Lock __(registryLock);
	int q = Registry().Find(format);
	return q >= 0 ? Registry()[q]() : nullptr;
}

void Draw::DoData(int x, int y, int cx, int cy, const String& data, const char *format)
{
	bool native = !(GetCaps() & NATIVE);
	if(native) {
		BeginNative();
		Point p = NativePoint(Point(x, y));
		Size sz = NativeSize(Size(cx, cy));
		x = p.x;
		y = p.y;
		cx = sz.cx;
		cy = sz.cy;
	}
	One<DataDrawer> drawer(CreateDataDrawer(format));
	if(!drawer.IsEmpty() && cx > 0 && cy > 0) {
		drawer->Open(data, cx, cy);
		// Bands must be rendered in order, as each Render continues where the last stopped; a
		// height of 2060 gives 64 bands of 32 rows and one of 12.
		if((cx > 2048 || cy > 2048) && (GetCaps() & GDI))
			for(int top = 0; top < cy; top += 32) {
				ImageBuffer ib(cx, std::min(32, cy - top));
				drawer->Render(ib);
				DrawImageForPrint(*this, x, y + top, Image(ib));
			}
		else {
			ImageBuffer ib(cx, cy);
			drawer->Render(ib);
			DrawImage(x, y, Image(ib));
		}
	}
	if(native)
		EndNative();
}

} // namespace Qel
