// Objects embedded in paragraphs (pictures and registered kinds), the kind interface with
// its base behaviour, and the process-wide kind registry.
#pragma once

namespace Qel {

class PasteClip; // the window core's paste source; no kind here reads one

// A kind of object: a process-wide singleton that stores, measures and paints the objects
// of that kind. The objects call the context forms; a kind that needs no context overrides
// the plain forms instead.
class RichObjectType {
public:
	RichObjectType() = default;

	virtual String TypeName(const Value& data) const = 0;
	virtual String SecondName() const                                   { return String(); }
	virtual Value  DecodeData(const String& stored) const               { return stored; }
	virtual String EncodeData(const Value& data) const;
	virtual bool   IsTextData() const                                   { return false; }
	virtual bool   AcceptsClip(PasteClip& clip) const                   { return false; }
	virtual Value  ReadClip(PasteClip& clip) const                      { return Value(INT_NULL); }
	virtual String ClipFormats() const                                  { return String(); }
	virtual String RenderClip(const Value& data, const String& format) const { return String(); }
	virtual Size   DefaultSizeCtx(const Value& data, Size maxsize, void *context) const { return DefaultSize(data, maxsize); }
	virtual Size   PhysicalSizeCtx(const Value& data, void *context) const { return PhysicalSize(data); }
	virtual Size   PixelSizeCtx(const Value& data, void *context) const { return PixelSize(data); }
	virtual void   PaintCtx(const Value& data, Draw& w, Size sz, void *context) const { Paint(data, w, sz); }
	virtual Image  ToImageCtx(const Value& data, Size sz, void *context) const;
	virtual void   ExtraOpCtx(int a, int b, void *context) const        { ExtraOp(a, b); }
	virtual void   ExtraActionCtx(int a, void *context) const           { ExtraAction(a); }
	virtual String TextAtCtx(const Value& data, Size sz, Point pt, void *context) const { return String(); }
	virtual ~RichObjectType() = default;
	virtual Size   DefaultSize(const Value& data, Size maxsize) const   { return StdDefaultSize(data, maxsize, nullptr); }
	virtual Size   PhysicalSize(const Value& data) const                { return Size(0, 0); }
	virtual Size   PixelSize(const Value& data) const                   { return Size(1, 1); }
	virtual void   Paint(const Value& data, Draw& w, Size sz) const     {}
	virtual Image  ToImage(const Value& data, Size sz) const            { return ToImageCtx(data, sz, nullptr); }
	virtual void   ExtraOp(int a, int b) const                          {}
	virtual void   ExtraAction(int a) const                             {}
	virtual String TextAt(const Value& data, Size sz, Point pt) const   { return TextAtCtx(data, sz, pt, nullptr); }

	// The natural size, or the largest whole fraction of it that fits the maximum.
	Size StdDefaultSize(const Value& data, Size maxsize, void *context) const;
};

// The kind of objects whose kind is not registered: an empty name, every base behaviour.
class UnknownRichObject : public RichObjectType {
public:
	String TypeName(const Value&) const override { return String(); }
};

class RichObject : public Moveable<RichObject> {
public:
	enum { MAX_SIZE = 3967 };

	RichObject();
	RichObject(const RichObjectType *type, const Value& data, Size maxsize = Size(MAX_SIZE, MAX_SIZE));
	RichObject(const String& type_name, const Value& data, Size maxsize = Size(MAX_SIZE, MAX_SIZE));

	void Clear();
	void SetData(const RichObjectType *type, const Value& data, Size maxsize = Size(MAX_SIZE, MAX_SIZE),
	             void *context = nullptr);
	bool SetData(const String& type_name, const Value& data, Size maxsize = Size(MAX_SIZE, MAX_SIZE),
	             void *context = nullptr);
	// The markup reader's entry: the stored bytes decoded by the kind, shown at `sz`.
	bool Read(const String& type_name, const String& stored, Size sz, void *context = nullptr);
	void SetValue(const Value& v)                  { data = v; NewSerial(); }
	void InitSize(int cx, int cy);
	void CompletePhysicalSize();
	void NewSerial();

	void SetSize(Size sz)                          { size = sz; NewSerial(); }
	void SetSize(int cx, int cy)                   { SetSize(Size(cx, cy)); }
	void SetPixelSize(Size sz)                     { pixel_size = sz; NewSerial(); }
	void SetPhysicalSize(Size sz)                  { physical_size = sz; NewSerial(); }
	void SetBaselineOffset(int n)                  { baseline_offset = n; }
	void SetAspectFlag(bool b)                     { aspect_flag = b; }

	const RichObjectType& GetType() const;
	bool           HasType() const                 { return type; }
	String         GetTypeName() const;
	const Value&   GetData() const                 { return data; }
	Size           GetSize() const                 { return size; }
	Size           GetPhysicalSize() const         { return physical_size; }
	Size           GetPixelSize() const            { return pixel_size; }
	int            GetBaselineOffset() const       { return baseline_offset; }
	bool           GetAspectFlag() const           { return aspect_flag; }
	uint64         GetSerial() const               { return serial; }
	bool           IsEmpty() const                 { return data.IsNull(); }

	void   Paint(Draw& w, Size sz, void *context = nullptr) const;
	Image  ToImage(Size sz, void *context = nullptr) const;

private:
	Value                 data;
	int                   baseline_offset = 0;
	Size                  size = Size(0, 0);
	Size                  physical_size = Size(0, 0);
	Size                  pixel_size = Size(0, 0);
	bool                  aspect_flag = true;
	const RichObjectType *type = nullptr;
	uint64                serial = 0;
	String                type_name;

	void CompleteSizes(void *context);
};

// Kinds are process-wide singletons; the first registration of a name wins.
void RegisterRichObjectType(const char *name, RichObjectType& type);
const RichObjectType *FindRichObjectType(const String& name);
HashMap<String, RichObjectType *>& RichObjectTypeRegistry();

// The placeholder of objects without a kind: a face-coloured box with a frame and the name.
void PaintObjectPlaceholder(Draw& w, Size sz, const String& text);

// "Drawing": a recorded drawing with the size in dots it is shown at by default.
class RichObjectTypeDrawingCls : public RichObjectType {
public:
	struct Data {
		Drawing drawing;
		Size    dot_size = Size(0, 0);
	};

	String TypeName(const Value&) const override { return "Drawing"; }
	Value  DecodeData(const String& stored) const override;
	String EncodeData(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	Size   PixelSize(const Value& data) const override;
	void   Paint(const Value& data, Draw& w, Size sz) const override;
};

RichObject CreateDrawingObject(const Drawing& drawing, Size dot_size, Size sz = Size(INT_NULL, INT_NULL));
RichObject CreateDrawingObject(const Drawing& drawing, int cx = 0, int cy = 0);
RichObject CreateDrawingObject(const Painting& painting, Size dot_size, Size sz = Size(INT_NULL, INT_NULL));
RichObject CreateDrawingObject(const Painting& painting, int cx = 0, int cy = 0);

// "PING": the file of a raster format that a registered decoder reads.
class RichObjectTypePNGCls : public RichObjectType {
public:
	String TypeName(const Value&) const override { return "PING"; }
	Size   PixelSize(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	void   Paint(const Value& data, Draw& w, Size sz) const override;
};

RichObject CreatePNGObject(const Image& img, Size sz = Size(INT_NULL, INT_NULL));
RichObject CreatePNGObject(const Image& img, int cx, int cy);

void RegisterCoreObjectTypes();

} // namespace Qel
