// The registry of image lists by name and the lookups by "list:image" text.
#include <Draw/Draw.h>

#include "ImageListInternal.h"

namespace Qel {

namespace {

// Maps list names to lists through two parallel containers, so an index found in one is valid in
// the other. Lookups split "list:image" at the colon, find the list here and then ask that list
// for the image's number. The pointers are borrowed, so a registered list must stay alive.
struct Registry {
	LazyMutex lock;
	HashIndex<String> names;
	Vector<ImageList *> lists;
};

Registry& TheRegistry()
{
	static Registry r;
	return r;
}

// The list and the image's number for "list:image", or null.
ImageList *Resolve(const char *text, int& n)
{
	const char *colon = strchr(text, ':');
	if(!colon)
		return nullptr;
	int q = FindImageList(String(text, (int)(colon - text)).Begin());
	if(q < 0)
		return nullptr;
	while(*colon == ':')
		colon++;
	ImageList& list = GetImageListAt(q);
	n = list.Find(colon);
	return n < 0 ? nullptr : &list;
}

} // namespace

void RegisterImageList(const char *name, ImageList& list)
{
	Registry& r = TheRegistry();
	Mutex::Lock __(r.lock);
	int q = r.names.Find(name);
	if(q < 0) {
		r.names.Add(name);
		r.lists.Add(&list);
	} else
		r.lists[q] = &list;
}

int GetImageListCount()
{
	Registry& r = TheRegistry();
	Mutex::Lock __(r.lock);
	return r.lists.GetCount();
}

ImageList& GetImageListAt(int i) { return *TheRegistry().lists[i]; }

const char *GetImageListName(int i) { return TheRegistry().names[i].Begin(); }

int FindImageList(const char *name)
{
	Registry& r = TheRegistry();
	Mutex::Lock __(r.lock);
	return r.names.Find(name);
}

void ResetAllImageLists()
{
	// The registry's lock is not held across Reset, which takes ImageListLock; the lookups below
	// take the two the other way round.
	for(int i = 0, n = GetImageListCount(); i < n; i++)
		GetImageListAt(i).Reset();
}

Image FindImageListImage(const char *text)
{
	// Held from the name lookup to the image, so a Reset cannot empty the names in between.
	Mutex::Lock __(ImageListLock);
	int n;
	ImageList *list = Resolve(text, n);
	return list ? list->GetImage(n) : Image();
}

void SetImageListImage(const char *text, const Image& img)
{
	Mutex::Lock __(ImageListLock);
	int n;
	if(ImageList *list = Resolve(text, n))
		list->SetImage(n, img);
}

} // namespace Qel
