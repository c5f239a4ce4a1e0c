// OLE drag and drop: the data object, its format enumerator and the drop target called as
// OLE calls them, the drag image, and real drags run by the system's DoDragDrop in this
// process (the pointer is put on the target first, so the drop happens at once).
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Takes "wtext" drops and logs them; reports what the drop target asked.
struct TextDropCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	bool    accepts = true;
	int     action = -1; // set on the clip when not -1
	int     seenAction = -1, seenAllowed = -1;
	WString dropped;
	void DropOver(Point, PasteClip& clip) override {
		if(!accepts)
			return;
		seenAction = clip.GetAction();
		seenAllowed = clip.GetAllowedActions();
		if(AcceptsClipText(clip))
			dropped = GetClipText(clip);
		if(action >= 0)
			clip.SetAction(action);
	}
};

// A drag source whose late format is rendered on request, counting the requests.
struct SourceCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	mutable int renders = 0;
	String RenderDropData(const String& format) const override {
		renders++;
		return format == "Qel test: late" ? String("late bytes") : String();
	}
};

UDataObject *NewDataObject() {
	UDataObject *obj = new UDataObject;
	PutClipboardTextFormats(obj->data, WString(L"dragged"));
	obj->data.Add("Qel test: late", ClipEntry());
	return obj;
}

String Fetch(IDataObject *obj, const char *format, HRESULT *result = nullptr) {
	FORMATETC f = MakeFormatEtc(format);
	STGMEDIUM s = {};
	HRESULT r = obj->GetData(&f, &s);
	if(result)
		*result = r;
	if(r != S_OK)
		return String();
	String bytes((const char *)GlobalLock(s.hGlobal), (int)GlobalSize(s.hGlobal));
	GlobalUnlock(s.hGlobal);
	ReleaseStgMedium(&s);
	return bytes;
}

} // namespace

TEST(DragDrop, TheDataObjectRendersItsFormatsWithFourZeroBytes) {
	EnsureWindowSystem();
	UDataObject *obj = NewDataObject();
	EXPECT_EQ(Fetch(obj, "text"), String("dragged\0\0\0\0", 11));
	EXPECT_EQ(Fetch(obj, "wtext"), String("d\0r\0a\0g\0g\0e\0d\0\0\0\0\0", 18));
	HRESULT r;
	Fetch(obj, "Qel test: absent", &r);
	EXPECT_EQ(r, DV_E_FORMATETC);
	FORMATETC f = MakeFormatEtc("text");
	EXPECT_EQ(obj->QueryGetData(&f), S_OK);
	f = MakeFormatEtc("dib");
	EXPECT_EQ(obj->QueryGetData(&f), DV_E_FORMATETC);
	// Without a running drag a format without data renders as nothing.
	EXPECT_EQ(Fetch(obj, "Qel test: late"), String("\0\0\0\0", 4));

	// "Performed DropEffect" is the only format a target may set.
	f = MakeFormatEtc("Performed DropEffect");
	STGMEDIUM s = {};
	s.tymed = TYMED_HGLOBAL;
	s.hGlobal = GlobalAlloc(GMEM_FIXED, 4);
	*(DWORD *)s.hGlobal = DROPEFFECT_MOVE;
	EXPECT_EQ(obj->SetData(&f, &s, TRUE), S_OK);
	EXPECT_EQ(obj->effect, (DWORD)DROPEFFECT_MOVE);
	f = MakeFormatEtc("text");
	EXPECT_EQ(obj->SetData(&f, &s, FALSE), E_NOTIMPL);

	IUnknown *unknown = nullptr;
	EXPECT_EQ(obj->QueryInterface(IID_IUnknown, (void **)&unknown), S_OK);
	EXPECT_EQ(unknown, (IUnknown *)obj);
	IDropTarget *wrong = (IDropTarget *)1;
	EXPECT_EQ(obj->QueryInterface(IID_IDropTarget, (void **)&wrong), E_NOINTERFACE);
	EXPECT_EQ(wrong, nullptr);
	EXPECT_EQ(unknown->Release(), 1u);
	EXPECT_EQ(obj->Release(), 0u);
}

TEST(DragDrop, TheEnumeratorDeliversTheMapsFormatsInOrder) {
	UDataObject *obj = NewDataObject();
	IEnumFORMATETC *e = nullptr;
	ASSERT_EQ(obj->EnumFormatEtc(DATADIR_GET, &e), S_OK);
	FORMATETC f[4];
	ULONG fetched = 99;
	EXPECT_EQ(e->Next(0, f, &fetched), S_OK);
	EXPECT_EQ(fetched, 0u);
	EXPECT_EQ(e->Next(1, nullptr, &fetched), E_INVALIDARG);
	EXPECT_EQ(e->Next(2, f, &fetched), S_OK);
	EXPECT_EQ(fetched, 2u);
	EXPECT_EQ(f[0].cfFormat, CF_TEXT);
	EXPECT_EQ(f[1].cfFormat, CF_UNICODETEXT);
	EXPECT_EQ(f[1].tymed, (DWORD)TYMED_HGLOBAL);
	EXPECT_EQ(f[1].lindex, -1);
	IEnumFORMATETC *clone = nullptr;
	ASSERT_EQ(e->Clone(&clone), S_OK);
	EXPECT_EQ(e->Next(4, f, &fetched), S_FALSE); // past the end: what was there
	EXPECT_EQ(fetched, 1u);
	EXPECT_EQ(GetClipboardFormatName(f[0].cfFormat), "Qel test: late");
	EXPECT_EQ(clone->Next(1, f, nullptr), S_OK); // the clone stays where it was made
	EXPECT_EQ(GetClipboardFormatName(f[0].cfFormat), "Qel test: late");
	EXPECT_EQ(e->Reset(), S_OK);
	EXPECT_EQ(e->Skip(2), S_OK);
	EXPECT_EQ(e->Skip(1), S_FALSE);
	obj->Release(); // the enumerators keep it
	EXPECT_EQ(clone->Release(), 0u);
	EXPECT_EQ(e->Release(), 0u);
}

// The drop target's actions for a drag from another program (none of this process runs).
TEST(DragDrop, TheDropTargetChoosesTheActionFromTheAllowedEffectsAndKeys) {
	OpenWindow w("w", Rect(100, 100, 300, 200));
	TextDropCtrl target("t");
	w.AppendChild(target);
	target.PlaceRect(Rect(10, 10, 110, 60));
	IDropTarget *t = CreateDropTarget(&w);
	struct Case {
		DWORD allowed, keys, effect;
		int   action, allowedBits;
	} cases[] = {
		{DROPEFFECT_COPY | DROPEFFECT_MOVE, 0, DROPEFFECT_COPY, 1, 3},
		{DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_SHIFT, DROPEFFECT_MOVE, 2, 3},
		{DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_ALT, DROPEFFECT_MOVE, 2, 3},
		{DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_SHIFT | MK_CONTROL, DROPEFFECT_MOVE, 2, 3},
		{DROPEFFECT_COPY | DROPEFFECT_MOVE, MK_CONTROL, DROPEFFECT_COPY, 1, 3},
		{DROPEFFECT_MOVE, 0, DROPEFFECT_NONE, 0, 2},       // only move, no key: no action
		{DROPEFFECT_MOVE, MK_SHIFT, DROPEFFECT_MOVE, 2, 2},
		{DROPEFFECT_COPY, MK_SHIFT, DROPEFFECT_COPY, 1, 1},
		{DROPEFFECT_NONE, 0, DROPEFFECT_NONE, 0, 0},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(testing::Message() << "allowed " << c.allowed << " keys " << c.keys);
		UDataObject *obj = NewDataObject();
		DWORD effect = c.allowed;
		EXPECT_EQ(t->DragEnter(obj, c.keys, POINTL{150, 150}, &effect), S_OK);
		EXPECT_EQ(effect, c.effect);
		EXPECT_EQ(target.seenAction, c.action);
		EXPECT_EQ(target.seenAllowed, c.allowedBits);
		EXPECT_TRUE(target.dropped.IsEmpty()); // hovering fetches nothing
		effect = c.allowed;
		EXPECT_EQ(t->DragOver(c.keys, POINTL{151, 150}, &effect), S_OK);
		EXPECT_EQ(effect, c.effect);
		effect = c.allowed;
		EXPECT_EQ(t->Drop(obj, c.keys, POINTL{151, 150}, &effect), S_OK);
		EXPECT_EQ(effect, c.effect);
		EXPECT_EQ(target.dropped, WString(L"dragged"));
		target.dropped.Clear();
		EXPECT_EQ(obj->Release(), 0u); // the target let go of it
	}
	// Outside any accepting ctrl, and after the window's ctrl is gone: no effect.
	target.accepts = false;
	UDataObject *obj = NewDataObject();
	DWORD effect = DROPEFFECT_COPY;
	t->DragEnter(obj, 0, POINTL{150, 150}, &effect);
	EXPECT_EQ(effect, (DWORD)DROPEFFECT_NONE);
	t->DragLeave();
	obj->Release();
	t->Release();
}

TEST(DragDrop, TheDragImageFadesTheSampleUnderTheCursor) {
	ImageBuffer s(100, 90);
	for(RGBA *p = s.Begin(); p != s.End(); p++)
		*p = RGBA{0, 0, 255, 255};
	Image sample(s);
	ImageBuffer c(4, 4);
	for(RGBA *p = c.Begin(); p != c.End(); p++)
		*p = RGBA{0, 0, 0, 0};
	c[0][0] = RGBA{0, 0, 0, 255};
	c.SetHotSpot(Point(1, 2));
	Image cursor(c);
	Image img = MakeDragImage(cursor, sample);
	ASSERT_EQ(img.GetSize(), Size(128, 128));
	EXPECT_EQ(img.GetHotSpot(), Point(1, 2));
	EXPECT_EQ(img[0][0].a, 255);           // the cursor over everything
	EXPECT_EQ(img[10][10].a, 0);           // above the sample
	EXPECT_EQ(img[30][50].a, 127);         // halved
	EXPECT_EQ(img[30][100].a, 255 * 112 / 256);
	EXPECT_EQ(img[100][50].a, 255 * 112 / 256);
	EXPECT_EQ(img[100][100].a, 255 * 112 * 223 / 65536);
	EXPECT_EQ(img[21][1].a, 255);          // the dotted corner ends black
	EXPECT_EQ(img[21][1].r + img[21][1].g + img[21][1].b, 0);
	EXPECT_EQ(img[21][2].a, 252);
	EXPECT_EQ(img[21][2].r, 252);          // white, premultiplied
	EXPECT_EQ(img[22][1].a, 247);
	// No sample: the standard drag image with the cursor at its corner.
	Image none = MakeDragImage(cursor, Image());
	EXPECT_EQ(none.GetSize(), CtrlCoreImg::DndData().GetSize());
	EXPECT_EQ(none[0][0].a, 255);
	EXPECT_EQ(CtrlCoreImg::Find("DndCopy98"), 6);
	EXPECT_EQ(FindImageListImage("CtrlCoreImg:DndMove").GetSize(), CtrlCoreImg::DndMove().GetSize());
	EXPECT_EQ(PointText(-3, 40), "[-3, 40]");
}

// A real drag in this process: the pointer already rests on the target and no button is
// down, so the system's drag loop drops at its first look.
TEST(DragDrop, ADragInThisProcessMovesByDefaultAndRendersLateFormats) {
	OpenWindow w("w", Rect(100, 100, 400, 200));
	SourceCtrl source("s");
	TextDropCtrl target("t");
	w.AppendChild(source);
	source.PlaceRect(Rect(0, 0, 100, 100));
	w.AppendChild(target);
	target.PlaceRect(Rect(150, 0, 300, 100));
	struct LateCtrl : TextDropCtrl {
		using TextDropCtrl::TextDropCtrl;
		String late;
		void DropOver(Point p, PasteClip& clip) override {
			TextDropCtrl::DropOver(p, clip);
			if(clip.IsPaste() && clip.IsAvailable("Qel test: late"))
				late = clip.Get("Qel test: late");
		}
	} late("late");
	w.AppendChild(late);
	late.PlaceRect(Rect(300, 0, 300, 0));
	SetCursorPos(300, 150);
	PumpMessages();
	ClipDataMap data;
	PutClipboardTextFormats(data, WString(L"moved"));
	EXPECT_EQ(source.DoDragAndDrop("Qel test: late", Image(), 3, data), 2);
	EXPECT_EQ(target.dropped, WString(L"moved"));
	EXPECT_EQ(target.seenAction, 2);
	EXPECT_EQ(GetDragSourceCtrl(), nullptr);
	EXPECT_TRUE(GetOverrideCursor().IsEmpty());

	// A target that turns the move into a copy; one that takes nothing.
	target.action = 1;
	EXPECT_EQ(source.DoDragAndDrop(nullptr, Image(), 3, data), 1);
	target.action = 2;
	EXPECT_EQ(source.DoDragAndDrop(nullptr, Image(), 1, data), 0); // move not allowed
	target.action = -1;
	target.accepts = false;
	EXPECT_EQ(source.DoDragAndDrop(nullptr, Image(), 3, data), 0);

	// A late format is asked from the source each time the target reads it.
	target.PlaceRect(Rect(150, 0, 160, 100));
	late.PlaceRect(Rect(160, 0, 300, 100));
	EXPECT_EQ(source.DoDragAndDrop("Qel test: late", Image(), 3, data), 2);
	EXPECT_EQ(late.late, String("late bytes\0\0\0\0", 14));
	EXPECT_EQ(source.renders, 1);
}

// A handler that throws inside the system's drag loop: the drag ends and the exception
// reaches the code that started it.
TEST(DragDrop, AnExceptionOfADropHandlerReachesTheDragsSource) {
	OpenWindow w("w", Rect(100, 100, 400, 200));
	struct Thrower : LogCtrl {
		using LogCtrl::LogCtrl;
		void DropOver(Point, PasteClip&) override { throw Exc("dropped badly"); }
	} target("t");
	LogCtrl source("s");
	w.AppendChild(source);
	source.PlaceRect(Rect(0, 0, 100, 100));
	w.AppendChild(target);
	target.PlaceRect(Rect(150, 0, 300, 100));
	SetCursorPos(300, 150);
	PumpMessages();
	ClipDataMap data;
	PutClipboardTextFormats(data, WString(L"x"));
	try {
		source.DoDragAndDrop(nullptr, Image(), 3, data);
		ADD_FAILURE() << "no exception";
	}
	catch(Exc& e) {
		EXPECT_EQ(e, "dropped badly");
	}
	EXPECT_FALSE(IsEventExceptionPending());
	EXPECT_EQ(GetDragSourceCtrl(), nullptr);
}

// The paste-clip helpers read what a drag offers: files, which turn the action into a copy,
// and an image in its typed format.
TEST(DragDrop, TheClipHelpersReadFilesAndImagesFromADrag) {
	OpenWindow w("w", Rect(100, 100, 300, 200));
	struct Reader : LogCtrl {
		using LogCtrl::LogCtrl;
		Vector<String> files;
		Image          img;
		bool           filesOffered = false;
		void DropOver(Point, PasteClip& clip) override {
			filesOffered = IsClipFilesAvailable(clip);
			if(AcceptsClipFiles(clip))
				files = GetClipFiles(clip);
			if(clip.IsPaste() && AcceptsClipImage(clip))
				img = GetClipImage(clip);
		}
	} reader("r");
	w.AppendChild(reader);
	reader.PlaceRect(Rect(0, 0, 200, 100));
	UDataObject *obj = new UDataObject;
	Vector<String> names;
	names.Add("C:\\a.txt");
	names.Add("C:\\b c.txt");
	PutClipFiles(obj->data, names);
	ImageBuffer b(3, 2);
	for(RGBA *p = b.Begin(); p != b.End(); p++)
		*p = RGBA{10, 20, 30, 255};
	PutClipImageFormats(obj->data, Image(b));
	IDropTarget *t = CreateDropTarget(&w);
	DWORD effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
	t->DragEnter(obj, MK_SHIFT, POINTL{110, 110}, &effect);
	EXPECT_TRUE(reader.filesOffered);
	EXPECT_EQ(effect, (DWORD)DROPEFFECT_COPY); // files are copied, even with Shift
	effect = DROPEFFECT_MOVE | DROPEFFECT_COPY;
	t->Drop(obj, MK_SHIFT, POINTL{110, 110}, &effect);
	ASSERT_EQ(reader.files.GetCount(), 2);
	EXPECT_EQ(reader.files[1], "C:\\b c.txt");
	ASSERT_EQ(reader.img.GetSize(), Size(3, 2));
	EXPECT_EQ(reader.img[1][2].g, 20);
	obj->Release();
	t->Release();
}
