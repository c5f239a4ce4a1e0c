// The layout context's page advance, the code symbols' image list and the object image maker.
#include <RichText/RichText.h>

namespace Qel {

// Carries the layout position from page to page, with the body rectangle following the header and
// footer heights. The code symbols' images are loaded once, on first use, and registered at
// program start. Objects are rendered through an image maker that identifies each rendering by its
// key.
extern const byte RichTextImgData[];
extern const int RichTextImgDataLength;
extern const char *const RichTextImgNames[];

void RichLayoutContext::ApplyHeaderFooterHeights() {
	// Only the difference from the heights already applied is moved: with 30 applied and 50
	// wanted, the top drops by 20, and a second call changes nothing.
	page.top += headercy - currentheadercy;
	page.bottom += currentfootercy - footercy;
	currentheadercy = headercy;
	currentfootercy = footercy;
}

void RichLayoutContext::NextPage() {
	py.page++;
	ApplyHeaderFooterHeights();
	py.y = page.top;
}

void RichLayoutContext::Set(int firstpage, const Rect& first, const Rect& next, PagePos p) {
	currentheadercy = currentfootercy = 0;
	if(p.page == firstpage) {
		page = first;
		// The difference of the rectangles is stored as heights, so NextPage turns first into
		// next: tops of 100 and 20 give -80, which moves the top to 20.
		headercy = next.top - first.top;
		footercy = first.bottom - next.bottom;
	}
	else {
		page = next;
		headercy = footercy = 0;
	}
	py = p;
}

namespace {

struct sRichTextImgList {
	ImageList list;
	LazyMutex lock;
	byte      done = 0;

	sRichTextImgList() { list.Init(RichTextImgNames, RichTextImg::COUNT); }
};

sRichTextImgList& ImgList() {
	static sRichTextImgList l;
	return l;
}

struct sRichTextImgRegistration {
	sRichTextImgRegistration() { RichTextImg::Register(); }
} sRegistration;

} // namespace

ImageList& RichTextImg::Init() {
	sRichTextImgList& l = ImgList();
	// Pairs with the release store below: a thread that sees done set also sees the loaded list,
	// without locking.
	if(__atomic_load_n(&l.done, __ATOMIC_ACQUIRE))
		return l.list;
	Mutex::Lock __(l.lock.Get());
	if(!l.done) {
		l.list.AddData(RichTextImgData, RichTextImgDataLength, COUNT, 0);
		l.list.SetPremultiply(false); // the block holds premultiplied pixels
		__atomic_store_n(&l.done, 1, __ATOMIC_RELEASE);
	}
	return l.list;
}

Image RichTextImg::ImageAt(int n) {
	return Init().GetImage(n);
}

void RichTextImg::ReplaceImage(int n, const Image& img) {
	Init().SetImage(n, img);
}

void RichTextImg::Register() {
	static bool done = false;
	if(done)
		return;
	done = true;
	RegisterPNGRaster();
	InitRichImageTypes();
	RegisterImageList("RichTextImg", Init());
}

String RichObjectImageMaker::Key() const {
	StringBuffer b;
	uint64 serial = object.GetSerial();
	b.Cat((const char *)&serial, 8);
	b.Cat((const char *)&sz.cx, 4);
	b.Cat((const char *)&sz.cy, 4);
	b.Cat((const char *)&context, sizeof(context));
	return String(b);
}

Image RichObjectImageMaker::Make() const {
	return object.ToImage(sz, context);
}

} // namespace Qel
