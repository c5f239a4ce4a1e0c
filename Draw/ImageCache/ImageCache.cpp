// The process-wide image cache: its lock, budget, statistics and the paint-only hooks.
#include <Draw/Draw.h>

namespace Qel {

namespace {

typedef LRUCache<Image, String> Cache;

LazyMutex sImageCacheLock;
int sImageCacheBudget = 0;
int sImageCacheMax = 1000000;
// Images can be released after the cache at exit; the hooks then do nothing.
bool sImageCacheDestroyed = false;

struct CacheHolder {
	Cache *cache = nullptr;

	~CacheHolder()
	{
		delete cache;
		cache = nullptr;
		sImageCacheDestroyed = true;
	}
} sHolder;

Cache& TheCache()
{
	if(!sHolder.cache)
		sHolder.cache = new Cache;
	return *sHolder.cache;
}

// The maker as the cache sees it: its key with the paint-only byte, and its type.
struct scImageMaker : Cache::Maker {
	const ImageMaker& maker;
	bool paintOnly;

	scImageMaker(const ImageMaker& m, bool paintOnly) : maker(m), paintOnly(paintOnly) {}

	String Key() const override
	{
		String k = maker.Key();
		k.Cat(paintOnly ? '1' : '0');
		return k;
	}

	std::type_index Type() const override { return typeid(maker); }

	int Make(Image& object) const override
	{
		object = maker.Make();
		ImageData *d = object.GetImageData__();
		// Only a block nobody else holds may lose its pixels.
		if(paintOnly && d && __atomic_load_n(&d->refcount, __ATOMIC_ACQUIRE) == 1)
			d->paintOnly = true;
		return ImageCacheCost(object);
	}
};

} // namespace

int ImageCacheCost(const Image& img) { return img.Begin() ? img.GetLength() + 100 : 100; }

Image CacheMakeImageCore(const ImageMaker& m, bool paintOnly)
{
	Mutex::Lock __(sImageCacheLock);
	Cache& cache = TheCache();
	if(sImageCacheBudget >= 0)
		cache.Shrink(sImageCacheBudget, 2000);
	Image img = cache.Get(scImageMaker(m, paintOnly));
	// A negative budget stays: growing it from there would bring the trimming back at the
	// next call.
	if(sImageCacheBudget >= 0) {
		int64 used = 3 * ((int64)cache.GetFoundSize() + cache.GetNewSize());
		sImageCacheBudget = std::max(sImageCacheBudget, (int)std::min<int64>(sImageCacheMax, used));
	}
	return img;
}

Image CacheMakeImage(const ImageMaker& m) { return CacheMakeImageCore(m, false); }

Image CacheMakeImagePaintOnly(const ImageMaker& m) { return CacheMakeImageCore(m, true); }

void SetImageCacheMax(int n)
{
	Mutex::Lock __(sImageCacheLock);
	sImageCacheMax = n;
}

void SetImageCacheBudget(int n)
{
	Mutex::Lock __(sImageCacheLock);
	sImageCacheBudget = n;
}

void ResetImageCacheStats()
{
	Mutex::Lock __(sImageCacheLock);
	TheCache().ClearCounters();
}

void SweepImageCache()
{
	Mutex::Lock __(sImageCacheLock);
	TheCache().Clear();
}

void DropPaintOnlyPixels(const Image& img)
{
	Mutex::Lock __(sImageCacheLock);
	ImageData *d = img.GetImageData__();
	if(sImageCacheDestroyed || !d || !d->paintOnly)
		return;
	d->DropPixels();
	TheCache().AdjustCosts([](const Image& m) { return ImageCacheCost(m); });
}

void AdjustImageCacheEntry(const Image& img)
{
	Mutex::Lock __(sImageCacheLock);
	if(sImageCacheDestroyed || img.Begin())
		return;
	int64 serial = img.GetSerialId();
	TheCache().RemoveOne([&](const Image& m) { return serial ? m.GetSerialId() == serial : m.IsEmpty(); });
}

} // namespace Qel
