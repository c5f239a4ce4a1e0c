// Text, images and file lists read through a paste clip (the system clipboard or the data of
// a drag) and put into the data map of a copy or a drag.
#include <WindowCore/WindowCore.h>

namespace Qel {

static struct sInit {
	sInit() { InitWin32Unit(); }
} sInit__;

bool AcceptsClipText(PasteClip& clip)
{
	return clip.AcceptFormats(TextClipFormats());
}

WString GetClipText(PasteClip& clip)
{
	if(clip.AcceptFormats("wtext"))
		return ClipWTextToWString(clip.GetData());
	if(clip.AcceptFormats("text"))
		return ClipTextToString(clip.GetData()).ToWString();
	return WString();
}

String GetClipString(PasteClip& clip)
{
	if(clip.AcceptFormats("wtext"))
		return ClipWTextToWString(clip.GetData()).ToString();
	if(clip.AcceptFormats("text"))
		return ClipTextToString(clip.GetData());
	return String();
}

static void PutTextFormats(ClipDataMap& data, const Value& text)
{
	data.GetAdd("text") = ClipEntry(text, RenderClipText);
	data.GetAdd("wtext") = ClipEntry(text, RenderClipWText);
}

void PutClipboardTextFormats(ClipDataMap& data, const WString& text)
{
	PutTextFormats(data, text);
}

void PutClipboardStringFormats(ClipDataMap& data, const String& text)
{
	PutTextFormats(data, text);
}

bool AcceptsClipImage(PasteClip& clip)
{
	return clip.AcceptFormats(ImageClipFormats());
}

Image GetClipImage(PasteClip& clip)
{
	String typed = clip.AcceptFormats(ImageClipFormatName().Begin()) ? clip.GetData() : String();
	Image img = ClipDataToImage(typed, String());
	if(!img.IsEmpty())
		return img;
	return clip.AcceptFormats("dib") ? DibToImage(clip.GetData()) : Image();
}

static String sRenderTypedImage(const Value& data)
{
	return RenderImageClip(data.To<Image>(), ImageClipFormatName());
}

static String sRenderDibImage(const Value& data)
{
	return ImageToDib(data.To<Image>());
}

void PutClipImageFormats(ClipDataMap& data, const Image& img)
{
	// Unlike text, entries of the same names stay: the new ones follow them.
	data.Add(ImageClipFormatName(), ClipEntry(img, sRenderTypedImage));
	data.Add("dib", ClipEntry(img, sRenderDibImage));
}

bool AcceptsClipFiles(PasteClip& clip)
{
	bool offered = clip.IsAvailable("files");
	bool paste = clip.AcceptFormats("files");
	if(offered)
		clip.SetAction(1); // also while the drag only hovers, so that it shows a copy
	return paste;
}

bool IsClipFilesAvailable(PasteClip& clip)
{
	return clip.IsAvailable("files");
}

Vector<String> GetClipFiles(PasteClip& clip)
{
	return ParseDropFiles(clip.AcceptFormats("files") ? clip.GetData() : String());
}

static String sRenderBytes(const Value& data)
{
	return data.GetString();
}

void PutClipFiles(ClipDataMap& data, const Vector<String>& files)
{
	data.GetAdd("files") = ClipEntry(FilesToDropFiles(files), sRenderBytes);
}

} // namespace Qel
