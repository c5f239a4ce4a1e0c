// The widgets' two built-in image lists: CtrlImg, the small pictures the widgets share
// (prompt icons, marks, arrows, cursors, tool-bar and file pictures), and CtrlsImg, the look
// pictures of the widget parts. Both are built once from compressed blocks made at build
// time and are read by number or by name.
#pragma once

#include "CtrlImgNames.h"
#include "CtrlsImgNames.h"

namespace Qel {

// One compressed block of an image list's built-in data.
struct ImageListBlock {
	const byte *data;
	int         length;
	int         count; // images in the block
};

struct CtrlImg {
	enum {
#define QEL_IMAGE_ID(n) I_##n,
		QEL_CTRLIMG_NAMES(QEL_IMAGE_ID)
#undef QEL_IMAGE_ID
		COUNT
	};

	static ImageList& Init(); // the first call builds the whole list
	static Image ImageAt(int n);
	static Image Get(const char *name)             { return ImageAt(Find(name)); }
	static Image Get(const String& name)           { return Get(name.Begin()); }
	static int   Find(const char *name)            { return Init().Find(name); } // -1 when absent
	static int   Find(const String& name)          { return Find(name.Begin()); }
	// Every later ImageAt(n) returns img; the skins put themed pictures in place this way.
	static void  ReplaceImage(int n, const Image& img);
	static void  ReplaceImage(const char *name, const Image& img) { ReplaceImage(Find(name), img); }

#define QEL_IMAGE_GET(n) \
	static Image n() { return ImageAt(I_##n); }
	QEL_CTRLIMG_NAMES(QEL_IMAGE_GET)
#undef QEL_IMAGE_GET
};

struct CtrlsImg {
	enum {
#define QEL_IMAGE_ID(n) I_##n,
		QEL_CTRLSIMG_NAMES(QEL_IMAGE_ID)
#undef QEL_IMAGE_ID
		COUNT
	};

	static ImageList& Init(); // sets the fixed-colours flag on every call
	static Image ImageAt(int n);
	static Image Get(const char *name)             { return ImageAt(Find(name)); }
	static Image GetByName(const String& name)     { return Get(name.Begin()); }
	static int   Find(const char *name)            { return Init().Find(name); } // -1 when absent
	static int   Find(const String& name)          { return Find(name.Begin()); }
	// Stays until the next skin application resets the lists.
	static void  ReplaceImage(int n, const Image& img);
	static void  Set(int n, const Image& img)      { ReplaceImage(n, img); }
	static void  Set(const char *name, const Image& img) { ReplaceImage(Find(name), img); }

#define QEL_IMAGE_GET(n) \
	static Image n() { return ImageAt(I_##n); }
	QEL_CTRLSIMG_NAMES(QEL_IMAGE_GET)
#undef QEL_IMAGE_GET
};

// The blocks made at build time.
extern const ImageListBlock CtrlImgBlocks[9];
extern const ImageListBlock CtrlsImgBlocks[4];

// For every name of target that source also has, target's image becomes source's image,
// recoloured to the style colours (LookImageFilter) unless the Ex form is told not to.
void ImlOverrideByName(ImageList& target, ImageList& source);
void ImlOverrideByNameEx(ImageList& target, ImageList& source, bool filter);

} // namespace Qel
