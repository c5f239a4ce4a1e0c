// The picture kinds "image", "PNG", "rawimage" and "iml".
#include <RichText/RichText.h>

namespace Qel {

namespace {

RenderImageClipFn  sRenderClip;
AcceptsClipImageFn sAcceptsClip;
GetClipImageFn     sReadClip;
ImageClipFormatsFn sClipFormats;

// Data that is neither kind of string, such as a decoded Image or a null value, gives an empty
// string.
String TextOf(const Value& data) {
	if(data.Is<String>())
		return data.To<String>();
	if(data.Is<WString>())
		return Utf16ToUtf8(data.To<WString>());
	return String();
}

bool IsText(const Value& data) {
	return data.Is<String>() || data.Is<WString>();
}

// Falls back to the pixel size when either side is missing: 192 pixels become 192 * 600 / 96 =
// 1200 dots.
Size DotsOr(Size dots, Size px) {
	return dots.cx == 0 || dots.cy == 0 ? Size(px.cx * 600 / 96, px.cy * 600 / 96) : dots;
}

// Pictures are never magnified more than four times.
Size LimitedSize(const Image& img, Size sz) {
	Size isz = img.GetSize();
	// Each side is limited on its own: a 100 x 50 image asked for at 1000 x 150 is drawn at 400 x
	// 150.
	return Size(std::min(4 * isz.cx, sz.cx), std::min(4 * isz.cy, sz.cy));
}

void PaintMissingCodec(Draw& w, Size sz) {
	PaintObjectPlaceholder(w, sz, "plugin/png missing!");
}

// A drawing is rasterised at most this large; the target scales it up to the size asked and
// makes only what its clip shows.
const int64 MAX_RASTERISED_PIXELS = (int64)1 << 25;

} // namespace

// The hooks are shared by the whole program. Until they are set, the clipboard methods of
// RichImage accept nothing and return empty values.
void SetImageClipHooks(RenderImageClipFn render, AcceptsClipImageFn accepts, GetClipImageFn read,
                       ImageClipFormatsFn formats) {
	sRenderClip = render;
	sAcceptsClip = accepts;
	sReadClip = read;
	sClipFormats = formats;
}

bool RichImage::AcceptsClip(PasteClip& clip) const {
	return sAcceptsClip && sAcceptsClip(clip);
}

Value RichImage::ReadClip(PasteClip& clip) const {
	return sReadClip ? Value(StoreImageAsString(sReadClip(clip))) : Value();
}

String RichImage::ClipFormats() const {
	return sClipFormats ? sClipFormats() : String();
}

String RichImage::RenderClip(const Value& data, const String& format) const {
	return sRenderClip ? sRenderClip(LoadImageFromString(TextOf(data)), format) : String();
}

Size RichImage::PixelSize(const Value& data) const {
	return ImageStringSize(TextOf(data));
}

Size RichImage::PhysicalSize(const Value& data) const {
	return DotsOr(ImageStringDots(TextOf(data)), PixelSize(data));
}

void RichImage::PaintCtx(const Value& data, Draw& w, Size sz, void *) const {
	w.DrawImage(0, 0, sz.cx, sz.cy, LoadImageFromString(TextOf(data)));
}

Image RichImage::ToImageCtx(const Value& data, Size sz, void *) const {
	return RescaleImageWhole(LoadImageFromString(TextOf(data)), sz);
}

// Text here means data that DecodeData could not decode. It keeps the type "PNG" and its stored
// bytes, while a decoded picture is saved as "image". This must agree with EncodeData, which
// writes the matching form.
String RichPNG::TypeName(const Value& data) const {
	return IsText(data) ? "PNG" : "image";
}

Value RichPNG::DecodeData(const String& stored) const {
	Image img = LoadImageString(stored);
	// Keeping the undecoded bytes as the value lets them be saved again unchanged; painting shows
	// a placeholder for them.
	return img.IsEmpty() ? Value(stored) : Value(img);
}

String RichPNG::EncodeData(const Value& data) const {
	if(IsText(data))
		return TextOf(data);
	return data.Is<Image>() ? StoreImageAsString(data.To<Image>()) : String();
}

Size RichPNG::PhysicalSize(const Value& data) const {
	return data.Is<Image>() ? data.To<Image>().GetDots() : Size(0, 0);
}

Size RichPNG::PixelSize(const Value& data) const {
	return data.Is<Image>() ? data.To<Image>().GetSize() : Size(0, 0);
}

void RichPNG::Paint(const Value& data, Draw& w, Size sz) const {
	if(!data.Is<Image>()) {
		PaintMissingCodec(w, sz);
		return;
	}
	Image img = data.To<Image>();
	Size s = LimitedSize(img, sz);
	w.DrawImage(0, 0, s.cx, s.cy, img);
}

Image RichPNG::ToImageCtx(const Value& data, Size sz, void *) const {
	if(!data.Is<Image>()) {
		ImageAnyDraw w(sz);
		PaintMissingCodec(w, sz);
		return w.GetImage();
	}
	Image img = data.To<Image>();
	return RescaleImageWhole(img, LimitedSize(img, sz));
}

String RichRawImage::EncodeData(const Value& data) const {
	return TextOf(data);
}

// Bytes no raster decoder takes are an SVG drawing when they look like one.
static bool IsSvgData(const String& bytes) {
	return LooksLikeSVG(bytes.Begin());
}

// As RasterizeSVG fits the drawing into sz less a margin of 5, but rendering only the part
// the target can show.
static void PaintSvg(Draw& w, Size sz, const char *svg) {
	Rectf box = GetSVGBox(svg);
	double W = box.IsNullInstance() ? 0 : box.right - box.left;
	double H = box.IsNullInstance() ? 0 : box.bottom - box.top;
	// The 10 is the margin of 5 on both sides.
	Sizef fit = GetFitSize(Sizef(W, H), sz.cx - 10, sz.cy - 10);
	Rect drawn(0, 0, (int)ceil(fit.cx), (int)ceil(fit.cy));
	if(drawn.right <= 0 || drawn.bottom <= 0)
		return;
	Rect area = w.GetPaintArea();
	// The part of the drawing inside the target's paint area; only this is rendered below, so a
	// strongly enlarged drawing costs no more than what is seen of it.
	Rect shown(std::max(drawn.left, area.left), std::max(drawn.top, area.top), std::min(drawn.right, area.right),
	           std::min(drawn.bottom, area.bottom));
	if(shown.right <= shown.left || shown.bottom <= shown.top)
		return;
	if((int64)(shown.right - shown.left) * (shown.bottom - shown.top) > MAX_RASTERISED_PIXELS) {
		// The whole drawing is made smaller and stretched back. At 16384 x 8192, four times the
		// limit, f is 0.5 and 8192 x 4096 pixels are made. The max keeps a very thin drawing at
		// least one pixel wide.
		double f = std::sqrt((double)MAX_RASTERISED_PIXELS / ((double)drawn.right * drawn.bottom));
		Size made(std::max(1, int(drawn.right * f)), std::max(1, int(drawn.bottom * f)));
		// The added 10 makes up for the margin that RasterizeSVG takes off.
		w.DrawImage(0, 0, drawn.right, drawn.bottom, RasterizeSVG(Size(made.cx + 10, made.cy + 10), svg));
		return;
	}
	ImageBuffer ib(shown.GetSize());
	{
		// The inner block ends the painter, and with it any drawing still pending, before ib is
		// made into an Image.
		BufferPainter p(ib);
		// The buffer starts opaque white, so transparent parts of the drawing come out white and
		// not see-through.
		p.Clear(RGBA{255, 255, 255, 255});
		// The transformations act on the drawing in reverse order: the box origin goes to 0, then
		// the scale applies, then the shown part moves to the buffer's corner. With box.left 20,
		// scale 2 and shown.left 30, x = 50 lands at (50 - 20) * 2 - 30 = 30.
		p.Translate(-shown.left, -shown.top);
		p.Scale(std::min(drawn.right / W, drawn.bottom / H));
		p.Translate(-box.left, -box.top);
		RenderSVG(p, svg);
	}
	w.DrawImage(shown.left, shown.top, Image(ib));
}

// A file larger than the size it is shown at is reduced while it is read: a large file never
// becomes a large image (one of 16000 x 16000 pixels could not be had at all).
static Image ReadForSize(StreamRaster& r, Size sz) {
	Size rsz = r.GetSize();
	// Compares pixel counts, not sides: 4000 x 3000 shown at 800 x 600 is reduced while reading. A
	// smaller file is returned at its own size, so callers must still scale the result.
	if((int64)rsz.cx * rsz.cy <= (int64)sz.cx * sz.cy)
		return ReadRasterImage(r);
	ImageEncoder e;
	RescaleRaster(e, sz, r, Rect(0, 0, rsz.cx, rsz.cy));
	// A read error while reducing gives an empty image, not a partly filled one.
	return r.IsError() ? Image() : e.GetImage();
}

Size RichRawImage::PixelSize(const Value& data) const {
	String bytes = TextOf(data);
	// The raster reads from ss while it is in use, so ss is declared first and destroyed last.
	StringStream ss(bytes);
	One<StreamRaster> r(CreateStreamRaster(ss));
	if(!r.IsEmpty())
		return r->GetSize();
	// SVG is tried after the raster decoders have declined the bytes. Fractions of the box size
	// are cut off.
	if(IsSvgData(bytes)) {
		Rectf b = GetSVGBox(bytes.Begin());
		return Size(int(b.right - b.left), int(b.bottom - b.top));
	}
	return Size(0, 0);
}

Size RichRawImage::PhysicalSize(const Value& data) const {
	String bytes = TextOf(data);
	StringStream ss(bytes);
	One<StreamRaster> r(CreateStreamRaster(ss));
	if(!r.IsEmpty())
		return r->GetInfo().dots;
	if(IsSvgData(bytes)) {
		Rectf b = GetSVGBox(bytes.Begin());
		Zoom z = *RichTextZoomValue();
		if(z.m == 0)
			return Size(0, 0);
		// The zoom is applied inverted, from pixels back to dots: with m = 1 and d = 6 a box 100
		// wide gives 600. The test above avoids dividing by zero.
		return Size(int(z.d * (b.right - b.left) / z.m), int(z.d * (b.bottom - b.top) / z.m));
	}
	return Size(0, 0);
}

void RichRawImage::PaintCtx(const Value& data, Draw& w, Size sz, void *) const {
	String bytes = TextOf(data);
	StringStream ss(bytes);
	One<StreamRaster> r(CreateStreamRaster(ss));
	// Bytes that are neither a raster nor an SVG drawing paint nothing, without a placeholder.
	if(r.IsEmpty()) {
		if(IsSvgData(bytes))
			PaintSvg(w, sz, bytes.Begin());
		return;
	}
	w.DrawImage(0, 0, sz.cx, sz.cy, ReadForSize(*r, sz));
}

Image RichRawImage::ToImageCtx(const Value& data, Size sz, void *) const {
	String bytes = TextOf(data);
	StringStream ss(bytes);
	One<StreamRaster> r(CreateStreamRaster(ss));
	if(r.IsEmpty())
		return IsSvgData(bytes) ? RasterizeSVG(sz, bytes.Begin()) : Image();
	// ReadForSize may return the file's own smaller size, so a last step brings the image to sz.
	return RescaleImageWhole(ReadForSize(*r, sz), sz);
}

// The data holds the name of an image in an image list, not pixels. The name is looked up on each
// call, so the object shows what the list holds at that moment.
Image RichImlImage::GetImlImage(const Value& data) {
	return FindImageListImage(TextOf(data));
}

Size RichImlImage::PixelSize(const Value& data) const {
	return GetImlImage(data).GetSize();
}

Size RichImlImage::PhysicalSize(const Value& data) const {
	return GetImlImage(data).GetDots();
}

void RichImlImage::Paint(const Value& data, Draw& w, Size sz) const {
	Image img = GetImlImage(data);
	// A name that is not found leaves the place empty.
	if(!img.IsEmpty())
		w.DrawImage(0, 0, sz.cx, sz.cy, img);
}

Image RichImlImage::ToImageCtx(const Value& data, Size sz, void *) const {
	return RescaleImageWhole(GetImlImage(data), sz);
}

RichObject CreateImageObject(const Image& img, int cx, int cy) {
	RichObject o;
	o.SetData("image", StoreImageAsString(img));
	// SetData must come first, since the pixel size is read from the stored data. With cx and cy
	// both 0 the object keeps the size it has after SetData.
	if(cx || cy)
		o.SetSize(KeepAspectSize(o.GetPixelSize(), cx, cy));
	return o;
}

RichObject CreateRawImageObject(const String& bytes, int cx, int cy) {
	RichObject o;
	o.SetData("rawimage", bytes);
	o.InitSize(cx, cy);
	return o;
}

void RegisterImageObjectTypes() {
	static bool done;
	if(done)
		return;
	// Set before the work starts, so a call that comes back here during registration returns at
	// once.
	done = true;
	RegisterPNGRaster();
	InitRichImageTypes();
	// Made on first use: the static initialisers of other units may come here first.
	static RichImage    image;
	static RichPNG      png;
	static RichRawImage raw;
	static RichImlImage iml;
	RegisterRichObjectType("image", image);
	RegisterRichObjectType("PNG", png);
	RegisterRichObjectType("rawimage", raw);
	RegisterRichObjectType("iml", iml);
	// The lambdas adapt functions that work with C strings to the String signatures of the hooks.
	SetImageClipHooks([](const Image& img, const String& format) { return RenderImageClip(img, format.Begin()); },
	                  AcceptsClipImage, GetClipImage, [] { return String(ImageClipFormats()); });
}

} // namespace Qel
