// Image lists: blocks, the shared block cache, raw access and the building of images in
// their dark and UHD variants.
#include <Draw/Draw.h>

#include "ImageListInternal.h"

namespace Qel {

// Keeps the packed blocks of a list and turns them into finished images on demand. GetImage picks
// the variant for the current theme and UHD mode, GetRawByName turns a name into an image number,
// GetRawEntry finds the block holding that number and UnpackBlock inflates it. Init has to come
// before AddData, AddVariantName and SetPremultiply, since it clears or resets what they set. The
// lock covers building and the shared cache, and must be recursive because GetImage calls
// GetRawEntry while holding it.
LazyMutex ImageListLock;

namespace {

// The block unpacked last in each variant set, shared by every list.
struct BlockCache {
	// The address of the packed bytes is the key, so going back and forth between two blocks of
	// one set unpacks them again each time.
	const byte *data[4] = {};
	Vector<ImageList::Raw> entries[4];
};

BlockCache& TheBlockCache()
{
	static BlockCache cache;
	return cache;
}

int Get16(const byte *p) { return p[0] | p[1] << 8; }

} // namespace

void ImageList::Init(const char *const *nameTable, int count)
{
	for(Vector<Block>& b : blocks)
		b.Clear();
	names.Clear();
	entries.Clear();
	for(HashIndex<String>& v : variantNames)
		v.Clear();
	table = nameTable;
	flags = 0;
	premultiply = true;
	AddNames(count);
}

void ImageList::AddNames(int n)
{
	// Reset reads the table again through here, so the table has to outlive the list.
	for(int i = 0; i < n; i++) {
		names.Add(table[i]);
		entries.Add();
	}
}

void ImageList::AddData(const byte *data, int length, int count, int variant)
{
	if(variant < 0 || variant > 3)
		return;
	// Just the pointer is stored, so the bytes must stay in place as long as the list uses them.
	blocks[variant].Add(Block{data, length, count});
	blocks[variant].Shrink();
}

void ImageList::AddVariantName(int k, const char *name)
{
	// Slot k belongs to variant set k + 1, and a name's position there is its image number in that
	// set's blocks.
	if(k >= 0 && k < 3)
		variantNames[k].Add(name);
}

Vector<ImageList::Raw> ImageList::UnpackString(const String& s)
{
	Vector<Raw> r;
	const byte *p = (const byte *)s.Begin(), *e = p + s.GetLength();
	while(e - p >= 13) {
		int w = Get16(p + 1), h = Get16(p + 3);
		if(e - p - 13 < 4 * (int64)w * h)
			break; // cut short: the images before it are all there is
		ImageBuffer b(w, h);
		int code = p[0] >> 6;
		b.SetResolution(code == 0   ? IMAGE_RESOLUTION_STANDARD
		                : code == 1 ? IMAGE_RESOLUTION_UHD
		                            : IMAGE_RESOLUTION_NONE);
		b.SetHotSpot(Point(Get16(p + 5), Get16(p + 7)));
		b.Set2ndSpot(Point(Get16(p + 9), Get16(p + 11)));
		int entryFlags = p[0] & 63;
		p += 13;
		RGBA *t = b.Begin();
		for(int i = 0; i < w * h; i++, p += 4)
			t[i] = RGBA{p[2], p[1], p[0], p[3]};
		Raw& raw = r.Add();
		raw.image = b;
		raw.flags = entryFlags;
	}
	return r;
}

Vector<ImageList::Raw> ImageList::UnpackBlock(const byte *data, int length)
{
	return UnpackString(ZlibProcessMemory(data, length));
}

ImageList::Raw ImageList::GetRawEntry(int v, int n)
{
	Mutex::Lock __(ImageListLock);
	if(v < 0 || v > 3 || n < 0)
		return Raw();
	const Block *b = blocks[v].begin(), *e = blocks[v].end();
	// With blocks of 3 and 5 images, n = 4 skips the first and ends as 1 in the second.
	for(; b < e && n >= b->count; b++)
		n -= b->count;
	if(b == e)
		return Raw();
	BlockCache& cache = TheBlockCache();
	if(cache.data[v] != b->data) {
		cache.data[v] = b->data;
		cache.entries[v] = UnpackBlock(b->data, b->length);
		if(premultiply)
			for(Raw& r : cache.entries[v])
				r.image = r.image.Premultiplied();
	}
	// A block may hold fewer images than it declares.
	if(n >= cache.entries[v].GetCount())
		return Raw();
	return cache.entries[v][n];
}

ImageList::Raw ImageList::GetRawByName(int v, const char *name)
{
	if(v == 0) {
		int q = names.Find(name);
		return q < 0 ? Raw() : GetRawEntry(0, q);
	}
	if(v < 0 || v > 3)
		return Raw();
	int q = variantNames[v - 1].Find(name);
	return q < 0 ? Raw() : GetRawEntry(v, q);
}

Image ImageList::GetImage(int n)
{
	if(n < 0 || n >= entries.GetCount())
		return Image();
	Entry& entry = entries[n];
	if(__atomic_load_n(&entry.set, __ATOMIC_ACQUIRE))
		return entry.image;
	Mutex::Lock __(ImageListLock);
	if(entry.set)
		return entry.image;
	bool uhd = IsUHDMode(), dark = IsDarkTheme();
	String name = names[n];
	int v = 2 * uhd + dark;
	if(v == 0)
		entry.image = GetRawEntry(0, n).image;
	else {
		String variant = name;
		if(uhd)
			variant.Cat("__UHD");
		if(dark)
			variant.Cat("__DARK");
		// A ready-made variant is taken as it is; the conversions below run only when both lookups
		// come back empty.
		entry.image = GetRawByName(0, variant.Begin()).image;
		if(entry.image.IsEmpty())
			entry.image = GetRawByName(v, name.Begin()).image;
		if(entry.image.IsEmpty()) {
			Raw r;
			if(dark) {
				r = GetRawByName(0, (name + "__DARK").Begin());
				if(r.image.IsEmpty())
					r = GetRawByName(1, name.Begin());
				if(r.image.IsEmpty()) {
					r = GetRawByName(0, name.Begin());
					if(!((flags | r.flags) & (IML_IMAGE_FLAG_FIXED | IML_IMAGE_FLAG_FIXED_COLORS)))
						r.image = DarkThemeImage(r.image);
				}
			} else
				r = GetRawByName(0, name.Begin());
			// r may be the dark image here, and then its own flags decide on the upscale along
			// with the list's.
			if(uhd && !((flags | r.flags) & (IML_IMAGE_FLAG_FIXED | IML_IMAGE_FLAG_FIXED_SIZE)))
				r.image = Upscale2x(r.image);
			entry.image = r.image;
		}
		if(uhd && !entry.image.IsEmpty())
			SetImageResolution(entry.image, IMAGE_RESOLUTION_UHD);
	}
	// Set after the image is stored; the acquire load at the top relies on that order.
	__atomic_store_n(&entry.set, 1, __ATOMIC_RELEASE);
	return entry.image;
}

void ImageList::SetImage(int n, const Image& img)
{
	if(n < 0 || n >= entries.GetCount())
		return;
	entries[n].image = img;
	__atomic_store_n(&entries[n].set, 1, __ATOMIC_RELEASE);
}

void ImageList::Reset()
{
	Mutex::Lock __(ImageListLock);
	int n = names.GetCount();
	// Blocks, variant names and flags stay, so the next GetImage rebuilds for the theme and mode
	// in force then.
	names.Clear();
	entries.Clear();
	AddNames(n);
}

} // namespace Qel
