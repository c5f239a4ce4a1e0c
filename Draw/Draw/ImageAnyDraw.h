// ImageAnyDraw paints into a new image through whatever image target the system installed
// (the painter's, or the window core's GDI memory bitmap); DrawImageForPrint sends an image
// to a printer with long white column runs as white rectangles and the rest in strips.
#pragma once

namespace Qel {

typedef Draw *(*ImageAnyDrawCreateFn)(Size sz);
typedef Image (*ImageAnyDrawGetImageFn)(Draw *w); // the empty image for a target of another kind

void SetImageAnyDrawFactory(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage);
void SetImageAnyDrawFactoryIfNone(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage);
bool HasImageAnyDrawFactory();

// The painter's initialiser, registered by the painter from its static initialisers so that
// the window core (which has no painter of its own) can run it: InitPainterHooks.
void SetPainterHooksInstaller(void (*installer)());
void RunPainterHooksInstaller();

// The inner target gets the state, clip and drawing operations; the page, native-pixel,
// escape and default-ink operations keep the base's behaviour (following the inner target's
// capabilities).
class ImageAnyDraw : public DrawProxy {
public:
	ImageAnyDraw() = default;
	explicit ImageAnyDraw(Size sz)                      { Create(sz); }
	ImageAnyDraw(int cx, int cy)                        { Create(Size(cx, cy)); }
	~ImageAnyDraw() override;

	void  Create(Size sz);                              // when it has no inner target yet
	Image GetImage() const;
	operator Image() const                              { return GetImage(); }

	void  BeginPage() override                          { Draw::BeginPage(); }
	void  EndPage() override                            { Draw::EndPage(); }
	void  DoNativeImage(int x, int y, const Image& img, Color c) override { Draw::DoNativeImage(x, y, img, c); }
	void  DoImagePart(int x, int y, const Image& img, const Rect& src, Color c) override {
		Draw::DoImagePart(x, y, img, src, c);
	}
	Size  GetNativeDpi() const override                 { return Draw::GetNativeDpi(); }
	void  BeginNative() override                        { Draw::BeginNative(); }
	void  EndNative() override                          { Draw::EndNative(); }
	int   GetStateDepth() const override                { return Draw::GetStateDepth(); }
	void  SendEscape(const String& text) override       { Draw::SendEscape(text); }
};

void DrawImageForPrint(Draw& w, int x, int y, const Image& img);

} // namespace Qel
