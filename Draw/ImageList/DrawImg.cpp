// DrawImg: the drawing layer's image list, one image ("threedots").
#include <Draw/Draw.h>

namespace Qel {

namespace {

const char *const sNames[DrawImg::COUNT] = {"threedots"};

// 6 x 7 black pixels of a right-pointing triangle; the zlib stream padded to 64 bytes.
const byte sBlock[64] = {
    0x78, 0x9c, 0x63, 0x60, 0x63, 0x60, 0x67, 0xc0, 0x01, 0x36, 0x03, 0xb1, 0x28, 0x16, 0xf1, 0xff,
    0x40, 0xbc, 0x0a, 0x88, 0x25, 0xb0, 0x88, 0xc3, 0xe4, 0xb0, 0x89, 0xa7, 0x63, 0x11, 0x47, 0x17,
    0x03, 0x81, 0x50, 0x5c, 0x0e, 0x82, 0x01, 0x00, 0x81, 0x71, 0x09, 0x5f, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
};

LazyMutex sInitLock;
byte sInitDone;

ImageList& TheList()
{
	static ImageList list;
	static bool initialised = [] {
		list.Init(sNames, DrawImg::COUNT);
		return true;
	}();
	(void)initialised;
	return list;
}

} // namespace

ImageList& DrawImg::Iml()
{
	Init();
	return TheList();
}

void DrawImg::Init()
{
	if(__atomic_load_n(&sInitDone, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(sInitLock);
	if(sInitDone)
		return;
	ImageList& list = TheList();
	list.AddData(sBlock, sizeof(sBlock), COUNT);
	list.SetPremultiply(false);
	__atomic_store_n(&sInitDone, 1, __ATOMIC_RELEASE);
}

void RegisterDrawImg()
{
	DrawImg::Init();
	RegisterImageList("DrawImg", DrawImg::Iml());
}

} // namespace Qel
