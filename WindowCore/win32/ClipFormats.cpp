// The byte forms of the clipboard formats: text in 8 and 16 bits, DIBs, DROPFILES records and
// the HTML envelope, and the text and image operations on the system clipboard over them.
// Bytes from other programs are checked against their own length before anything reads them.
#include <WindowCore/WindowCore.h>

#include <typeinfo>

namespace Qel {

static struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

namespace {

dword Get32(const char *p)
{
	const byte *b = (const byte *)p;
	return b[0] | b[1] << 8 | b[2] << 16 | (dword)b[3] << 24;
}

void Put32(StringBuffer& out, dword v)
{
	for(int i = 0; i < 4; i++)
		out.Cat((char)(v >> (8 * i)));
}

String WideBytes(const WString& text)
{
	return String((const char *)~text, text.GetLength() * (int)sizeof(wchar));
}

// The largest DIB taken from outside: 32,767 pixels a side and 64 Mpixels in all.
const int MAX_DIB_SIDE = 32767;
const int64 MAX_DIB_PIXELS = 64 << 20;

} // namespace

// Text.

String ClipTextToString(const String& data)
{
	int n = data.Find('\0');
	return n < 0 ? data : data.Mid(0, n);
}

WString ClipWTextToWString(const String& data)
{
	const wchar *s = (const wchar *)data.Begin();
	int n = data.GetLength() / (int)sizeof(wchar), i = 0;
	while(i < n && s[i])
		i++;
	return WString(s, i);
}

const char *TextClipFormats()
{
	return "wtext;text";
}

String RenderClipText(const Value& data)
{
	return data.GetString();
}

String RenderClipWText(const Value& data)
{
	return WideBytes(data.GetWString());
}

String RenderClipFormatData(const char *format, const WString& text)
{
	if(strcmp(format, "text") == 0)
		return text.ToString();
	if(strcmp(format, "wtext") == 0)
		return WideBytes(text);
	return String();
}

String RenderStringFormat(const char *format, const String& text)
{
	if(strcmp(format, "text") == 0)
		return text;
	if(strcmp(format, "wtext") == 0)
		return WideBytes(text.ToWString());
	return String();
}

void AppendClipboardWString(const WString& text)
{
	String bytes = WideBytes(text);
	AppendClipboard(CF_UNICODETEXT, bytes.Begin(), bytes.GetLength());
}

void AppendClipboardText(const String& text)
{
	AppendClipboardWString(text.ToWString());
}

String ReadClipboardText()
{
	return ClipTextToString(ReadClipboard(ClipboardFormatNumber(CF_TEXT)));
}

WString ReadClipboardWideText()
{
	return ClipWTextToWString(ReadClipboard(ClipboardFormatNumber(CF_UNICODETEXT)));
}

// Images.

String ImageClipFormatName()
{
	return String("Qel type: ") + typeid(Image).name();
}

const char *ImageClipFormats()
{
	static LazyMutex lock;
	static String formats;
	static bool done;
	if(!done) {
		Mutex::Lock __(lock);
		if(!done) {
			formats = "dib;" + ImageClipFormatName();
			done = true;
		}
	}
	return formats;
}

String ImageToDib(const Image& img)
{
	Size sz = img.IsEmpty() ? Size() : img.GetSize();
	StringBuffer out;
	for(dword v : {40u, (dword)sz.cx, (dword)-sz.cy})
		Put32(out, v);
	Put32(out, 1 | 32 << 16); // planes, bit count
	for(int i = 0; i < 6; i++)  // compression BI_RGB, image size, resolutions, colour counts
		Put32(out, 0);
	if(sz.cx > 0 && sz.cy > 0)
		out.Cat((const char *)img.Begin(), img.GetLength() * (int)sizeof(RGBA));
	return String(out);
}

Image DibToImage(const String& dib)
{
	int length = dib.GetLength();
	if(length < 44)
		return Image();
	const char *p = dib.Begin();
	dword headerSize = Get32(p);
	int width = (int)Get32(p + 4), height = (int)Get32(p + 8);
	int bits = (byte)p[14] | (byte)p[15] << 8;
	dword compression = Get32(p + 16), used = Get32(p + 32);
	// A header of another program says how large the rest is: every size is checked against
	// the data before GDI reads it, and RLE or embedded formats, whose size is unknown, are
	// not taken.
	if(headerSize < 40 || headerSize > (dword)length || width <= 0 || height == 0 || height == INT_MIN)
		return Image();
	int cy = abs(height);
	if(width > MAX_DIB_SIDE || cy > MAX_DIB_SIDE || (int64)width * cy > MAX_DIB_PIXELS)
		return Image();
	bool masks = compression == BI_BITFIELDS && (bits == 16 || bits == 32);
	if(compression != BI_RGB && !masks)
		return Image();
	int64 table;
	if(bits == 1 || bits == 4 || bits == 8) {
		if(used > (1u << bits))
			return Image();
		table = used ? used : 1 << bits;
	}
	else if(bits == 16 || bits == 24 || bits == 32) {
		if(used > 256)
			return Image();
		table = used;
	}
	else
		return Image();
	// Headers of version 4 and later hold the masks themselves.
	int64 offset = headerSize + 4 * (table + (masks && headerSize == 40 ? 3 : 0));
	int64 stride = ((int64)width * bits + 31) / 32 * 4;
	if(offset + stride * cy > length)
		return Image();
	// GDI reads the colour table or masks right after the header it is given.
	String info(p, (int)offset);
	ImageDraw w(width, cy);
	StretchDIBits(w.GetHandle(), 0, 0, width, cy, 0, 0, width, cy, p + offset,
	              (const BITMAPINFO *)info.Begin(), DIB_RGB_COLORS, SRCCOPY);
	return w.ToImage();
}

Image ClipDataToImage(const String& typed, const String& dib)
{
	if(!typed.IsEmpty()) {
		Image img;
		StringStream in(typed);
		in.SetLoading();
		try {
			img.Serialize(in);
		}
		catch(LoadingError&) {
			img = Image();
		}
		if(!in.IsError() && !img.IsEmpty())
			return img;
	}
	return DibToImage(dib);
}

String RenderImageClip(const Image& img, const char *format)
{
	if(img.IsEmpty())
		return String();
	if(strcmp(format, "dib") == 0)
		return ImageToDib(img);
	if(ImageClipFormatName() == format) {
		StringStream out;
		const_cast<Image&>(img).Serialize(out);
		return out.GetResult();
	}
	return String();
}

static String sRenderTyped(const Value& data)
{
	return RenderImageClip(data.To<Image>(), ImageClipFormatName());
}

static String sRenderDib(const Value& data)
{
	return ImageToDib(data.To<Image>());
}

void AppendClipboardImage(const Image& img)
{
	if(img.IsEmpty())
		return;
	GuiLock __;
	AppendClipboardDelayed(ImageClipFormatName(), img, sRenderTyped);
	AppendClipboardDelayed("dib", img, sRenderDib);
}

Image ReadClipboardImage()
{
	String typed = IsClipboardAvailable(ImageClipFormatName()) ? ReadClipboard(ImageClipFormatName()) : String();
	return ClipDataToImage(typed, IsClipboardAvailable("dib") ? ReadClipboard("dib") : String());
}

// File lists.

String FilesToDropFiles(const Vector<String>& files)
{
	POINT pt = {};
	GetCursorPos(&pt);
	StringBuffer out;
	for(dword v : {20u, (dword)pt.x, (dword)pt.y, 1u, 1u}) // offset, point, non-client, wide
		Put32(out, v);
	for(const String& name : files) {
		WString w = name.ToWString();
		out.Cat((const char *)~w, (w.GetLength() + 1) * (int)sizeof(wchar));
	}
	out.Cat("\0\0", 2);
	return String(out);
}

Vector<String> ParseDropFiles(const String& data)
{
	Vector<String> files;
	int length = data.GetLength();
	if(length < 22)
		return files;
	const char *p = data.Begin();
	dword offset = Get32(p);
	// The offset comes from another program: the list must lie inside the data, and a name
	// that the data ends before its terminator is not taken.
	if(offset > (dword)length)
		return files;
	if(Get32(p + 16)) {
		const wchar *s = (const wchar *)(p + offset), *e = s + (length - offset) / (int)sizeof(wchar);
		while(s < e && *s) {
			const wchar *b = s;
			while(s < e && *s)
				s++;
			if(s == e)
				break;
			files.Add(WString(b, s).ToString());
			s++;
		}
	}
	else {
		const char *s = p + offset, *e = p + length;
		while(s < e && *s) {
			const char *b = s;
			while(s < e && *s)
				s++;
			if(s == e)
				break;
			files.Add(String(b, s));
			s++;
		}
	}
	return files;
}

// HTML.

String HtmlClipText(const String& fragment)
{
	// Every offset field is 8 digits wide, so the offsets do not depend on their own values.
	static const char *fields[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:",
	                               "StartSelection:", "EndSelection:"};
	String header = "Version:0.9\n";
	for(const char *f : fields)
		header += String(f) + "00000000\n";
	int startHtml = header.GetLength() + (int)strlen("<HTML>");
	int startFragment = startHtml + (int)strlen("\n<!--StartFragment -->");
	int endFragment = startFragment + fragment.GetLength();
	int endHtml = endFragment + (int)strlen("<!--EndFragment -->\n");
	int offsets[] = {startHtml, endHtml, startFragment, endFragment, startFragment, endFragment};
	String text = "Version:0.9\n";
	for(int i = 0; i < 6; i++)
		text += Sprintf("%s%08u\n", fields[i], offsets[i]);
	text += "<HTML>\n<!--StartFragment -->" + fragment + "<!--EndFragment -->\n</HTML>\n";
	return text;
}

void SetClipboardHtml(const String& fragment)
{
	GuiLock __;
	ClearClipboard();
	AppendClipboardFormatsString("HTML Format", HtmlClipText(fragment));
}

} // namespace Qel
