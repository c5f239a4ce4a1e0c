// The once-only initialisers: a done flag read without the lock, then a lazily created lock,
// the flag tested again, the work, and the flag written last, so that a thread which sees it
// set also sees the work done.
#include <WindowCore/WindowCore.h>

namespace Qel {

namespace {

// Runs work once per flag; a later call costs one flag test.
template <class F>
void Once(byte& done, LazyMutex& lock, F work)
{
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	if(done)
		return;
	work();
	__atomic_store_n(&done, 1, __ATOMIC_RELEASE);
}

byte      richImageTypesDone;
LazyMutex richImageTypesLock;
byte      zoomDone;
LazyMutex zoomLock;
Zoom      richTextZoom;

} // namespace

void InitWin32Unit()
{
	RegisterPNGRaster();
	InitRichImageTypes();
	InitPainterHooks();
	InitWindowCore();
}

// The image kinds register themselves from their own unit; this only marks the package.
void InitRichImageTypes()
{
	Once(richImageTypesDone, richImageTypesLock, [] {});
}

// The renderer's painting hooks and its ImageAnyDraw factory are installed by the renderer's
// own initialiser, registered with the drawing layer; without a renderer the GDI image
// target's offer stands.
void InitPainterHooks()
{
	RunPainterHooksInstaller();
}

Zoom *RichTextZoomValue()
{
	Once(zoomDone, zoomLock, [] { richTextZoom = Zoom(96, 600); });
	return &richTextZoom;
}

void SetRichTextZoom(int m, int d)
{
	Zoom *z = RichTextZoomValue();
	z->m = m;
	z->d = d;
}

namespace {

int  skinFlag;
byte skinFlagState;
byte skinFlagRegistered;

void SkinFlagRecompute()
{
	SkinFlagValue::Get();
}

} // namespace

int SkinFlagValue::Get()
{
	if(skinFlagState == SKIN_VALUE_NONE) {
		RegisterSkinValue(&skinFlagState, &skinFlagRegistered, SkinFlagRecompute);
		skinFlag = 0;
		skinFlagState = SKIN_VALUE_DEFAULT;
	}
	return skinFlag;
}

void SkinFlagValue::Set(int v)
{
	RegisterSkinValue(&skinFlagState, &skinFlagRegistered, SkinFlagRecompute);
	skinFlag = v;
	skinFlagState = SKIN_VALUE_EXPLICIT;
}

Color GetScreenPixel(int x, int y)
{
	GuiLock __;
	HWND desktop = GetDesktopWindow();
	HDC dc = GetWindowDC(desktop);
	COLORREF c = GetPixel(dc, x, y);
	ReleaseDC(desktop, dc);
	return Color::FromRaw(c & 0xFFFFFF);
}

} // namespace Qel
