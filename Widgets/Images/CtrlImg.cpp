// The built-in image lists: each is built once, double-checked under its own lock, from the
// blocks the picture generator made.
#include <Widgets/Widgets.h>

namespace Qel {

namespace {

// The same name list makes the I_ enumerators, so a name's place in these arrays equals its image
// number.
#define QEL_IMAGE_NAME(n) #n,
const char *const sCtrlImgNames[CtrlImg::COUNT] = {QEL_CTRLIMG_NAMES(QEL_IMAGE_NAME)};
const char *const sCtrlsImgNames[CtrlsImg::COUNT] = {QEL_CTRLSIMG_NAMES(QEL_IMAGE_NAME)};
#undef QEL_IMAGE_NAME

struct BuiltInList {
	ImageList list;
	LazyMutex lock;
	byte      done = 0;

	BuiltInList(const char *const *names, int count) { list.Init(names, count); }

	template <int N>
	ImageList& Build(const ImageListBlock (&blocks)[N])
	{
		// The acquire load pairs with the release store below: a thread that sees done set also
		// sees the filled list and can skip the lock.
		if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
			return list;
		Mutex::Lock __(lock);
		// Tested again under the lock, since another thread may have built the list while this one
		// waited; adding the blocks twice would append every image again.
		if(!done) {
			for(const ImageListBlock& b : blocks)
				list.AddData(b.data, b.length, b.count, 0);
			// The blocks hold premultiplied pixels.
			list.SetPremultiply(false);
			__atomic_store_n(&done, 1, __ATOMIC_RELEASE);
		}
		return list;
	}
};

BuiltInList& CtrlImgList()
{
	static BuiltInList l(sCtrlImgNames, CtrlImg::COUNT);
	return l;
}

BuiltInList& CtrlsImgList()
{
	static BuiltInList l(sCtrlsImgNames, CtrlsImg::COUNT);
	return l;
}

} // namespace

ImageList& CtrlImg::Init() { return CtrlImgList().Build(CtrlImgBlocks); }

Image CtrlImg::ImageAt(int n) { return Init().GetImage(n); }

// Init comes first so that the replacement lands on a finished list; later Init calls find done
// set and leave it in place.
void CtrlImg::ReplaceImage(int n, const Image& img) { Init().SetImage(n, img); }

ImageList& CtrlsImg::Init()
{
	ImageList& list = CtrlsImgList().Build(CtrlsImgBlocks);
	list.SetFlags(IML_IMAGE_FLAG_FIXED_COLORS);
	return list;
}

Image CtrlsImg::ImageAt(int n) { return Init().GetImage(n); }

void CtrlsImg::ReplaceImage(int n, const Image& img) { Init().SetImage(n, img); }

void ImlOverrideByNameEx(ImageList& target, ImageList& source, bool filter)
{
	for(int i = 0; i < target.GetCount(); i++) {
		int q = source.Find(target.GetName(i));
		// Names that source lacks keep target's image.
		if(q >= 0) {
			Image img = source.GetImage(q);
			target.SetImage(i, filter ? LookImageFilter(img) : img);
		}
	}
}

void ImlOverrideByName(ImageList& target, ImageList& source)
{
	ImlOverrideByNameEx(target, source, true);
}

} // namespace Qel
