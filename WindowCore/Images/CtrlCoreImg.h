// The window core's image list: the drag-and-drop cursors and the standard drag image, built
// once from compressed blocks made at build time and read by number or by name.
#pragma once

namespace Qel {

struct CtrlCoreImgBlock {
	const byte *data;
	int         length;
	int         count; // images in the block
};

extern const CtrlCoreImgBlock CtrlCoreImgBlocks[2];

struct CtrlCoreImg {
	enum { I_DndMoveX11, I_DndMove, I_DndMove98, I_DndNone, I_DndNone98, I_DndCopy, I_DndCopy98, I_DndData, COUNT };

	static ImageList& Init(); // the first call builds the list
	static Image Get(int n)                       { return Init().GetImage(n); }
	static Image Get(const char *name)            { return Get(Find(name)); }
	static Image Get(const String& name)          { return Get(name.Begin()); }
	static int   Find(const char *name)           { return Init().Find(name); } // -1 when absent
	static int   Find(const String& name)         { return Find(name.Begin()); }
	static void  Set(int n, const Image& img)     { Init().SetImage(n, img); }
	static void  Set(const char *name, const Image& img) { Set(Find(name), img); }

	static Image DndMoveX11() { return Get(I_DndMoveX11); }
	static Image DndMove()    { return Get(I_DndMove); }
	static Image DndMove98()  { return Get(I_DndMove98); }
	static Image DndNone()    { return Get(I_DndNone); }
	static Image DndNone98()  { return Get(I_DndNone98); }
	static Image DndCopy()    { return Get(I_DndCopy); }
	static Image DndCopy98()  { return Get(I_DndCopy98); }
	static Image DndData()    { return Get(I_DndData); }
};

} // namespace Qel
