// The UHD mode and the adaptation of images to it; halving UHD images.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Keeps one process-wide flag and fits images to it. The setters pair each store of the flag with
// a reset of the image lists, and the adapters read it to choose between enlarging, halving and
// returning the image as it is. The flag is loaded and stored atomically with relaxed order, so it
// orders no other memory.
byte sUHDMode; // read without a lock

} // namespace

bool IsUHDMode() { return __atomic_load_n(&sUHDMode, __ATOMIC_RELAXED); }

void SetUHDMode(bool b)
{
	ResetAllImageLists();
	__atomic_store_n(&sUHDMode, b, __ATOMIC_RELAXED);
}

void SyncUHDMode()
{
	bool uhd = GetStdFontSize().cy > 24;
	if(uhd == IsUHDMode())
		return;
	ResetAllImageLists();
	__atomic_store_n(&sUHDMode, uhd, __ATOMIC_RELAXED);
}

Image AdaptImageToUHD(const Image& img)
{
	int r = img.GetResolution();
	if(IsUHDMode() ? r == IMAGE_RESOLUTION_STANDARD : r == IMAGE_RESOLUTION_UHD)
		return CacheApplyToImage(img, IsUHDMode() ? Upscale2x : DownscaleUHD);
	return img;
}

Image AdaptImageToUHDHeight(const Image& img, int height)
{
	if(IsUHDMode() && height >= img.GetHeight())
		return CacheApplyToImage(img, Upscale2x);
	return img;
}

Image DownscaleUHD(const Image& img)
{
	if(img.GetSize() == Size(0, 0))
		return img;
	Point second = img.Get2ndSpot();
	int filter = second.x <= 0 && second.y <= 0 ? FilterLanczos3 : FilterTriangle;
	// Odd sizes lose their half pixel: 5 x 3 becomes 2 x 1.
	Image m = RescaleFilterWhole(img, Size(img.GetWidth() / 2, img.GetHeight() / 2), filter);
	if(m.IsEmpty())
		return m;
	// The buffer carries the halved pixels; resolution and spots are set on it afresh.
	ImageBuffer b(m);
	b.SetResolution(IMAGE_RESOLUTION_STANDARD);
	Point hot = img.GetHotSpot();
	b.SetHotSpot(Point(hot.x / 2, hot.y / 2));
	b.Set2ndSpot(Point(second.x / 2, second.y / 2));
	return Image(b);
}

} // namespace Qel
