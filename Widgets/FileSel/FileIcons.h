// The shell's icons of files, folders and drives as images with alpha: one icon per extension
// (or per folder) through the image cache, and a per-file icon for programs and links.
#pragma once

namespace Qel {

// The icon drawn over white and over black, its alpha recovered from the two; the handle is
// destroyed. Empty for a null handle.
Image IconToImage(HICON icon);

class FileIconMaker : public ImageMaker {
public:
	String key;          // the path, or "x" and the extension
	bool   exact = false;  // the icon of this very path
	bool   folder = false;
	bool   large = false;

	String Key() const override;
	Image  Make() const override;
};

Image FileIconFor(const char *path, bool folder, bool exact, bool large, bool lazy = false);

Image NativePathIcon(const char *path, bool folder, bool large = false);
Image NativePathSmallIcon(const char *path, bool folder = false);
Image NativePathLargeIcon(const char *path, bool folder = false);
// The folder flag from the file system.
Image NativePathSmallIconAuto(const char *path);
Image NativePathLargeIconAuto(const char *path);

} // namespace Qel
