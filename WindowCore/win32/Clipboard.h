// The system clipboard and the byte forms of the clipboard and drag-and-drop formats: "text",
// "wtext", "dib", "files", "HTML Format" and the typed "Qel type: ..." formats. A list of
// formats is one text with the names separated by ';'.
#pragma once

namespace Qel {

// Turns a value into the bytes of a format when somebody asks for them.
typedef String (*ClipRenderFn)(const Value& data);

// 1 "text", 8 "dib", 13 "wtext", 15 "files", else the name the system keeps (may be empty).
String GetClipboardFormatName(int format);

// The system clipboard. Everything but the two availability tests runs under the GUI lock and
// opens the clipboard for the timer window, retrying for about two seconds; failures end the
// operation quietly (see ClipboardLog).
void   ClearClipboard();                                      // also forgets promised formats
void   AppendClipboard(int format, const void *data, int length); // null data: a promise
void   SetClipboardRaw(int format, const void *data, int length); // with the clipboard open
void   AppendClipboardFormats(const char *formats, const void *data, int length);
void   AppendClipboardFormatsString(const char *formats, const String& data);
void   AppendClipboardDelayed(const char *formats, const Value& data, ClipRenderFn render);
String ReadClipboard(const char *format);                     // the whole block, empty on failure
bool   IsClipboardAvailable(const char *format);
bool   IsClipboardTextAvailable();

// The answers of the clipboard owner: to WM_RENDERFORMAT, to WM_DESTROYCLIPBOARD, and at the
// window system's shutdown, so that promised data outlives the process.
void RenderClipboardFormat(int format);
void ForgetClipboardRenders();
void RenderAllClipboardFormats();

// Text.
void        AppendClipboardText(const String& text); // as "wtext" only
void        AppendClipboardWString(const WString& text);
String      ReadClipboardText();                     // CF_TEXT up to its first zero byte
WString     ReadClipboardWideText();
const char *TextClipFormats();                       // "wtext;text"
String      RenderClipText(const Value& data);
String      RenderClipWText(const Value& data);
String      RenderClipFormatData(const char *format, const WString& text);
String      RenderStringFormat(const char *format, const String& text);
WString     ClipWTextToWString(const String& data);  // up to the first zero unit
String      ClipTextToString(const String& data);    // up to the first zero byte

// Images: "dib" as a top-down 32-bit DIB, the typed format as the serialised image.
String      ImageClipFormatName();                   // "Qel type: N3Qel5ImageE"
const char *ImageClipFormats();                      // "dib;" and the typed format
String      ImageToDib(const Image& img);
Image       DibToImage(const String& dib);           // empty for data that is not a sound DIB
Image       ClipDataToImage(const String& typed, const String& dib); // typed first, then "dib"
String      RenderImageClip(const Image& img, const char *format);
void        AppendClipboardImage(const Image& img);  // both formats, rendered when asked
Image       ReadClipboardImage();

// File lists as DROPFILES records with wide names.
String         FilesToDropFiles(const Vector<String>& files);
Vector<String> ParseDropFiles(const String& data);

// "HTML Format": the Version:0.9 envelope around a fragment, and putting it on the clipboard
// in place of what was there.
String HtmlClipText(const String& fragment);
void   SetClipboardHtml(const String& fragment);

// Diagnostics, only when the INI key "DebugClipboard" is "1": a line in "clip.log" next to the
// executable, and for errors also a message box with the system's error text.
void ClipboardLog(const char *text);
void ClipboardError(const char *text);
void ClipboardFormatError(const char *text, int format);

} // namespace Qel
