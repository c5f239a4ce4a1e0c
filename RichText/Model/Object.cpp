// Rich objects: serials, sizes, the base behaviour of kinds, the kind registry and "PING".
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Guards sSerial, so that objects created or changed in different threads draw distinct numbers.
LazyMutex sSerialLock;
// The last number given out. NewSerial increments before it copies, so the first object gets 1.
uint64    sSerial;

// Pixels count 600/96 dots; truncating per dimension.
Size PixelsToDots(Size px) {
	// Multiplying before dividing keeps the fraction: 10 pixels give 6000 / 96 = 62 dots, while
	// 600 / 96 taken first would give 60.
	return Size(px.cx * 600 / 96, px.cy * 600 / 96);
}

} // namespace

// A null value is stored as an empty string and 16-bit text as UTF-8. Anything else is read as a
// String, so a kind with structured data has to override this, as the drawing kind does.
String RichObjectType::EncodeData(const Value& data) const {
	if(data.IsNull())
		return String();
	if(data.Is<WString>())
		return Utf16ToUtf8(data.To<WString>());
	return data.To<String>();
}

Size RichObjectType::StdDefaultSize(const Value& data, Size maxsize, void *context) const {
	if(data.IsNull())
		return Size(0, 0);
	Size s = PhysicalSizeCtx(data, context);
	// Pixels step in only when both physical dimensions are zero; 6.25 dots per pixel is the ratio
	// 600 / 96.
	if(s.cx == 0 && s.cy == 0) {
		Size px = PixelSizeCtx(data, context);
		s = Size(px.cx * 625 / 100, px.cy * 625 / 100);
	}
	int w = s.cx, h = s.cy;
	// Each try divides the full size s, not the previous quotient, so truncation does not add up.
	// With a maximum of 3967 x 3967, 10000 x 3000 fails at 10000 and 5000 wide and comes back as
	// 3333 x 1000. If no divisor up to 9999 fits, the last quotient is returned.
	for(int i = 1; i <= 9999; i++) {
		w = s.cx / i;
		h = s.cy / i;
		if(w <= maxsize.cx && h <= maxsize.cy)
			break;
	}
	return Size(w, h);
}

Image RichObjectType::ToImageCtx(const Value& data, Size sz, void *context) const {
	ImageAnyDraw w(sz);
	// The paper colour goes down first, so that areas PaintCtx leaves untouched still have a
	// defined background.
	w.FillRect(0, 0, sz.cx, sz.cy, StylePaper());
	PaintCtx(data, w, sz, context);
	return w.GetImage();
}

RichObject::RichObject() {
	NewSerial();
}

RichObject::RichObject(const RichObjectType *type, const Value& data, Size maxsize) {
	NewSerial();
	SetData(type, data, maxsize);
}

RichObject::RichObject(const String& type_name, const Value& data, Size maxsize) {
	NewSerial();
	SetData(type_name, data, maxsize);
}

// The lock lasts to the end of the function, making the increment and the copy one step. Setters
// of data and sizes call this, so a differing serial signals a change; the baseline offset and the
// aspect flag are set without it.
void RichObject::NewSerial() {
	Mutex::Lock __(sSerialLock);
	serial = ++sSerial;
}

void RichObject::Clear() {
	NewSerial();
	aspect_flag = true;
	type = nullptr;
	data = Value();
	baseline_offset = 0;
	size = physical_size = pixel_size = Size(0, 0);
	type_name.Clear();
}

// Requires a type. One zero physical dimension is enough to replace the pair by the pixel size in
// dots, so the two dimensions come from the same source.
void RichObject::CompleteSizes(void *context) {
	physical_size = type->PhysicalSizeCtx(data, context);
	pixel_size = type->PixelSizeCtx(data, context);
	if(physical_size.cx == 0 || physical_size.cy == 0)
		physical_size = PixelsToDots(pixel_size);
}

// A null kind leaves the object cleared. Otherwise the kind measures the value, and maxsize limits
// the default shown size but not the physical or pixel size.
void RichObject::SetData(const RichObjectType *kind, const Value& v, Size maxsize, void *context) {
	Clear();
	type = kind;
	if(type) {
		data = v;
		Size phys = type->PhysicalSizeCtx(data, context);
		pixel_size = type->PixelSizeCtx(data, context);
		size = type->DefaultSizeCtx(data, maxsize, context);
		physical_size = phys.cx == 0 || phys.cy == 0 ? PixelsToDots(pixel_size) : phys;
	}
	NewSerial();
}

// For an unregistered name the value and the name are kept under a 64 x 64 box, maxsize is not
// used, and false is returned.
bool RichObject::SetData(const String& name, const Value& v, Size maxsize, void *context) {
	NewSerial();
	type_name = name;
	if(const RichObjectType *kind = FindRichObjectType(name)) {
		SetData(kind, v, maxsize, context);
		return true;
	}
	Clear();
	// Clear has just emptied the name, so it is set again here; Paint shows it in the placeholder.
	type_name = name;
	data = v;
	size = physical_size = pixel_size = Size(64, 64);
	return false;
}

bool RichObject::Read(const String& name, const String& stored, Size sz, void *context) {
	NewSerial();
	type_name = name;
	if(const RichObjectType *kind = FindRichObjectType(name)) {
		Clear();
		type = kind;
		data = type->DecodeData(stored);
		CompleteSizes(context);
		// The shown size is the caller's; the kind supplies only the physical and pixel sizes.
		size = sz;
		return true;
	}
	data = stored;
	size = physical_size = pixel_size = sz;
	return false;
}

void RichObject::InitSize(int cx, int cy) {
	Size n = PixelsToDots(pixel_size);
	Size sz = cx == 0 && cy == 0 ? n : KeepAspectSize(n, cx, cy);
	// Above 2000 dots the longer side is set to 2000 and the other is left to KeepAspectSize. It
	// starts again from the natural size n: 1200 x 400 pixels are 7500 x 2500 dots, so the width
	// becomes 2000.
	if(sz.cx > 2000 || sz.cy > 2000)
		sz = sz.cx > sz.cy ? KeepAspectSize(n, 2000, 0) : KeepAspectSize(n, 0, 2000);
	size = sz;
	NewSerial();
}

void RichObject::CompletePhysicalSize() {
	if(physical_size.cx == 0 || physical_size.cy == 0)
		physical_size = PixelsToDots(pixel_size);
}

const RichObjectType& RichObject::GetType() const {
	// The shared fallback lets callers use the reference without testing HasType first.
	static UnknownRichObject unknown;
	return type ? *type : unknown;
}

String RichObject::GetTypeName() const {
	return type ? type->TypeName(data) : type_name;
}

void PaintObjectPlaceholder(Draw& w, Size sz, const String& text) {
	w.FillRect(0, 0, sz.cx, sz.cy, StyleFace());
	Color frame = StyleText();
	w.FillRect(0, 0, sz.cx, 1, frame);
	w.FillRect(0, sz.cy - 1, sz.cx, 1, frame);
	w.FillRect(0, 0, 1, sz.cy, frame);
	w.FillRect(sz.cx - 1, 0, 1, sz.cy, frame);
	w.DrawTextUtf8(2, 2, text);
}

void RichObject::Paint(Draw& w, Size sz, void *context) const {
	if(type)
		type->PaintCtx(data, w, sz, context);
	else
		PaintObjectPlaceholder(w, sz, type_name);
}

Image RichObject::ToImage(Size sz, void *context) const {
	if(type)
		return type->ToImageCtx(data, sz, context);
	ImageAnyDraw w(sz);
	PaintObjectPlaceholder(w, sz, type_name);
	return w.GetImage();
}

HashMap<String, RichObjectType *>& RichObjectTypeRegistry() {
	// Built on first use, so registration does not depend on the order in which static objects are
	// constructed. The map holds plain pointers and owns no kinds; a registered kind must outlive
	// its use.
	static HashMap<String, RichObjectType *> registry;
	return registry;
}

void RegisterRichObjectType(const char *name, RichObjectType& type) {
	HashMap<String, RichObjectType *>& r = RichObjectTypeRegistry();
	if(r.Find(name) < 0)
		r.Add(name, &type);
}

const RichObjectType *FindRichObjectType(const String& name) {
	HashMap<String, RichObjectType *>& r = RichObjectTypeRegistry();
	int i = r.Find(name);
	return i >= 0 ? r[i] : nullptr;
}

namespace {

// The raster decoder for the bytes of a text value, or null.
StreamRaster *OpenRaster(const Value& data, StringStream& ss) {
	if(data.Is<String>())
		ss.Open(data.To<String>());
	else if(data.Is<WString>())
		ss.Open(Utf16ToUtf8(data.To<WString>()));
	else
		return nullptr;
	// The raster reads from ss, which therefore has to outlive it. The caller owns the result,
	// which may be null.
	return CreateStreamRaster(ss);
}

} // namespace

Size RichObjectTypePNGCls::PixelSize(const Value& data) const {
	// Declared before r, so that it is destroyed after the raster that reads from it.
	StringStream ss;
	One<StreamRaster> r(OpenRaster(data, ss));
	return r.IsEmpty() ? Size(0, 0) : r->GetSize();
}

Size RichObjectTypePNGCls::PhysicalSize(const Value& data) const {
	StringStream ss;
	One<StreamRaster> r(OpenRaster(data, ss));
	return r.IsEmpty() ? Size(0, 0) : r->GetInfo().dots;
}

void RichObjectTypePNGCls::Paint(const Value& data, Draw& w, Size sz) const {
	Image img;
	if(data.Is<String>())
		img = LoadImageString(data.To<String>());
	else if(data.Is<WString>())
		img = LoadImageString(Utf16ToUtf8(data.To<WString>()));
	// Reached for values that are not text as well as for bytes that do not decode; a filled box
	// marks the spot.
	if(img.IsEmpty()) {
		w.FillRect(0, 0, sz.cx, sz.cy, Color::FromRaw(0x0000FF));
		return;
	}
	// White lies under the picture and shows through its transparent parts.
	w.FillRect(0, 0, sz.cx, sz.cy, Color::FromRaw(0xFFFFFF));
	w.DrawImage(0, 0, sz.cx, sz.cy, img);
}

namespace {

typedef RichObjectTypeDrawingCls::Data DrawingData;

// The pointer refers into the value and is good only while that value lives. Null stands for a
// value of another type, which the callers turn into an empty result.
const DrawingData *AsDrawingData(const Value& data) {
	return IsRawValue<DrawingData>(data) ? &ValueToRaw<DrawingData>(data) : nullptr;
}

} // namespace

Value RichObjectTypeDrawingCls::DecodeData(const String& stored) const {
	StringStream ss(stored);
	// Serialize works in both directions; this makes it read. The order of reads has to match
	// EncodeData.
	ss.SetLoading();
	DrawingData d;
	ss.Get32(); // the version, 1
	d.dot_size.cx = ss.Get32();
	d.dot_size.cy = ss.Get32();
	d.drawing.Serialize(ss);
	if(ss.IsError())
		return Value();
	return RawToValue(d);
}

String RichObjectTypeDrawingCls::EncodeData(const Value& data) const {
	const DrawingData *d = AsDrawingData(data);
	if(!d)
		return String();
	StringStream ss;
	ss.Put32(1);
	ss.Put32(d->dot_size.cx);
	ss.Put32(d->dot_size.cy);
	// Serialize needs a modifiable drawing, and the value is const, hence the copy.
	Drawing w = d->drawing;
	w.Serialize(ss);
	return ss.GetResult();
}

Size RichObjectTypeDrawingCls::PhysicalSize(const Value& data) const {
	const DrawingData *d = AsDrawingData(data);
	return d ? d->dot_size : Size(0, 0);
}

Size RichObjectTypeDrawingCls::PixelSize(const Value& data) const {
	const DrawingData *d = AsDrawingData(data);
	return d ? d->drawing.GetSize() : Size(0, 0);
}

void RichObjectTypeDrawingCls::Paint(const Value& data, Draw& w, Size sz) const {
	w.FillRect(0, 0, sz.cx, sz.cy, Color::FromRaw(0xFFFFFF));
	if(const DrawingData *d = AsDrawingData(data))
		w.PlayDrawingIn(0, 0, sz.cx, sz.cy, d->drawing);
}

namespace {

RichObjectTypeDrawingCls& DrawingKind() {
	// One instance serves the registry and the objects created here, which keep a bare pointer to
	// it.
	static RichObjectTypeDrawingCls kind;
	return kind;
}

} // namespace

RichObject CreateDrawingObject(const Drawing& drawing, Size dot_size, Size sz) {
	DrawingData d;
	d.drawing = drawing;
	d.dot_size = dot_size;
	RichObject o(&DrawingKind(), RawToValue(d));
	// INT_NULL in either dimension keeps the default size the constructor worked out.
	if(sz.cx != INT_NULL && sz.cy != INT_NULL)
		o.SetSize(sz);
	return o;
}

RichObject CreateDrawingObject(const Drawing& drawing, int cx, int cy) {
	Size dsz = drawing.GetSize();
	return CreateDrawingObject(drawing, dsz, cx == 0 && cy == 0 ? dsz : KeepAspectSize(dsz, cx, cy));
}

RichObject CreateDrawingObject(const Painting& painting, Size dot_size, Size sz) {
	return CreateDrawingObject(PaintingToDrawing(painting), dot_size, sz);
}

RichObject CreateDrawingObject(const Painting& painting, int cx, int cy) {
	return CreateDrawingObject(PaintingToDrawing(painting), cx, cy);
}

namespace {

RichObjectTypePNGCls& PNGKind() {
	static RichObjectTypePNGCls kind;
	return kind;
}

} // namespace

RichObject CreatePNGObject(const Image& img, Size sz) {
	RichObject o(&PNGKind(), PNGEncoder(32).SaveImageString(img));
	if(sz.cx != INT_NULL && sz.cy != INT_NULL)
		o.SetSize(sz);
	return o;
}

RichObject CreatePNGObject(const Image& img, int cx, int cy) {
	Size isz = img.GetSize();
	// The pixel counts are used as the size directly, without the 600 / 96 scaling of InitSize.
	return CreatePNGObject(img, cx == 0 && cy == 0 ? isz : KeepAspectSize(isz, cx, cy));
}

void RegisterCoreObjectTypes() {
	static bool done;
	if(done)
		return;
	done = true;
	// OpenRaster depends on registered decoders, so the PNG one is installed along with the kinds.
	RegisterPNGRaster();
	RegisterRichObjectType("Drawing", DrawingKind());
	RegisterRichObjectType("PING", PNGKind());
}

} // namespace Qel
