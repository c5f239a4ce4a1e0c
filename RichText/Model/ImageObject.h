// The picture kinds of rich text: "image" (the packed form, exchanged with the clipboard
// through hooks the window core installs), "PNG" (raster files decoded when read),
// "rawimage" (raster files kept as they are) and "iml" (a reference into an image list).
#pragma once

namespace Qel {

class RichImage : public RichObjectType {
public:
	String TypeName(const Value&) const override { return "image"; }
	bool   AcceptsClip(PasteClip& clip) const override;
	Value  ReadClip(PasteClip& clip) const override;
	String ClipFormats() const override;
	String RenderClip(const Value& data, const String& format) const override;
	Size   PixelSize(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	void   PaintCtx(const Value& data, Draw& w, Size sz, void *context) const override;
	Image  ToImageCtx(const Value& data, Size sz, void *context) const override;
};

class RichPNG : public RichObjectType {
public:
	String TypeName(const Value& data) const override;
	Value  DecodeData(const String& stored) const override;
	String EncodeData(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	Size   PixelSize(const Value& data) const override;
	void   Paint(const Value& data, Draw& w, Size sz) const override;
	Image  ToImageCtx(const Value& data, Size sz, void *context) const override;
};

class RichRawImage : public RichObjectType {
public:
	String TypeName(const Value&) const override { return "rawimage"; }
	String EncodeData(const Value& data) const override;
	Size   PixelSize(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	void   PaintCtx(const Value& data, Draw& w, Size sz, void *context) const override;
	Image  ToImageCtx(const Value& data, Size sz, void *context) const override;
};

class RichImlImage : public RichObjectType {
public:
	String TypeName(const Value&) const override { return "iml"; }
	bool   IsTextData() const override           { return true; }
	Size   PixelSize(const Value& data) const override;
	Size   PhysicalSize(const Value& data) const override;
	void   Paint(const Value& data, Draw& w, Size sz) const override;
	Image  ToImageCtx(const Value& data, Size sz, void *context) const override;

	static Image GetImlImage(const Value& data);
};

// The image clipboard of the window core, installed once at its start-up.
typedef String (*RenderImageClipFn)(const Image& img, const String& format);
typedef bool   (*AcceptsClipImageFn)(PasteClip& clip);
typedef Image  (*GetClipImageFn)(PasteClip& clip);
typedef String (*ImageClipFormatsFn)();
void SetImageClipHooks(RenderImageClipFn render, AcceptsClipImageFn accepts, GetClipImageFn read,
                       ImageClipFormatsFn formats);

RichObject CreateImageObject(const Image& img, int cx = 0, int cy = 0);
RichObject CreateRawImageObject(const String& bytes, int cx = 0, int cy = 0);

void RegisterImageObjectTypes();

} // namespace Qel
