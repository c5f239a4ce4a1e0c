// The system clipboard against X clients on the test's display: Wine bridges the Win32
// clipboard to the X selection, so xclip reads what the framework puts there (rendering
// promised formats on request) and puts what the framework reads.
#include "GdiFixtures.h"
#include "CtrlFixtures.h"
#include "Fixtures.h"
#include "Peers.h"

using namespace Qel;
using namespace QelTest;

namespace {

void StartXBridge();

// Wine offers a change of the clipboard to X clients once its clipboard thread has taken it
// in, some time after: the read is repeated until it gives want, for at most ten seconds.
String XRead(PeerFolder& folder, const char *target, const String& want) {
	String out;
	for(int i = 0; i < 200; i++) {
		ShellPumping(folder, String("xclip -o -selection clipboard -t '") + target + "' 2>&1", &out);
		if(out == want)
			break;
		ShellPumping(folder, "sleep 0.05");
	}
	return out;
}

// xclip stays in the background as the selection's owner until somebody takes it. Wine
// copies the new selection into the Win32 clipboard once it notices it.
void XWrite(PeerFolder& folder, const char *target, const char *file, const char *format) {
	DWORD sequence = GetClipboardSequenceNumber();
	ASSERT_EQ(ShellPumping(folder, String("xclip -i -selection clipboard -t '") + target + "' " + file +
	                                   " >/dev/null 2>&1 </dev/null"), 0);
	for(int i = 0; i < 200 && (GetClipboardSequenceNumber() == sequence || !IsClipboardAvailable(format)); i++)
		ShellPumping(folder, "sleep 0.05");
}

// Wine's clipboard thread starts with the first window and misses changes made before it
// listens: the first test to use X waits until a text of its own arrives there.
void StartXBridge() {
	static bool started;
	if(started)
		return;
	PeerFolder tmp("clip-bridge");
	for(int i = 0; i < 40 && !started; i++) {
		ClearClipboard();
		AppendClipboardText(Sprintf("bridge %d", i));
		String out;
		for(int j = 0; j < 20 && !started; j++) {
			ShellPumping(tmp, "xclip -o -selection clipboard -t UTF8_STRING; sleep 0.05", &out);
			started = out.StartsWith(Sprintf("bridge %d", i));
		}
	}
	ASSERT_TRUE(started);
}

// The numbers of the formats on the clipboard, as EnumClipboardFormats gives them.
String FormatsOnClipboard() {
	String s;
	if(OpenClipboard(NULL)) {
		for(UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
			s += Sprintf(s.IsEmpty() ? "%u" : " %u", f);
		CloseClipboard();
	}
	return s;
}

// Every byte of a URI list as Wine writes it, "%xx", but the scheme, slashes and line ends.
String Encoded(const String& uris) {
	String r;
	for(int i = 0; i < uris.GetLength(); i++) {
		int c = uris[i];
		if(uris.Mid(i).StartsWith("file:///"))
			r.Cat("file:///"), i += 7;
		else if(c == '%')
			r.Cat(uris.Mid(i, 3)), i += 2;
		else if(c == '\r' || c == '\n')
			r.Cat(c);
		else
			r += Sprintf("%%%02x", c);
	}
	return r;
}

// %xx escapes replaced by their bytes.
String UriDecode(const String& s) {
	String r;
	for(int i = 0; i < s.GetLength(); i++)
		if(s[i] == '%' && i + 2 < s.GetLength()) {
			r.Cat((char)strtol(s.Mid(i + 1, 2), nullptr, 16));
			i += 2;
		}
		else
			r.Cat(s[i]);
	return r;
}

String Utf16Bytes(const wchar_t *s) {
	return String((const char *)s, (int)wcslen(s) * 2);
}

} // namespace

TEST(Clipboard, TextGoesAsOneWideBlock) {
	ClearClipboard();
	AppendClipboardText("abc");
	ASSERT_TRUE(OpenClipboard(NULL));
	HANDLE h = GetClipboardData(CF_UNICODETEXT);
	ASSERT_TRUE(h);
	ASSERT_EQ(GlobalSize(h), 8u);
	EXPECT_EQ(String((const char *)GlobalLock(h), 8), Utf16Bytes(L"abc") + String("\0\0", 2));
	GlobalUnlock(h);
	CloseClipboard();
	// The system adds the formats it makes of it after the one put.
	EXPECT_TRUE(FormatsOnClipboard().StartsWith("13 ")) << FormatsOnClipboard().Begin();
	EXPECT_EQ(ReadClipboardWideText(), WString(L"abc"));
	EXPECT_EQ(ReadClipboardText(), "abc"); // made by the system
	EXPECT_TRUE(IsClipboardTextAvailable());
	ClearClipboard();
	EXPECT_FALSE(IsClipboardAvailable("wtext"));
	EXPECT_EQ(ReadClipboard("wtext"), "");
}

TEST(Clipboard, TextReachesXClients) {
	PeerFolder tmp("clip-text");
	StartXBridge();
	ClearClipboard();
	AppendClipboardText("gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC");
	String text = "gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC";
	EXPECT_EQ(XRead(tmp, "UTF8_STRING", text), text);

	ASSERT_EQ(tmp.Shell("printf 'from X \\303\\274' > in.txt"), 0);
	XWrite(tmp, "UTF8_STRING", "in.txt", "wtext");
	EXPECT_EQ(ReadClipboardWideText(), WString(L"from X \u00FC"));
}

TEST(Clipboard, HtmlReachesXClientsAsItsFragment) {
	PeerFolder tmp("clip-html");
	StartXBridge();
	SetClipboardHtml("<b>bold</b> text");
	EXPECT_EQ(XRead(tmp, "text/html", "<b>bold</b> text"), "<b>bold</b> text");
	EXPECT_TRUE(ReadClipboard("HTML Format").StartsWith(HtmlClipText("<b>bold</b> text")));
}

TEST(Clipboard, FileListsCrossBothWays) {
	PeerFolder tmp("clip-files");
	StartXBridge();
	ASSERT_EQ(tmp.Shell("touch 'a b.txt' c.txt"), 0);
	Vector<String> files;
	files.Add(tmp("a b.txt"));
	files.Add(tmp("c.txt"));
	ClearClipboard();
	String data = FilesToDropFiles(files);
	AppendClipboard(CF_HDROP, data.Begin(), data.GetLength());
	String host = String("file://") + Peers::Get().HostFolder().c_str() + "/" + tmp.Name().c_str();
	String uris = host + "/a%20b.txt\r\n" + host + "/c.txt\r\n";
	EXPECT_EQ(UriDecode(XRead(tmp, "text/uri-list", Encoded(uris))), UriDecode(uris));

	ASSERT_EQ(tmp.Shell("printf 'file://%s/c.txt\\r\\nfile://%s/a%%20b.txt\\r\\n' \"$PWD\" \"$PWD\" > uris"), 0);
	XWrite(tmp, "text/uri-list", "uris", "files");
	Vector<String> back = ParseDropFiles(ReadClipboard("files"));
	ASSERT_EQ(back.GetCount(), 2);
	EXPECT_EQ(Utf8ToLowerAscii(back[0]), Utf8ToLowerAscii(tmp("c.txt")));
	EXPECT_EQ(Utf8ToLowerAscii(back[1]), Utf8ToLowerAscii(tmp("a b.txt")));
}

// The image is promised, not copied: X clients get it rendered on request, the process reads
// it back through the typed format with its alpha, and another program taking the clipboard
// ends the promise.
TEST(Clipboard, PromisedImagesRenderOnRequest) {
	PeerFolder tmp("clip-image");
	StartXBridge();
	Image img = MakeImage(3, 2, {Px(255, 0, 0), Px(0, 255, 0), Px(0, 0, 255),
	                             RGBA{0, 0, 0, 0}, RGBA{40, 30, 20, 128}, Px(1, 2, 3)});
	ClearClipboard();
	AppendClipboardImage(img);
	EXPECT_TRUE(IsClipboardAvailable("dib"));
	EXPECT_TRUE(IsClipboardAvailable(ImageClipFormatName()));
	EXPECT_EQ(Pixels(ReadClipboardImage()), Pixels(img));

	// Wine gives the DIB to X clients as a BMP file.
	ASSERT_EQ(ShellPumping(tmp, "xclip -o -selection clipboard -t image/bmp > out.bmp"), 0);
	String pixels;
	ASSERT_EQ(tmp.Shell("convert out.bmp -alpha off rgb:- | od -An -tu1 -v | tr -s ' \\n' ' '", &pixels), 0);
	EXPECT_EQ(TrimBoth(pixels), "255 0 0 0 255 0 0 0 255 0 0 0 20 30 40 1 2 3");

	ASSERT_EQ(tmp.Shell("printf taken > in.txt"), 0);
	XWrite(tmp, "UTF8_STRING", "in.txt", "wtext");
	EXPECT_FALSE(IsClipboardAvailable(ImageClipFormatName()));
	RenderAllClipboardFormats(); // nothing promised any more
	EXPECT_EQ(ReadClipboardWideText(), WString(L"taken"));
}

TEST(Clipboard, DibsOfXClientsAreRead) {
	PeerFolder tmp("clip-dib");
	StartXBridge();
	ASSERT_EQ(tmp.Shell("convert -size 2x2 xc:'#102030' -fill '#ff8000' -draw 'point 1,1' in.bmp"), 0);
	XWrite(tmp, "image/bmp", "in.bmp", "dib");
	Image img = ReadClipboardImage();
	ASSERT_EQ(img.GetSize(), Size(2, 2));
	RGBA c = Px(0x10, 0x20, 0x30), o = Px(0xFF, 0x80, 0);
	c.a = o.a = 255;
	EXPECT_EQ(Pixels(img), (std::vector<RGBA>{c, c, c, o}));
}

// Another thread of the process holds the clipboard open while the copy tries for its two
// seconds: the copy is dropped and what was there stays.
TEST(Clipboard, BusyClipboardDropsTheCopyQuietly) {
	ClearClipboard();
	AppendClipboardText("before");
	Semaphore opened, release;
	Thread t;
	t.Run([&] {
		bool ok = OpenClipboard(NULL);
		opened.Release();
		release.Wait();
		if(ok)
			CloseClipboard();
	});
	opened.Wait();
	AppendClipboardText("after");
	EXPECT_EQ(ReadClipboardWideText(), WString(L"")) << "the clipboard cannot be read while held either";
	release.Release();
	t.Wait();
	EXPECT_EQ(ReadClipboardWideText(), WString(L"before"));
}

// Promised formats are rendered when the writer ends, and stay for the programs after it.
TEST(Clipboard, PromisesOutliveTheirWriter) {
	PeerFolder tmp("clip-exit");
	StartXBridge();
	int code = -1;
	std::string output;
	Pumping([&] { code = RunProgram(TestProgramFolder() + "\\ClipChild.exe", output); });
	ASSERT_EQ(code, 0) << output;
	EXPECT_EQ(ReadClipboardWideText(), WString(L"outlives its writer"));
	EXPECT_EQ(Pixels(ReadClipboardImage()), (std::vector<RGBA>{RGBA{0, 0, 255, 255}, RGBA{20, 20, 20, 128}}));
	EXPECT_EQ(XRead(tmp, "UTF8_STRING", "outlives its writer"), "outlives its writer");
}
