// Promises an image and a text on the clipboard and exits as the window system does: the
// promised formats are rendered first, so that the data outlives the process.
#include <WindowCore/WindowCore.h>

using namespace Qel;

static String sRenderText(const Value& v)
{
	return RenderClipWText(v);
}

int main()
{
	ImageBuffer b(2, 1);
	b[0][0] = RGBA{0, 0, 255, 255};
	b[0][1] = RGBA{20, 20, 20, 128};
	ClearClipboard();
	AppendClipboardImage(Image(b));
	AppendClipboardDelayed("wtext", "outlives its writer", sRenderText);
	RenderAllClipboardFormats();
	return 0;
}
