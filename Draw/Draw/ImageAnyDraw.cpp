// The image target factory and DrawImageForPrint.
#include <Draw/Draw.h>

namespace Qel {

// Creates image targets through an installed pair of functions and prints images in pieces. The
// pair belongs together: what sCreate makes, sGetImage reads back. It must be installed before
// Create, which otherwise settles for a NilDraw.
static ImageAnyDrawCreateFn   sCreate;
static ImageAnyDrawGetImageFn sGetImage;

void SetImageAnyDrawFactory(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage)
{
	sCreate = create;
	sGetImage = getImage;
}

void SetImageAnyDrawFactoryIfNone(ImageAnyDrawCreateFn create, ImageAnyDrawGetImageFn getImage)
{
	if(!sCreate)
		SetImageAnyDrawFactory(create, getImage);
}

bool HasImageAnyDrawFactory() { return sCreate; }

// Without a factory the inner target sees and draws nothing, and the image stays empty.
void ImageAnyDraw::Create(Size sz)
{
	// A repeated call keeps the first target and ignores the new size.
	if(!GetTarget())
		SetTarget(sCreate ? sCreate(sz) : new NilDraw);
}

ImageAnyDraw::~ImageAnyDraw()
{
	delete GetTarget();
}

Image ImageAnyDraw::GetImage() const
{
	return GetTarget() && sGetImage ? sGetImage(GetTarget()) : Image();
}

void DrawImageForPrint(Draw& w, int x, int y, const Image& img)
{
	if(img.IsEmpty())
		return;
	Size sz = img.GetSize();
	Vector<bool> todo;
	todo.SetCount(sz.cx, true);
	if(w.GetCaps() & Draw::DOTS) {
		auto white = [&](int col) {
			for(int row = 0; row < sz.cy; row++) {
				RGBA p = img[row][col];
				if(p.r != 255 || p.g != 255 || p.b != 255 || p.a != 255)
					return false;
			}
			return true;
		};
		for(int col = 0; col < sz.cx;) {
			int end = col;
			while(end < sz.cx && white(end))
				end++;
			// Runs of at least 16 opaque white columns become one rectangle; shorter ones stay in
			// the image.
			if(end - col >= 16) {
				w.FillRect(x + col, y, end - col, sz.cy, Color(255, 255, 255));
				for(int i = col; i < end; i++)
					todo[i] = false;
			}
			// Moves on at least one column even when no white was found, or the loop would not
			// end.
			col = end > col ? end : col + 1;
		}
	}
	for(int col = 0; col < sz.cx;) {
		if(!todo[col]) {
			col++;
			continue;
		}
		int end = col;
		// Strips hold at most 2000 columns: 4500 go out as 2000, 2000 and 500.
		while(end < sz.cx && todo[end] && end - col < 2000)
			end++;
		w.DrawImage(x + col, y, img, Rect(col, 0, end, sz.cy));
		col = end;
	}
}

namespace {
void (*volatile sPainterHooksInstaller)();
}

void SetPainterHooksInstaller(void (*installer)())
{
	sPainterHooksInstaller = installer;
}

void RunPainterHooksInstaller()
{
	if(void (*f)() = sPainterHooksInstaller)
		f();
}

} // namespace Qel
