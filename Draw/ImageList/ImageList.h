// Image lists: named images compiled into the program as zlib blocks of 13-byte entry
// headers and RGBA pixels, built once on first request in the variant the theme and the UHD
// mode ask for ("__DARK", "__UHD"), or converted from the plain image; replaceable at run
// time and registered by name ("DrawImg:threedots").
#pragma once

namespace Qel {

// Entry flags, also the list-wide flags word.
enum {
	IML_IMAGE_FLAG_FIXED = 1,        // neither dark conversion nor UHD upscale
	IML_IMAGE_FLAG_FIXED_COLORS = 2, // no dark conversion
	IML_IMAGE_FLAG_FIXED_SIZE = 4,   // no UHD upscale
	IML_IMAGE_FLAG_UHD = 8,          // carried, not interpreted
	IML_IMAGE_FLAG_DARK = 16,
};

class ImageList : NoCopy {
public:
	struct Raw : Moveable<Raw> {
		Image image;
		int flags = 0;
	};

	// Variant sets: 0 normal, 1 dark, 2 UHD, 3 UHD dark.
	void Init(const char *const *names, int count);
	void AddNames(int n);
	void AddData(const byte *data, int length, int count, int variant = 0);
	void AddVariantName(int k, const char *name); // k: 0 dark, 1 UHD, 2 UHD dark
	void SetFlags(int f) { flags = f; }
	int GetFlags() const { return flags; }
	void SetPremultiply(bool b) { premultiply = b; }

	// Every image of a block (stopping at one that is cut short).
	static Vector<Raw> UnpackBlock(const byte *data, int length);
	static Vector<Raw> UnpackString(const String& data);

	// Image n of a set over its blocks, or by name; empty when absent.
	Raw GetRawEntry(int variant, int n);
	Raw GetRawByName(int variant, const char *name);

	int GetCount() const { return names.GetCount(); }
	const char *GetName(int n) const { return n >= 0 && n < names.GetCount() ? names[n].Begin() : nullptr; }
	int Find(const char *name) const { return names.Find(name); }

	// Built on first request, then handed out without a lock; the empty image for n outside
	// the list.
	Image GetImage(int n);
	void SetImage(int n, const Image& img); // ignored for n outside the list
	// Drops every built or replaced image.
	void Reset();

private:
	struct Block {
		const byte *data;
		int length;
		int count;
	};
	struct Entry : Moveable<Entry> {
		byte set = 0; // changed atomically; the image is valid once it is on
		Image image;
	};

	Vector<Block> blocks[4];
	HashIndex<String> names;
	Vector<Entry> entries; // at the positions of names
	const char *const *table = nullptr;
	int flags = 0;
	byte premultiply = true;
	HashIndex<String> variantNames[3];
};

// The registry of lists by name; a name registered again keeps the later list.
void RegisterImageList(const char *name, ImageList& list);
int GetImageListCount();
ImageList& GetImageListAt(int i);
const char *GetImageListName(int i);
int FindImageList(const char *name); // -1 when absent
void ResetAllImageLists();

// "list:image" (further colons after the first are skipped); the empty image when either is
// not found.
Image FindImageListImage(const char *text);
void SetImageListImage(const char *text, const Image& img);

// The drawing layer's own list: "threedots", the overflow sign after a clipped text.
struct DrawImg {
	enum { I_threedots, COUNT };

	static ImageList& Iml();
	static void Init();
	static Image Get(int n) { return Iml().GetImage(n); }
	static Image Get(const char *name) { return Get(Find(name)); }
	static Image Get(const String& name) { return Get(name.Begin()); }
	static int Find(const char *name) { return Iml().Find(name); }
	static int Find(const String& name) { return Find(name.Begin()); }
	static void Set(int n, const Image& img) { Iml().SetImage(n, img); }
	static void Set(const char *name, const Image& img) { Set(Find(name), img); }
	static Image threedots() { return Get(I_threedots); }
};

// Registers DrawImg as "DrawImg"; called by the package's initialiser.
void RegisterDrawImg();

} // namespace Qel
