// Images on GDI: the per-image GDI data behind SystemDraw's image drawing, conversions between
// images and Win32 icons and cursors, and the images of the standard system cursors (each
// tagged with its system id, so that it becomes the system's own cursor again).
#pragma once

namespace Qel {

// The images whose GDI copies SystemDraw keeps for blending.
int   ImageSysDataCacheCount();

Image ImageFromHIcon(HICON icon);            // destroys the icon
HICON ImageToHIcon(const Image& img, bool cursor);

Image LoadIconImage(const char *name, int cx = 0);
Image LoadIconImageId(int id, int cx = 0);
Image LoadCursorImage(const char *name);
Image LoadCursorImageId(int id);
Image LoadSystemImage(const char *name, int cx, bool cursor);
Image ExtractIconImage(const char *file, int index, bool large);

Image ArrowCursorImage();
Image WaitCursorImage();
Image IBeamCursorImage();
Image NoCursorImage();
Image SizeAllCursorImage();
Image SizeWECursorImage();
Image SizeNSCursorImage();
Image SizeTopLeftCursorImage();
Image SizeTopCursorImage();
Image SizeTopRightCursorImage();
Image SizeLeftCursorImage();
Image SizeRightCursorImage();
Image SizeBottomLeftCursorImage();
Image SizeBottomCursorImage();
Image SizeNWSECursorImage();  // the bottom-right corner
Image CrossCursorImage();
Image HandCursorImage();

} // namespace Qel
