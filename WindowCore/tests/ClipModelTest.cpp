// The clipboard and drag-and-drop data model: "wtext" bytes, entries, accepting an offer in
// the order of the names, the clip that offers nothing, and the routing of a hovering drag
// over an open window.
#include "CtrlFixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Logs the drop calls; accepts when told to.
struct DropCtrl : LogCtrl {
	using LogCtrl::LogCtrl;
	bool accepts = false;
	void DropOver(Point p, PasteClip& clip) override {
		Note("DropOver(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")");
		if(accepts)
			clip.Accept();
	}
	void FrameDropOver(Point, PasteClip&) override { Note("FrameDropOver"); }
	void DropEnter() override { Note("DropEnter"); }
	void DropLeave() override { Note("DropLeave"); }
};

} // namespace

TEST(ClipModel, WTextBytesAreLowByteFirst) {
	String b = WStringToClipBytes(WString(L"AB"));
	EXPECT_EQ(b, String("A\0B\0", 4));
	EXPECT_EQ(ClipBytesToWString(b), WString(L"AB"));
	EXPECT_EQ(ClipBytesToWString(String("A\0B", 3)), WString(L"A")); // a lone last byte is dropped
	EXPECT_EQ(ClipEntry(Value(12), nullptr).Render(), "12");
	EXPECT_EQ(ClipEntry().Render(), "");
	EXPECT_EQ(ClipEntry(Value(5), [](const Value& v) { return String("n") + v.ToString(); }).Render(), "n5");
	EXPECT_EQ(String(RtfClipFormats()), "Rich Text Format;text/rtf;application/rtf");
}

TEST(ClipModel, AcceptWhileHoveringFetchesNothing) {
	PasteClip hover;
	hover.paste = false;
	EXPECT_FALSE(hover.Accept());
	EXPECT_TRUE(hover.IsAccepted());
	PasteClip drop;
	EXPECT_TRUE(drop.Accept());
}

TEST(ClipModel, AcceptFormatsTriesTheNamesInOrder) {
	EnsureWindowSystem();
	ClearClipboard();
	AppendClipboardWString(WString(L"wide")); // the system offers "text" beside it
	ASSERT_TRUE(IsClipboardAvailable("text"));
	ASSERT_TRUE(IsClipboardAvailable("wtext"));
	PasteClip clip;
	EXPECT_TRUE(clip.AcceptFormats("wtext;text"));
	EXPECT_EQ(clip.GetFormat(), "wtext");
	EXPECT_EQ(ClipBytesToWString(clip.GetData()).Left(4), WString(L"wide"));
	clip.data = "kept";
	EXPECT_TRUE(clip.AcceptFormats("wtext")); // already accepted in it: nothing fetched again
	EXPECT_EQ(clip.GetData(), "kept");
	EXPECT_TRUE(clip.AcceptFormats("text;wtext")); // the first offered name wins
	EXPECT_EQ(clip.GetFormat(), "text");
	PasteClip asking;
	asking.paste = false;
	EXPECT_FALSE(asking.AcceptFormats("text"));
	EXPECT_TRUE(asking.IsAccepted());
	EXPECT_EQ(asking.GetData(), "");
	PasteClip none;
	EXPECT_FALSE(none.AcceptFormats("Qel test: nothing;other"));
	EXPECT_FALSE(none.IsAccepted());
	ClearClipboard();
}

TEST(ClipModel, TheEmptyClipOffersNothingWhateverTheClipboardHolds) {
	EnsureWindowSystem();
	ClearClipboard();
	AppendClipboardWString(WString(L"wide"));
	ASSERT_TRUE(IsClipboardAvailable("text"));
	PasteClip& clip = EmptyPasteClip();
	for(const char *format : {"text", "wtext", "files"}) {
		EXPECT_FALSE(clip.IsAvailable(format)) << format;
		EXPECT_EQ(clip.Get(format), "") << format;
	}
	EXPECT_FALSE(AcceptsClipText(clip));
	EXPECT_EQ(GetClipText(clip), WString());
	EXPECT_FALSE(clip.IsAccepted());

	// What one user did to it does not reach the next.
	clip.paste = false;
	clip.Accept();
	clip.SetAction(2);
	PasteClip& again = EmptyPasteClip();
	EXPECT_EQ(&again, &clip);
	EXPECT_FALSE(again.IsAccepted());
	EXPECT_TRUE(again.IsPaste());
	EXPECT_EQ(again.GetAction(), 0);
	ClearClipboard();
}

TEST(ClipModel, AHoveringDragStopsAtTheCtrlThatAccepts) {
	OpenWindow w("w", Rect(100, 100, 300, 200));
	DropCtrl parent("parent"), child("child"), other("other");
	w.AppendChild(parent);
	parent.PlaceRect(Rect(10, 10, 110, 60));
	parent.AppendChild(child);
	child.PlaceRect(Rect(5, 5, 55, 35));
	w.AppendChild(other);
	other.PlaceRect(Rect(120, 10, 190, 60));
	PasteClip clip;
	clip.paste = false;
	Calls().Take();

	parent.accepts = true;
	DragDropOver(&w, Point(120, 120), clip); // over the child, in window (20, 20)
	EXPECT_EQ(Calls().Take(), "parent:DropOver(10,10) parent:DropEnter");
	EXPECT_EQ(GetDropTargetCtrl(), &parent);

	parent.accepts = false;
	child.accepts = true;
	PasteClip again;
	again.paste = false;
	DragDropOver(&w, Point(120, 120), again);
	EXPECT_EQ(Calls().Take(), "parent:DropOver(10,10) child:DropOver(5,5) parent:DropLeave child:DropEnter");

	// To another ctrl that takes nothing: the old target leaves, no new one.
	PasteClip third;
	third.paste = false;
	DragDropOver(&w, Point(240, 120), third);
	EXPECT_EQ(Calls().Take(), "other:DropOver(20,10) child:DropLeave");
	EXPECT_EQ(GetDropTargetCtrl(), nullptr);
	DragDropLeave();
	EXPECT_EQ(Calls().Take(), "");
}

TEST(ClipModel, InternalClipNamesCarryTheDragId) {
	Ctrl table;
	SetDragSourceTable(&table);
	EXPECT_EQ(GetDragSourceTable(), &table);
	String a = InternalClipFormatName("rows", "x");
	EXPECT_EQ(a.Find("Qel Internal clip:"), 0);
	EXPECT_EQ(a.GetLength(), 18 + 32 + 7);
	EXPECT_EQ(a.Mid(50), "-rows-x");
	SetDragSourceTable(nullptr);
	EXPECT_NE(InternalClipFormatName("rows", "x"), a); // a new drag, a new id
}
