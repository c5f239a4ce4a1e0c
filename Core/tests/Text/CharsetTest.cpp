// Tests of the character-set registry: the tables against other converters, round trips,
// names, the default set, the escapes of undefined bytes and the first reverse maps.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include <atomic>
#include <stdio.h>
#include <vector>

using namespace Qel;

namespace {

struct Peer {
	int         cs;
	const char *source;
	word        cp[128]; // 0: the peer leaves the byte undefined
};

const Peer peers[] = {
#include "CharsetPeers.inc"
};

// Where a set differs from its peer on purpose (0: the set leaves the byte undefined).
struct Deviation { int cs, b, cp; };
const Deviation deviations[] = {
	// ISO 8859-7 in its 1987 edition: no euro, drachma or ypogegrammeni.
	{7, 0xA4, 0}, {7, 0xA5, 0}, {7, 0xAA, 0},
	// KOI8-R without the no-break space.
	{24, 0x9A, 0},
	// cp1046 keeps IBM's private-use rows and zah form, where glibc has presentation forms.
	{29, 0x83, 0xF8F6}, {29, 0x84, 0xF8F5}, {29, 0x85, 0xF8F4}, {29, 0x86, 0xF8F7},
	{29, 0xA1, 0xF8FA}, {29, 0xA2, 0xF8F9}, {29, 0xA3, 0xF8F8}, {29, 0xA5, 0xF8FB},
	{29, 0xD8, 0xFEC7}, {29, 0xF6, 0xF8FC},
	// cp1133: glibc puts the no-break space at 0xFF and 'k' for the kip sign.
	{33, 0xA0, 0x00A0}, {33, 0xDF, 0x20AD}, {33, 0xFF, 0},
	// cp856: IBM's macron and middle dot, where glibc has overline and bullet.
	{51, 0xEE, 0x00AF}, {51, 0xFA, 0x00B7},
	// cp922: the overline, where glibc has the macron.
	{63, 0xAF, 0x203E},
	// koi8-ru is KOI8-U with the Byelorussian short u; glibc's also changes 0x93..0x9F.
	{67, 0x93, 0x2320}, {67, 0x96, 0x221A}, {67, 0x97, 0x2248}, {67, 0x98, 0x2264},
	{67, 0x99, 0x2265}, {67, 0x9B, 0x2321}, {67, 0x9C, 0x00B0}, {67, 0x9D, 0x00B2},
	{67, 0x9F, 0x00F7},
	// MacArabic: the five-pointed star of the older edition.
	{70, 0xC0, 0x066D},
	// MacHebrew: the yod with hiriq as one character.
	{75, 0x81, 0xFB1F},
	// The Apple sets in their editions before the euro sign.
	{72, 0xBD, 0x2126}, {72, 0xD8, 0}, {72, 0xDB, 0x00A4},
	{73, 0xA2, 0x00A2}, {73, 0xB6, 0x2202},
	{74, 0x9C, 0x00AD}, {74, 0xAF, 0x0387}, {74, 0xFF, 0},
	{76, 0xBD, 0x2126}, {76, 0xDB, 0x00A4}, {76, 0xF0, 0},
	{77, 0xBD, 0x2126}, {77, 0xC6, 0x2206}, {77, 0xDB, 0x00A4}, {77, 0xF0, 0},
	{78, 0xAF, 0x015E}, {78, 0xBD, 0x2126}, {78, 0xBF, 0x015F}, {78, 0xDB, 0x00A4},
	{78, 0xDE, 0x0162}, {78, 0xDF, 0x0163}, {78, 0xF0, 0},
	{80, 0xBD, 0x2126}, {80, 0xF0, 0}, {80, 0xF5, 0},
	// MacThai in its edition with single private-use tone marks and the old zero-width
	// no-break space.
	{79, 0x83, 0xF88C}, {79, 0x84, 0xF88F}, {79, 0x85, 0xF892}, {79, 0x86, 0xF895},
	{79, 0x87, 0xF898}, {79, 0x88, 0xF88B}, {79, 0x89, 0xF88E}, {79, 0x8A, 0xF891},
	{79, 0x8B, 0xF894}, {79, 0x8C, 0xF897}, {79, 0x8F, 0xF899}, {79, 0x92, 0xF884},
	{79, 0x93, 0xF889}, {79, 0x94, 0xF885}, {79, 0x95, 0xF886}, {79, 0x96, 0xF887},
	{79, 0x97, 0xF888}, {79, 0x98, 0xF88A}, {79, 0x99, 0xF88D}, {79, 0x9A, 0xF890},
	{79, 0x9B, 0xF893}, {79, 0x9C, 0xF896}, {79, 0xDB, 0xFEFF},
};

// Sets whose right-to-left copies of ASCII the peer maps to ASCII and the set leaves undefined.
bool KeepsAsciiCopiesUndefined(int cs) { return cs == 70 || cs == 75; }

// The character that byte b of a set reads as: a code point, or the escape of the byte.
int Expected(int cp, int b) { return cp ? cp : 0xEE00 + b; }

int PeerExpectation(const Peer& p, int b)
{
	for(const Deviation& d : deviations)
		if(d.cs == p.cs && d.b == b)
			return Expected(d.cp, b);
	int cp = p.cp[b - 128];
	if(KeepsAsciiCopiesUndefined(p.cs) && cp < 0x80)
		cp = 0;
	return Expected(cp, b);
}

String AllBytes()
{
	String s;
	for(int b = 1; b < 256; b++)
		s.Cat(b);
	return s;
}


} // namespace

TEST(Charset, RegistryHoldsTheBuiltinSetsAndTakesFurtherOnes) {
	ASSERT_EQ(CharsetCount(), 89);
	struct Name { int cs; const char *name; };
	static const Name names[] = {
		{1, "iso8859-1"}, {11, "iso8859-13"}, {17, "windows-1252"}, {26, "mjk"}, {37, "cp1250"},
		{49, "cp853"}, {64, "Georgian-Academy"}, {82, "MuleLao-1"}, {88, "JIS-X0201"},
		{255, "UTF-8"}, {89, ""}, {253, ""}, {0x1FF, "UTF-8"},
	};
	for(const Name& n : names)
		EXPECT_STREQ(CharsetName(n.cs), n.name) << n.cs;
	ASSERT_EQ(GetDefaultCharset(), CHARSET_UTF8);
	EXPECT_STREQ(CharsetName(0), "UTF-8");

	static word table[128];
	for(int k = 0; k < 128; k++)
		table[k] = k < 64 ? CHARSET_UNMAPPED : 0x0400 + k;
	EXPECT_EQ(AddCharset("test-set", table), 89);
	EXPECT_EQ(CharsetCount(), 90);
	EXPECT_STREQ(CharsetName(89), "test-set");
	EXPECT_EQ(CharsetByName("TEST_SET"), 89);
	EXPECT_EQ(table[0], 0xEE80);  // rewritten in place
	EXPECT_EQ(table[63], 0xEEBF);
	EXPECT_EQ(ByteToUnicode(0x85, 89), 0xEE85);
	EXPECT_EQ(ByteToUnicode(0xC1, 89), 0x0441);
	EXPECT_EQ(UnicodeToByte(0x0441, 89, 0), 0xC1);
	EXPECT_EQ(UnicodeToByte(0xEE85, 89, 0), 0x85);
}

TEST(Charset, ByNameAcceptsTheFormsFilesWrite) {
	struct Case { const char *name; int cs; };
	static const Case cases[] = {
		{"UTF-8", 255}, {"utf8", 255}, {"Utf_8", 255}, {"ISO-8859-2", 2}, {"ISO_8859-15", 13},
		{"iso 8859.1", 1}, {"Windows-1252", 17}, {"win1252", 17}, {"WIN-1250", 15},
		{"windows-1250", 15}, {"CP1252", 39}, {"cp-1251", 38}, {"KOI8-R", 24},
		{"mac roman", 77}, {"TIS620", 87}, {"jis_x0201", 88}, {"latin1", 0}, {"NONE", 0},
		{"", 0}, {"-_ .", 0}, {"windows", 0}, {"\xE9utf8", 255},
	};
	for(const Case& c : cases)
		EXPECT_EQ(CharsetByName(c.name), c.cs) << c.name;
	for(int cs = 1; cs < 89; cs++)
		EXPECT_EQ(CharsetByName(CharsetName(cs)), cs) << CharsetName(cs);
}

TEST(Charset, TablesAgreeWithOtherConverters) {
	for(const Peer& p : peers)
		for(int b = 128; b < 256; b++)
			EXPECT_EQ(ByteToUnicode(b, p.cs), PeerExpectation(p, b))
				<< CharsetName(p.cs) << " against " << p.source << ", byte " << std::hex << b;
}

// The sets that no converter here knows, by rows of their published tables.
TEST(Charset, TablesWithoutPeerHoldTheirPublishedRows) {
	struct Row { int cs, b, cp; };
	static const Row rows[] = {
		{26, 0x80, 0x010C}, {26, 0x81, 0x00FC}, {26, 0x8F, 0x00C1}, {26, 0x9B, 0x0160},
		{26, 0x9F, 0x0165}, {26, 0xA0, 0x00E1}, {26, 0xA9, 0x0159}, {26, 0xAC, 0x00AC},
		{26, 0xAD, 0x00A7}, {26, 0xAE, 0x00BB}, {26, 0xAF, 0x00AB}, {26, 0xB0, 0},
		{26, 0xFF, 0},
		{49, 0x80, 0x00C7}, {49, 0x86, 0x0109}, {49, 0x8F, 0x0108}, {49, 0x98, 0x0130},
		{49, 0xAA, 0}, {49, 0xB0, 0x2591}, {49, 0xD0, 0}, {49, 0xD1, 0}, {49, 0xD5, 0x0131},
		{49, 0xDD, 0}, {49, 0xEC, 0x016C}, {49, 0xEE, 0}, {49, 0xF1, 0}, {49, 0xFB, 0},
		{49, 0xFF, 0x00A0},
		{82, 0x80, 0x0080}, {82, 0xA0, 0x00A0}, {82, 0xA1, 0x0E81}, {82, 0xA3, 0},
		{82, 0xCF, 0x0EAF}, {82, 0xD0, 0x0EB0}, {82, 0xD9, 0x0EB9}, {82, 0xDA, 0},
		{82, 0xF0, 0x0ED0}, {82, 0xF9, 0x0ED9}, {82, 0xFD, 0x0EDD}, {82, 0xFE, 0},
		{84, 0x80, 0x221A}, {84, 0x81, 0x0174}, {84, 0x83, 0x0083}, {84, 0x88, 0x21E6},
		{84, 0x89, 0x21E8}, {84, 0x8A, 0x21E9}, {84, 0x8B, 0x21E7}, {84, 0x9E, 0xFB01},
		{84, 0x9F, 0xFB02}, {84, 0xA0, 0x00A0}, {84, 0xFF, 0x00FF},
	};
	for(const Row& r : rows)
		EXPECT_EQ(ByteToUnicode(r.b, r.cs), Expected(r.cp, r.b))
			<< CharsetName(r.cs) << ", byte " << std::hex << r.b;
	for(int b = 0; b < 128; b++)
		for(int cs : {26, 49, 82, 84})
			EXPECT_EQ(ByteToUnicode(b, cs), b);
}

// Through UTF-16 and back; only a byte whose character another byte also stands for comes
// back as that other byte. Byte 31 comes back as the replacement 31: U+001F has no byte.
TEST(Charset, EveryByteComesBackThroughUtf16) {
	struct Alias { int cs, b, back; };
	static const Alias aliases[] = {
		{28, 0xA4, 0x29}, {28, 0xA5, 0x28}, {28, 0xA9, 0x2E}, {28, 0xAB, 0x2C}, {28, 0xAC, 0x2D},
		{34, 0xE8, 0xA0}, {34, 0xE9, 0xDB}, {34, 0xEA, 0xDC}, {34, 0xEB, 0xDD},
	};
	String all = AllBytes();
	for(int cs = 1; cs < 89; cs++) {
		WString w = ToWString(all, cs);
		ASSERT_EQ(w.GetLength(), 255);
		String back = FromWString(w, cs, 31);
		ASSERT_EQ(back.GetLength(), 255);
		for(int b = 1; b < 256; b++) {
			int expect = b;
			for(const Alias& a : aliases)
				if(a.cs == cs && a.b == b)
					expect = a.back;
			EXPECT_EQ((byte)back[b - 1], expect) << CharsetName(cs) << ", byte " << std::hex << b;
		}
		EXPECT_EQ(ConvertCharset(all, cs, cs, 0), all);
	}
}

TEST(Charset, UndefinedBytesTravelAsTheirEscapes) {
	EXPECT_EQ(ByteToUnicode(0x81, 17), 0xEE81);
	for(int cs = 1; cs < 89; cs++) {
		EXPECT_EQ(UnicodeToByte(0xEE81, cs, 0), 0x81) << cs;
		EXPECT_EQ(UnicodeToByte(0xEEFF, cs, 0), 0xFF) << cs;
	}
	String s = "a\x81\x8D" "b";
	EXPECT_EQ(FromWString(ToWString(s, 17), 17, 0), s);
	EXPECT_EQ(ConvertCharset(s, 255, 17, 0), "a\x81\x8D" "b");
	EXPECT_EQ(ConvertCharset(String("\xE9\xFF\x81"), 15, 1, 0), "\xE9\x1F\x1F");
	EXPECT_EQ(ConvertCharset(String("\xE9\x81"), 15, 17, 0), "\xE9\x81");
}

// U+EE00..U+EE7F never come from decoding; taken for escapes they would turn outside text
// into ASCII: '/', '\', '.' or NUL in a file name.
TEST(Charset, PrivateUseBelowTheEscapesIsNoAsciiByte) {
	const wchar text[] = {0xEE2F, 0xEE5C, 0xEE2E, 0xEE00, 0xEE7F, 0xEE80, 0};
	for(int cs = 1; cs < 89; cs++) {
		for(int i = 0; i < 5; i++)
			EXPECT_EQ(UnicodeToByte(text[i], cs, 0), 0) << cs << " " << std::hex << (int)text[i];
		EXPECT_EQ(FromWString(text, 6, cs, '?'), "?????\x80") << cs;
		EXPECT_EQ(FromWString(text, 6, cs, 31), "\x1F\x1F\x1F\x1F\x1F\x80") << cs;
	}
}

TEST(Charset, ControlCharacter1FHasNoByte) {
	for(int cs = 1; cs < 89; cs++) {
		EXPECT_EQ(UnicodeToByte(0x1F, cs, 0), 0) << cs;
		EXPECT_EQ(UnicodeToByte(0x1F, cs, '?'), '?') << cs;
	}
}

TEST(Charset, ReverseMapFindsTheRightByte) {
	struct Case { int cs, c, b; };
	static const Case cases[] = {
		{34, 0x0E48, 0xA0}, {34, 0x0E4B, 0xDD}, {28, 0x0029, 0x29}, {28, 0x055A, 0xFE},
		{1, 0x00E9, 0xE9}, {16, 0x0416, 0xC6}, {17, 0x20AC, 0x80}, {17, 0x00E9, 0xE9},
		{88, 0xFF61, 0xA1}, {88, 0x0041, 0x41}, {79, 0xFEFF, 0xDB}, {24, 0x00A0, 0},
		{1, 0x20AC, 0}, {1, 0xD800, 0}, {1, 0x10000 + 0xE9, 0}, {1, -1, 0},
	};
	for(const Case& c : cases)
		EXPECT_EQ(UnicodeToByte(c.c, c.cs, 0), c.b) << CharsetName(c.cs) << " " << std::hex << c.c;
}

TEST(Charset, DefaultSetStandsForZero) {
	EXPECT_EQ(ResolveCharset(0), 255);
	EXPECT_EQ(ResolveCharset(17), 17);
	EXPECT_EQ(ResolveCharset(0x100), 255);
	SetDefaultCharset(17);
	EXPECT_EQ(ResolveCharset(0), 17);
	EXPECT_STREQ(CharsetName(0), "windows-1252");
	EXPECT_EQ(ByteToUnicode(0x80, 0), 0x20AC);
	EXPECT_EQ(FromWString(L"\x20AC\x00E9"), "\x80\xE9");
	SetDefaultCharset(CHARSET_UTF8);
	EXPECT_EQ(FromWString(L"\x00E9"), "\xC3\xA9");
	EXPECT_EQ(FromWString((const wchar *)nullptr), "");
}

TEST(Charset, FirstConversionsFromSeveralThreads) {
	static word tables[3][128];
	for(int round = 0; round < 3; round++) {
		int source = 57 + round;
		for(int b = 128; b < 256; b++)
			tables[round][b - 128] = (word)ByteToUnicode(b, source);
		int cs = AddCharset("copy", tables[round]);
		Thread threads[8];
		std::vector<int> bad(8);
		for(int t = 0; t < 8; t++)
			ASSERT_TRUE(threads[t].Run([cs, t, &bad] {
				for(int b = 128; b < 256; b++)
					if(UnicodeToByte(ByteToUnicode(b, cs), cs, 0) != b)
						bad[t]++;
			}));
		for(Thread& t : threads)
			t.Wait();
		for(int n : bad)
			EXPECT_EQ(n, 0) << CharsetName(source);
	}
}

// Sets registered from several threads while others convert and look names up: each
// registration gets a number of its own, and readers never see a half-made entry.
namespace {

int RegisterWhileOthersRead() {
	enum { WRITERS = 4, EACH = 40, READERS = 3 };
	static word tables[WRITERS][EACH][128];
	static int numbers[WRITERS][EACH];
	static char names[WRITERS][EACH][16];
	std::atomic<bool> go{false}, stop{false};
	std::atomic<int> bad{0};
	Thread readers[READERS], writers[WRITERS];
	for(int r = 0; r < READERS; r++)
		readers[r].Run([&] {
			while(!go) {}
			while(!stop) {
				if(ConvertCharset(String("\xE9" "a"), 2, 1, CHARSET_UNMAPPED) != "\xE9" "a" || CharsetByName("koi8-r") != 24)
					bad++;
				for(int cs = 1; cs < CharsetCount(); cs++)
					if(!CharsetName(cs)[0] || ByteToUnicode('A', cs) != 'A')
						bad++;
			}
		});
	for(int w = 0; w < WRITERS; w++)
		writers[w].Run([&, w] {
			while(!go) {}
			for(int i = 0; i < EACH; i++) {
				for(int k = 0; k < 128; k++)
					tables[w][i][k] = (word)(0x0400 + w * EACH + i + k);
				snprintf(names[w][i], 16, "added-%d-%d", w, i);
				numbers[w][i] = AddCharset(names[w][i], tables[w][i]);
			}
		});
	go = true;
	for(Thread& t : writers)
		t.Wait();
	stop = true;
	for(Thread& t : readers)
		t.Wait();
	std::vector<bool> seen(256);
	for(int w = 0; w < WRITERS; w++)
		for(int i = 0; i < EACH; i++) {
			int cs = numbers[w][i];
			if(cs < 89 || cs > 252 || seen[cs] || strcmp(CharsetName(cs), names[w][i]) ||
			   ByteToUnicode(0x80, cs) != 0x0400 + w * EACH + i)
				bad++;
			else
				seen[cs] = true;
		}
	return bad == 0 && CharsetCount() == 89 + WRITERS * EACH ? 0 : 1;
}

} // namespace

// In a process of its own, where the registry holds only the built-in sets.
TEST(Charset, RegistrationWhileOtherThreadsRead) {
	EXPECT_EXIT(exit(RegisterWhileOthersRead()), testing::ExitedWithCode(0), "");
}
