// Clipboard and drag-and-drop data: named formats whose values are turned into bytes when
// somebody asks, the record through which a paste or a drop offers data and a ctrl accepts
// it, the routing of a hovering drag, the drag image and the "HTML Format" text.
#pragma once

namespace Qel {

// The bytes of "wtext": the UTF-16 units, low byte first.
String  WStringToClipBytes(const WString& text);
WString ClipBytesToWString(const String& bytes);

String DefaultClipRender(const Value& data); // the Value's text form; Null gives ""

// One format of data to offer.
class ClipEntry : public Moveable<ClipEntry> {
public:
	ClipEntry() = default;
	ClipEntry(const String& data) : data(data) {}
	ClipEntry(const Value& data, ClipRenderFn render) : data(data), render(render ? render : DefaultClipRender) {}

	const Value& GetData() const { return data; }
	ClipRenderFn GetRender() const { return render; }
	String       Render() const { return render(data); }

private:
	Value        data;
	ClipRenderFn render = DefaultClipRender;
};

typedef HashMap<String, ClipEntry> ClipDataMap;

void ClipDataMapCleanup(ClipDataMap& map);

// What a paste or a drop offers. The source is null for the system clipboard.
class PasteClip {
public:
	bool   Accept();                        // the paste flag
	bool   AcceptFormats(const char *formats); // ';'-separated, tried in order
	bool   IsAvailable(const char *format) const;
	String Get(const char *format) const;

	bool          IsAccepted() const   { return accepted; }
	bool          IsPaste() const      { return paste; }
	const String& GetFormat() const    { return format; }
	const String& GetData() const      { return data; }
	int           GetAction() const    { return action; }
	int           GetAllowedActions() const { return allowed; }
	void          SetAction(int a)     { action = byte(a); }
	bool          IsCopy() const       { return action == 1; }
	bool          IsMove() const       { return action == 2; }

	void         *source = nullptr; // the drop target of a drag
	byte          action = 0;       // 0 none, 1 copy, 2 move
	byte          allowed = 0;      // 1 copy, 2 move, 3 both
	bool          paste = true;
	bool          accepted = false;
	String        format;
	String        data;
};

PasteClip& SystemClipboardClip();
PasteClip& FreshClipboardClip();
// The clip that offers nothing and never asks the system clipboard; each call hands it out
// as new.
PasteClip& EmptyPasteClip();

// A drag over a window: called by the drop target and the timed-call queue.
void  DragDropOver(Ctrl *topCtrl, Point screenPoint, PasteClip& clip);
void  DragDropRepeat();
void  DragDropLeave();
Ctrl *GetDropTargetCtrl();

Image  MakeDragImage(const Image& cursor, const Image& sample);
String InternalClipFormatName(const char *a, const char *b);
void   SetDragSourceTable(Ctrl *table);
Ctrl  *GetDragSourceTable();

// What a paste or a drop offers, read through its paste clip (the system clipboard or the
// data of a drag), and the data maps of a copy or a drag.
bool           AcceptsClipText(PasteClip& clip);       // "wtext;text"
WString        GetClipText(PasteClip& clip);           // "wtext" first, else "text"
String         GetClipString(PasteClip& clip);
void           PutClipboardTextFormats(ClipDataMap& data, const WString& text); // "text" and "wtext"
void           PutClipboardStringFormats(ClipDataMap& data, const String& text);
bool           AcceptsClipImage(PasteClip& clip);
Image          GetClipImage(PasteClip& clip);          // the typed format first, else "dib"
void           PutClipImageFormats(ClipDataMap& data, const Image& img);
bool           AcceptsClipFiles(PasteClip& clip);      // the clip's action becomes copy
bool           IsClipFilesAvailable(PasteClip& clip);
Vector<String> GetClipFiles(PasteClip& clip);
void           PutClipFiles(ClipDataMap& data, const Vector<String>& files);

void        AppendClip(const char *format, const ClipEntry& entry);
void        AppendClipMap(const ClipDataMap& map);
const char *RtfClipFormats();

} // namespace Qel
