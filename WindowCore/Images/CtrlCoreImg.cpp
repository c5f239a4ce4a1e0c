// CtrlCoreImg: built once, double-checked under its own lock, and registered by name at
// start-up.
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

const char *const sNames[CtrlCoreImg::COUNT] = {
	"DndMoveX11", "DndMove", "DndMove98", "DndNone", "DndNone98", "DndCopy", "DndCopy98", "DndData",
};

LazyMutex sLock;
byte      sDone;

ImageList& TheList()
{
	static ImageList list;
	static bool named = [] {
		list.Init(sNames, CtrlCoreImg::COUNT);
		return true;
	}();
	(void)named;
	return list;
}

struct sInit {
	sInit()
	{
		InitWin32Unit();
		RegisterImageList("CtrlCoreImg", CtrlCoreImg::Init());
	}
} sInit__;

} // namespace

ImageList& CtrlCoreImg::Init()
{
	if(__atomic_load_n(&sDone, __ATOMIC_ACQUIRE))
		return TheList();
	Mutex::Lock __(sLock);
	ImageList& list = TheList();
	if(!sDone) {
		for(const CtrlCoreImgBlock& b : CtrlCoreImgBlocks)
			list.AddData(b.data, b.length, b.count);
		// The blocks hold premultiplied pixels.
		list.SetPremultiply(false);
		__atomic_store_n(&sDone, 1, __ATOMIC_RELEASE);
	}
	return list;
}

} // namespace Qel
