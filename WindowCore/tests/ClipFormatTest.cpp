// The byte forms of the clipboard formats: DIBs written and read (also as ImageMagick writes
// them, and as other programs might damage them), DROPFILES records, the HTML envelope, format
// names and the text renders.
#include "GdiFixtures.h"
#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

dword Get32(const String& s, int at) {
	const byte *p = (const byte *)s.Begin() + at;
	// Little-endian. The top byte is widened before its shift, since 128 or more shifted by 24
	// would not fit a signed int.
	return p[0] | p[1] << 8 | p[2] << 16 | (dword)p[3] << 24;
}

void Put32(String& s, int at, dword v) {
	// The string is rebuilt around the four new bytes; its length stays the same as long as they
	// lie within it.
	String t = s.Mid(0, at);
	for(int i = 0; i < 4; i++)
		t.Cat((char)(v >> (8 * i)));
	s = t + s.Mid(at + 4);
}

// Takes int so that values such as 0x80 and 255 can be listed without a narrowing error.
String Bytes(std::initializer_list<int> list) {
	String s;
	for(int c : list)
		s.Cat((char)c);
	return s;
}

String Zeros(int n) {
	String s;
	for(int i = 0; i < n; i++)
		s.Cat(0);
	return s;
}

String Wide(const wchar_t *s) {
	// The terminating null is included, at two bytes a character: "ab" gives 6 bytes. Tests that
	// expect none cut it off.
	return String((const char *)s, (int)(wcslen(s) + 1) * 2);
}

// A DIB with a 40-byte header: the fields given, the rest zero, then the payload.
String Dib(int width, int height, int bits, int compression, int used, const String& payload) {
	String s = Zeros(40);
	Put32(s, 0, 40);
	Put32(s, 4, width);
	Put32(s, 8, height);
	// Two 16-bit fields in one: the plane count 1 in the low half, the bit count in the high half.
	Put32(s, 12, 1 | bits << 16);
	Put32(s, 16, compression);
	Put32(s, 32, used);
	return s + payload;
}

} // namespace

TEST(ClipFormats, ImageToDibIsATopDown32BitBitmap) {
	Image img = MakeImage(2, 1, {Px(1, 2, 3), RGBA{10, 20, 30, 40}});
	String dib = ImageToDib(img);
	// 40 bytes of header and two pixels of 4 bytes.
	ASSERT_EQ(dib.GetLength(), 48);
	EXPECT_EQ(Get32(dib, 0), 40u);
	EXPECT_EQ((int)Get32(dib, 4), 2);
	// A negative height marks the rows as stored from the top down.
	EXPECT_EQ((int)Get32(dib, 8), -1);
	EXPECT_EQ(Get32(dib, 12), 1u | 32u << 16);
	// The rest of the header, from the compression on, is zero: plain pixels and no colour table.
	for(int at = 16; at < 40; at += 4)
		EXPECT_EQ(Get32(dib, at), 0u) << at;
	EXPECT_EQ(dib.Mid(40), PixelBytes(img));

	// An empty image still gives a complete header, with no pixels after it.
	String empty = ImageToDib(Image());
	ASSERT_EQ(empty.GetLength(), 40);
	EXPECT_EQ(Get32(empty, 4), 0u);
	EXPECT_EQ(Get32(empty, 8), 0u);
}

TEST(ClipFormats, DibReadsBackAsTheOpaqueImage) {
	std::vector<RGBA> px = RandomPixels(5 * 3, 7, false);
	// A DIB is read back as opaque, so the expected pixels must be opaque too.
	for(RGBA& p : px)
		p.a = 255;
	Image img = MakeImage(5, 3, px);
	Image back = DibToImage(ImageToDib(img));
	ASSERT_EQ(back.GetSize(), Size(5, 3));
	EXPECT_EQ(Pixels(back), px);
	// The typed format comes first and keeps the alpha; without it the DIB is read.
	Image alpha = MakeImage(2, 1, {RGBA{0, 0, 0, 0}, RGBA{10, 20, 30, 40}});
	EXPECT_EQ(Pixels(ClipDataToImage(RenderImageClip(alpha, ImageClipFormatName()), ImageToDib(img))), Pixels(alpha));
	// Typed data that cannot be read falls back to the DIB rather than giving an empty image.
	EXPECT_EQ(Pixels(ClipDataToImage("damaged", ImageToDib(img))), px);
	EXPECT_TRUE(ClipDataToImage("", "").IsEmpty());
}

// BMP files of ImageMagick, without their 14-byte file header, are what a DIB from another
// program looks like: bottom-up rows, padding, colour tables, and version 5 headers that hold
// their colour masks themselves.
TEST(ClipFormats, DibsOfImageMagickAreRead) {
	PeerFolder tmp("clip-bmp");
	// Red, with one blue pixel in the top row and one green in the bottom row: a picture read
	// upside down or mirrored would not match. Three 24-bit pixels take 9 bytes, so the rows are
	// also padded to 12.
	ASSERT_EQ(tmp.Shell("convert -size 3x2 xc:red -fill '#0000ff' -draw 'point 1,0' -fill '#00ff00' -draw 'point 2,1' "
	                    "-define bmp:format=bmp3 -type truecolor t24.bmp && "
	                    "convert t24.bmp -define bmp:format=bmp3 -type palette t8.bmp && "
	                    "convert t24.bmp -alpha on -define bmp:format=bmp4 t32.bmp && "
	                    "convert t24.bmp -define bmp:format=bmp3 -depth 16 -type truecolor t16.bmp"), 0);
	for(const char *name : {"t24.bmp", "t8.bmp", "t32.bmp"}) {
		String file = LoadFile(tmp(name));
		ASSERT_GT(file.GetLength(), 14) << name;
		// Cutting off the file header leaves what the clipboard would hold.
		Image img = DibToImage(file.Mid(14));
		ASSERT_EQ(img.GetSize(), Size(3, 2)) << name;
		// The top row comes first, although the files store the bottom one first.
		std::vector<RGBA> want = {Px(255, 0, 0), Px(0, 0, 255), Px(255, 0, 0),
		                          Px(255, 0, 0), Px(255, 0, 0), Px(0, 255, 0)};
		for(RGBA& p : want)
			p.a = 255;
		EXPECT_EQ(Pixels(img), want) << name;
	}
}

TEST(ClipFormats, DibSizesAreCheckedAgainstTheData) {
	// Exactly the data of one 32-bit pixel. Most cases below keep these 4 bytes and claim
	// something in the header that they cannot satisfy, such as 1000 pixels of 3 bytes in a row.
	String pixel = Bytes({1, 2, 3, 0});
	EXPECT_EQ(DibToImage(Dib(1, 1, 32, BI_RGB, 0, pixel)).GetSize(), Size(1, 1)); // 44 bytes
	struct Case {
		const char *what;
		String      dib;
	} cases[] = {
		{"43 bytes", Dib(1, 1, 32, BI_RGB, 0, pixel).Mid(0, 43)},
		{"more rows than data", Dib(1, 1000, 32, BI_RGB, 0, pixel)},
		{"wider than the data", Dib(1000, 1, 24, BI_RGB, 0, pixel)},
		{"top-down, more rows than data", Dib(1, -2, 32, BI_RGB, 0, pixel)},
		{"colour table past the end", Dib(1, 1, 8, BI_RGB, 200, pixel)},
		{"colour count beyond the bit count", Dib(1, 1, 1, BI_RGB, 0x7FFFFFFF, pixel)},
		{"huge colour count", Dib(1, 1, 32, BI_RGB, -1, pixel)},
		{"masks past the end", Dib(1, 1, 32, BI_BITFIELDS, 0, pixel)},
		{"bit count 7", Dib(1, 1, 7, BI_RGB, 0, pixel)},
		{"run-length coded", Dib(1, 1, 8, BI_RLE8, 0, pixel + Zeros(1024))},
		{"no width", Dib(0, 1, 32, BI_RGB, 0, pixel)},
		{"negative width", Dib(-1, 1, 32, BI_RGB, 0, pixel)},
		{"no height", Dib(1, 0, 32, BI_RGB, 0, pixel)},
		{"smallest height", Dib(1, INT_MIN, 32, BI_RGB, 0, pixel)},
		{"huge", Dib(30000, 30000, 32, BI_RGB, 0, pixel)},
	};
	for(const Case& c : cases)
		EXPECT_TRUE(DibToImage(c.dib).IsEmpty()) << c.what;
	String big = Dib(1, 1, 32, BI_RGB, 0, pixel);
	// As a signed int this size is -16, so a reader that only compared it as signed with the
	// length would step back before the data.
	Put32(big, 0, 0xFFFFFFF0); // header size
	EXPECT_TRUE(DibToImage(big).IsEmpty());
	// Less than the 40 bytes of the smallest header accepted here.
	Put32(big, 0, 20);
	EXPECT_TRUE(DibToImage(big).IsEmpty());
	// Two colours, a 1-bit row padded to 4 bytes: white then black.
	String mono = Dib(2, 1, 1, BI_RGB, 2, Bytes({0, 0, 0, 0, 255, 255, 255, 0, 0x80, 0, 0, 0}));
	// The byte 0x80 holds the first pixel in its top bit: 1 picks white, and the 0 after it black.
	// The table's fourth bytes are 0, yet the pixels come out opaque.
	EXPECT_EQ(Pixels(DibToImage(mono)), (std::vector<RGBA>{RGBA{255, 255, 255, 255}, RGBA{0, 0, 0, 255}}));
}

TEST(ClipFormats, DropFilesRecordsRoundTrip) {
	Vector<String> files;
	files.Add("C:\\a.txt");
	files.Add("Z:\\tmp\\grüße.txt");
	String data = FilesToDropFiles(files);
	// The names start right after the 20-byte header, and the field at 16 says that they are wide.
	EXPECT_EQ(Get32(data, 0), 20u);
	EXPECT_EQ(Get32(data, 12), 1u);
	EXPECT_EQ(Get32(data, 16), 1u);
	// Every name ends with its own null, and one more wide null closes the list.
	EXPECT_EQ(data.Mid(20), Wide(L"C:\\a.txt") + Wide(L"Z:\\tmp\\grüße.txt") + Zeros(2));
	Vector<String> back = ParseDropFiles(data);
	ASSERT_EQ(back.GetCount(), 2);
	EXPECT_EQ(back[0], "C:\\a.txt");
	EXPECT_EQ(back[1], "Z:\\tmp\\grüße.txt");
	// A record without names must give an empty list, not one empty name.
	EXPECT_TRUE(ParseDropFiles(FilesToDropFiles(Vector<String>())).IsEmpty());
}

TEST(ClipFormats, DropFilesFromOutsideStayInsideTheData) {
	// Only the offset of the names and the wide flag matter to these cases, so the other header
	// fields stay zero.
	auto header = [](dword offset, bool wide) {
		String s = Zeros(20);
		Put32(s, 0, offset);
		Put32(s, 16, wide);
		return s;
	};
	// Lengths are given explicitly because the data holds null bytes at which a plain C string
	// would end. A name counts only if its null lies within the data: "ab" is kept, the cut-off
	// "c" after it is dropped. In the case with the offset at the end, 20 + 6 = 26 is the full
	// length.
	struct Case {
		const char *what;
		String      data;
		std::vector<std::string> files;
	} cases[] = {
		{"8-bit names", header(20, false) + String("a.txt\0b.txt\0\0", 13), {"a.txt", "b.txt"}},
		{"names after a gap", header(24, false) + String("????x\0\0", 7), {"x"}},
		{"shorter than 22 bytes", header(20, true) + String("a", 1), {}},
		{"offset past the end", header(0x7FFFFFF0, true) + Wide(L"a") + Wide(L""), {}},
		{"offset at the end", header(26, true) + Wide(L"ab"), {}},
		{"no terminator", header(20, true) + Wide(L"ab") + String("c\0d", 3), {"ab"}},
		{"8-bit, no terminator", header(20, false) + String("ab\0cd", 5), {"ab"}},
		{"odd byte at the end", header(20, true) + Wide(L"ab") + String("x", 1), {"ab"}},
	};
	for(const Case& c : cases) {
		Vector<String> got = ParseDropFiles(c.data);
		std::vector<std::string> names;
		for(const String& s : got)
			names.push_back(s.Begin());
		EXPECT_EQ(names, c.files) << c.what;
	}
}

TEST(ClipFormats, HtmlEnvelopeOffsets) {
	// The last literal is split because the hex escape would otherwise take the letter e as
	// another digit. Its two non-ASCII characters take two bytes each, so offsets counted in
	// characters would miss.
	for(const char *fragment : {"", "<b>bold</b>", "gr\xC3\xBC\xC3\x9F" "e"}) {
		String text = HtmlClipText(fragment);
		Vector<String> lines = SplitByChar(text, '\n');
		ASSERT_GE(lines.GetCount(), 9);
		EXPECT_EQ(lines[0], "Version:0.9");
		const char *names[] = {"StartHTML:", "EndHTML:", "StartFragment:", "EndFragment:", "StartSelection:", "EndSelection:"};
		int at[6];
		for(int i = 0; i < 6; i++) {
			ASSERT_TRUE(lines[i + 1].StartsWith(names[i])) << lines[i + 1].Begin();
			String digits = lines[i + 1].Mid((int)strlen(names[i]));
			// A fixed width keeps the header's length, and with it every offset, independent of
			// the numbers written.
			EXPECT_EQ(digits.GetLength(), 8);
			at[i] = atoi(digits);
		}
		// StartHTML points just behind the opening tag, whose 6 characters are read back here;
		// EndHTML points at the closing tag.
		EXPECT_EQ(text.Mid(at[0] - 6, 6), "<HTML>");
		EXPECT_EQ(text.Mid(at[2] - 21, 21), "<!--StartFragment -->");
		EXPECT_EQ(text.Mid(at[2], at[3] - at[2]), fragment);
		EXPECT_TRUE(text.Mid(at[3]).StartsWith("<!--EndFragment -->\n</HTML>\n"));
		EXPECT_EQ(text.Mid(at[1]), "</HTML>\n");
		// The selection is the whole fragment.
		EXPECT_EQ(at[4], at[2]);
		EXPECT_EQ(at[5], at[3]);
	}
}

TEST(ClipFormats, FormatNames) {
	struct Case {
		int         format;
		const char *name;
	} cases[] = {{1, "text"}, {8, "dib"}, {13, "wtext"}, {15, "files"}, {2, ""}, {7, ""}};
	for(const Case& c : cases)
		EXPECT_EQ(GetClipboardFormatName(c.format), c.name) << c.format;
	// Windows gives registered formats codes from 0xC000 up, apart from the predefined ones above.
	int own = GetClipboardFormatCode("Qel test format");
	EXPECT_GE(own, 0xC000);
	EXPECT_EQ(GetClipboardFormatName(own), "Qel test format");
	EXPECT_EQ(ImageClipFormatName(), "Qel type: N3Qel5ImageE");
	EXPECT_EQ(String(ImageClipFormats()), "dib;Qel type: N3Qel5ImageE");
}

TEST(ClipFormats, TextRenders) {
	WString w = L"gr\u00FC\u00DFe";
	String utf8 = "gr\xC3\xBC\xC3\x9F" "e";
	EXPECT_EQ(RenderClipFormatData("text", w), utf8);
	// Five characters of two bytes: the rendered text carries no terminating null, so the one
	// added by Wide is cut off.
	EXPECT_EQ(RenderClipFormatData("wtext", w), Wide(L"gr\u00FC\u00DFe").Mid(0, 10));
	// A format that text cannot be rendered in gives an empty string rather than an error.
	EXPECT_EQ(RenderClipFormatData("html", w), "");
	EXPECT_EQ(RenderStringFormat("text", utf8), utf8);
	EXPECT_EQ(RenderStringFormat("wtext", utf8), Wide(L"gr\u00FC\u00DFe").Mid(0, 10));
	EXPECT_EQ(RenderStringFormat("dib", utf8), "");
	// The value's own type does not matter: wide text renders as UTF-8, and UTF-8 text as wide.
	EXPECT_EQ(RenderClipText(Value(w)), utf8);
	EXPECT_EQ(RenderClipWText(Value(utf8)), Wide(L"gr\u00FC\u00DFe").Mid(0, 10));
	// Clipboard text may carry leftovers after its null, so reading stops at the first one.
	EXPECT_EQ(ClipWTextToWString(Wide(L"ab") + Wide(L"cd")), WString(L"ab"));
	EXPECT_EQ(ClipTextToString(String("ab\0cd", 5)), "ab");
}
