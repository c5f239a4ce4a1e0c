// The printer target.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Prints a document through one printer DC: the constructor starts it, each BeginPage and EndPage
// pair drives a page, and the destructor ends the document, or aborts it once aborted is set.
static struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

PrintDraw::PrintDraw(HDC hdc, const char *docname)
{
	GuiLock __;
	Attach(hdc);
	String name = ToAnsiCodePage(docname);
	DOCINFOA di = {};
	di.cbSize = sizeof(di);
	di.lpszDocName = name.Begin();
	if(StartDocA(hdc, &di) < 1)
		aborted = true;
	else
		InitPrinter();
}

void PrintDraw::InitPrinter()
{
	GuiLock __;
	Init();
	style = DOTS | PRINTER;
	SetPrinterMapping();
	nativeNesting = 0;
	offset = Point(0, 0);
	aborted = false;
	LoadSize();
	// Converts native dots to 1/600 inch, so LoadSize must come first: at 300 dpi, 2400 dots give
	// 2400 * 600 / 300 = 4800.
	pageSize = Size(nativeSize.cx * 600 / nativeDpi.cx, nativeSize.cy * 600 / nativeDpi.cy);
	clip = Rect(0, 0, pageSize.cx, pageSize.cy);
}

void PrintDraw::BeginPage()
{
	GuiLock __;
	if(aborted)
		return;
	PopAllAndUnselect();
	if(::StartPage(handle) <= 0)
		aborted = true;
	else
		InitPrinter();
}

void PrintDraw::EndPage()
{
	GuiLock __;
	if(aborted)
		return;
	PopAllAndUnselect();
	if(::EndPage(handle) <= 0)
		aborted = true;
}

PrintDraw::~PrintDraw()
{
	GuiLock __;
	if(aborted)
		AbortDoc(handle);
	else
		EndDoc(handle);
}

} // namespace Qel
