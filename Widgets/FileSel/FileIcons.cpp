/*
 * Finds the icon the Windows shell shows for a path and turns it into an Image. FileIconFor
 * decides how precisely to ask and fills a FileIconMaker, which goes through CacheMakeImage; Key
 * names the request and Make puts it to the shell. The NativePath functions are short forms, and
 * the Auto ones look on disk to learn whether the path is a folder.
 */
#include <Widgets/Widgets.h>

#include <shellapi.h>

namespace Qel {

static Image IconOver(HICON icon, Size sz, Color paper)
{
	ImageDraw w(sz);
	w.FillRect(0, 0, sz.cx, sz.cy, paper);
	DrawIconEx(w.GetHandle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL | DI_COMPAT);
	return w.ToImage();
}

// Takes over the icon and destroys it. Drawing it on white and on black gives the alpha: a pixel
// equal on both is opaque, one that follows the background is transparent.
Image IconToImage(HICON icon)
{
	if(!icon)
		return Image();
	GuiLock __;
	Image result;
	ICONINFO ii;
	if(GetIconInfo(icon, &ii)) {
		BITMAP bm = {};
		GetObjectA(ii.hbmMask, sizeof(bm), &bm);
		if(ii.hbmColor)
			DeleteObject(ii.hbmColor);
		// GetIconInfo hands out bitmaps the caller must delete. Below, hbmColor is only tested for
		// null.
		DeleteObject(ii.hbmMask);
		// A mask without a colour bitmap stacks the AND and XOR masks.
		Size sz(bm.bmWidth, ii.hbmColor ? bm.bmHeight : bm.bmHeight / 2);
		if(sz.cx > 0 && sz.cy > 0)
			result = AlphaFromTwoBackgrounds(IconOver(icon, sz, Color(255, 255, 255)), IconOver(icon, sz, Color(0, 0, 0)));
	}
	DestroyIcon(icon);
	return result;
}

// Holds every field Make reads; a new field must be added here too, or different icons would share
// a key.
String FileIconMaker::Key() const
{
	String k = key;
	k.Cat(exact ? '1' : '0');
	k.Cat(folder ? '1' : '0');
	k.Cat(large ? '1' : '0');
	return k;
}

Image FileIconMaker::Make() const
{
	SHFILEINFOA info = {};
	UINT flags = SHGFI_ICON;
	if(!exact)
		flags |= SHGFI_USEFILEATTRIBUTES; // answered from the name alone: no such file needed
	if(!large)
		flags |= SHGFI_SMALLICON;
	if(!SHGetFileInfoA(ToAnsiCodePage(key), folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL,
	                   &info, sizeof(info), flags))
		return Image();
	return IconToImage(info.hIcon);
}

Image FileIconFor(const char *path, bool folder, bool exact, bool large, bool lazy)
{
	String ext = GetFileExtension(path);
	FileIconMaker m;
	m.key = path;
	m.large = large;
	if(exact)
		m.exact = true;
	else if(folder)
		m.exact = m.folder = true;
	else if(ext == ".exe" || ext == ".lnk")
		m.exact = true;
	else
		m.key = "x" + ext;
	if(lazy) {
		m.exact = false;
		m.key = "x" + ext;
	}
	return CacheMakeImage(m);
}

Image NativePathIcon(const char *path, bool folder, bool large)
{
	return FileIconFor(path, folder, folder, large);
}

Image NativePathSmallIcon(const char *path, bool folder)
{
	return FileIconFor(path, folder, folder, false);
}

Image NativePathLargeIcon(const char *path, bool folder)
{
	return FileIconFor(path, folder, folder, true);
}

Image NativePathSmallIconAuto(const char *path)
{
	FindFile ff(path);
	return NativePathSmallIcon(path, ff.IsFolder());
}

Image NativePathLargeIconAuto(const char *path)
{
	FindFile ff(path);
	return NativePathLargeIcon(path, ff.IsFolder());
}

} // namespace Qel
