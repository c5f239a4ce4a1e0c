// The system clipboard: opening it for the timer window with retries, global blocks, the
// table of formats promised for delayed rendering, and the optional diagnostic log.
#include <WindowCore/WindowCore.h>

namespace Qel {

// Puts data on the system clipboard, either at once as a global memory block or as a promise
// rendered on request, and reads it back. ClearClipboard, the AppendClipboard family and
// ReadClipboard open and close the clipboard themselves, while SetClipboardRaw and
// RenderClipboardFormat work on one that is already open. A promise is a value and a render
// function in the render table, keyed by format number, plus a null handle given to Windows.
static struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

namespace {

struct sRender : Moveable<sRender> {
	Value        data;
	ClipRenderFn render = nullptr;
};

HashMap<int, sRender>& RenderTable()
{
	static HashMap<int, sRender> table;
	return table;
}

bool IsClipboardLogOn()
{
	static int on = -1; // read once, at the first request
	if(on < 0)
		on = GetIniText("DebugClipboard") == "1";
	return on;
}

// Every open is made for the timer window, which receives the delayed-rendering messages.
bool OpenClipboardRetry()
{
	// Another program may hold the clipboard for a moment. 200 tries with 10 ms between them make
	// the caller wait about two seconds before giving up.
	for(int i = 0; i < 200; i++) {
		if(OpenClipboard(GetTimerWindow())) {
			ClipboardLog("----- ClipboardOpen OK");
			return true;
		}
		Sleep(10);
	}
	ClipboardError("ClipboardOpen has failed!");
	return false;
}

} // namespace

String GetClipboardFormatName(int format)
{
	// Predefined formats have no registered name, so the system call below finds none for them; a
	// format unknown to both gives an empty string.
	switch(format) {
	case CF_TEXT:        return "text";
	case CF_DIB:         return "dib";
	case CF_UNICODETEXT: return "wtext";
	case CF_HDROP:       return "files";
	}
	char name[256];
	int n = GetClipboardFormatNameA(format, name, sizeof(name));
	return n > 0 ? String(name, n) : String();
}

void ClipboardLog(const char *text)
{
	if(!IsClipboardLogOn())
		return;
	FileAppend out(AppendFileName(GetExeFolder(), "clip.log"));
	out.Put(TimeToText(CurrentTime(), true) + ": " + text + "\n");
}

void ClipboardError(const char *text)
{
	if(!IsClipboardLogOn())
		return;
	// The error text is fetched before the message box, whose own calls could replace the last
	// error.
	String message = String(text) + "\n" + GetLastErrorText();
	MessageBoxA(GetActiveWindow(), message, "Clipboard error", MB_ICONERROR);
	ClipboardLog(String(text) + " ERROR");
}

void ClipboardFormatError(const char *text, int format)
{
	ClipboardError(String(text) + " " + GetClipboardFormatName(format));
}

void ClearClipboard()
{
	GuiLock __;
	ClipboardLog("* ClearClipboard");
	RenderTable().Clear();
	if(!OpenClipboardRetry())
		return;
	// Emptying also makes the timer window the clipboard's owner, the window Windows asks for
	// promised formats.
	if(!EmptyClipboard())
		ClipboardError("EmptyClipboard ERROR");
	if(!CloseClipboard())
		ClipboardError("CloseClipboard ERROR");
}

void SetClipboardRaw(int format, const void *data, int length)
{
	GuiLock __;
	ClipboardLog("* SetClipboardRaw");
	if(!data) {
		SetClipboardData(format, NULL); // a promise, kept by the render table
		return;
	}
	length = std::max(length, 0);
	// SetClipboardData needs a moveable block. The two extra bytes become a terminator for 8-bit
	// and 16-bit text alike: 3 bytes of data take a block of 5.
	HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, length + 2);
	if(!block) {
		ClipboardError("GlobalAlloc ERROR");
		return;
	}
	byte *p = (byte *)GlobalLock(block);
	if(!p) {
		ClipboardError("GlobalLock ERROR");
		GlobalFree(block);
		return;
	}
	memcpy(p, data, length);
	p[length] = p[length + 1] = 0;
	GlobalUnlock(block);
	// On success the block belongs to the system and must not be freed; only a refused one is
	// still ours.
	if(SetClipboardData(format, block) != block) {
		ClipboardFormatError("SetCliboardData", format);
		GlobalFree(block);
	}
}

void AppendClipboard(int format, const void *data, int length)
{
	GuiLock __;
	ClipboardLog("* AppendClipboard");
	if(!OpenClipboardRetry())
		return;
	SetClipboardRaw(format, data, length);
	if(!CloseClipboard())
		ClipboardFormatError("CloseClipboard", format);
}

void AppendClipboardFormats(const char *formats, const void *data, int length)
{
	for(const String& name : SplitByChar(formats, ';'))
		AppendClipboard(GetClipboardFormatCode(name), data, length);
}

void AppendClipboardFormatsString(const char *formats, const String& data)
{
	AppendClipboardFormats(formats, data.Begin(), data.GetLength());
}

void AppendClipboardDelayed(const char *formats, const Value& data, ClipRenderFn render)
{
	GuiLock __;
	for(const String& name : SplitByChar(formats, ';')) {
		int format = GetClipboardFormatCode(name);
		// The entry is filled before the promise is made, so a request finds it complete.
		// Promising the same format again replaces the earlier value.
		sRender& r = RenderTable().GetAdd(format);
		r.data = data;
		r.render = render;
		AppendClipboard(format, nullptr, 0);
	}
}

void RenderClipboardFormat(int format)
{
	GuiLock __;
	const sRender *r = RenderTable().FindPtr(format);
	if(!r)
		return;
	// Without a render function, the value's own text is what goes out.
	String bytes = r->render ? r->render(r->data) : r->data.ToString();
	SetClipboardRaw(format, bytes.Begin(), bytes.GetLength());
}

void ForgetClipboardRenders()
{
	GuiLock __;
	RenderTable().Clear();
}

void RenderAllClipboardFormats()
{
	GuiLock __;
	HashMap<int, sRender>& table = RenderTable();
	// Tries to open just once, without the retry loop; if that fails, the promises stay
	// unrendered.
	if(table.IsEmpty() || !OpenClipboard(GetTimerWindow()))
		return;
	for(int i = 0; i < table.GetCount(); i++)
		RenderClipboardFormat(table.GetKey(i));
	CloseClipboard();
}

String ReadClipboard(const char *format)
{
	GuiLock __;
	if(!OpenClipboardRetry())
		return String();
	// For a format that is only promised, this call makes Windows ask the owner to render it
	// first.
	HANDLE block = GetClipboardData(GetClipboardFormatCode(format));
	if(!block) {
		ClipboardLog("GetClipboardData failed");
		CloseClipboard();
		return String();
	}
	String result;
	// This is the size of the block, not of the data: it includes the terminator added by
	// SetClipboardRaw and may be rounded up, so text readers have to cut at the first zero.
	SIZE_T length = GlobalSize(block);
	if(length > (SIZE_T)INT_MAX)
		ClipboardLog("ReadCliboard length < 0");
	else if(const char *p = (const char *)GlobalLock(block)) {
		// The block stays the clipboard's property, so its bytes are copied out before closing.
		result = String(p, (int)length);
		GlobalUnlock(block);
	}
	CloseClipboard();
	return result;
}

bool IsClipboardAvailable(const char *format)
{
	return IsClipboardFormatAvailable(GetClipboardFormatCode(format));
}

bool IsClipboardTextAvailable()
{
	// Windows converts between its text formats, so this also finds text that was stored only as
	// CF_UNICODETEXT.
	return IsClipboardFormatAvailable(CF_TEXT);
}

} // namespace Qel
