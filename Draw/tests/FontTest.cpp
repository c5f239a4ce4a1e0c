// The font value: symbolic parts, text and flag forms, the binary form byte for byte, the
// Value kind, and the standard font with its change hook.
#include "FontFixtures.h"

#include "Fixtures.h"

using namespace Qel;
using namespace QelTest;

namespace {

// Serialize handles both directions. A fresh StringStream stores, so this yields the binary form,
// and Loaded switches the stream to reading.
String Stored(Font f) {
	StringStream out;
	f.Serialize(out);
	return out.GetResult();
}

Font Loaded(const String& data, bool *error = nullptr) {
	StringStream in(data);
	in.SetLoading();
	// The start value is neither Null nor an expected result of these tests, so a load that leaves
	// the fields untouched shows up.
	Font f = Font(0, 0);
	f.Serialize(in);
	if(error)
		*error = in.IsError();
	return f;
}

// The list holds ints because a computed length or a value such as 0xFE would be a narrowing error
// in a braced list of char.
String Bytes(std::initializer_list<int> b) {
	String s;
	for(int c : b)
		s.Cat(c);
	return s;
}

// Restores the standard font and the hook when a test has changed them.
struct StdFontScope {
	// Taken at construction, so the scope has to be declared before a test's first SetStdFont.
	Font saved = GetStdFont();
	~StdFontScope() {
		// The hook goes first, otherwise putting the saved font back would call the test's own
		// hook. As a destructor this also runs when an ASSERT leaves the test early.
		SetStdFontChangeHook(nullptr);
		SetStdFont(saved);
	}
};

} // namespace

TEST(FontValue, FieldsAndSymbolicParts) {
	Font f;
	EXPECT_EQ(f, StdFont());
	EXPECT_EQ(f.GetFace(), 0);
	// The raw height keeps the symbolic value, while GetHeight answers with the standard font's
	// height in its place.
	EXPECT_EQ(f.GetRawHeight(), -32000);
	EXPECT_EQ(f.GetHeight(), GetStdFont().GetHeight());
	EXPECT_TRUE(IsNull(Font::Null()));
	EXPECT_EQ(Font::Null().GetFace(), -1);
	EXPECT_FALSE(IsNull(Font(0, 0)));
	f = Font(3, 14).Bold().Italic().Underline().Strikeout().NonAntiAliased().TrueTypeOnly().Width(6);
	EXPECT_EQ(f.GetFlags(), 0xFC00);
	// The setters change f in place. Italic is 0x4000 and no-antialiasing 0x0800, so 0xFC00 loses
	// 0x4800 and becomes 0xB400.
	f.Italic(false).NonAntiAliased(false);
	EXPECT_EQ(f.GetFlags(), 0xB400);
	EXPECT_EQ(f.GetWidth(), 6);
	EXPECT_EQ(f.GetFaceName(), "Courier New");
	EXPECT_TRUE(f.GetFaceInfo() & FONT_FIXED);
	EXPECT_EQ(Font::Null().GetFaceName(), "");
	EXPECT_EQ(Font::Null().GetFaceInfo(), 0);
	EXPECT_EQ(Font().SetFaceName("Courier New").GetFace(), 3);
	// An unknown name falls back to face 0, the standard face, and not to the Null font's -1.
	EXPECT_EQ(Font().SetFaceName("no such face at all").GetFace(), 0);
}

TEST(FontValue, Resolve) {
	StdFontScope scope;
	// Bold and width 3 are there to show which fields Resolve copies: a symbolic face or height
	// takes only that field, Null takes the lot.
	SetStdFont(Font(Font::SERIF, 15).Bold().Width(3));
	Font f = StdFont();
	EXPECT_EQ(f.Resolve(), 15);
	EXPECT_EQ(f, Font(Font::SERIF, 15)); // face and height only
	f = Font::Null();
	f.Resolve();
	EXPECT_EQ(f, GetStdFont()); // the whole standard font
	// Only the symbolic height is replaced: face 5 and italic stay, and the standard font's bold
	// does not leak in.
	f = Font(5, Font::STDHEIGHT).Italic();
	f.Resolve();
	EXPECT_EQ(f, Font(5, 15).Italic());
	f = Font(0, 9);
	f.Resolve();
	EXPECT_EQ(f, Font(Font::SERIF, 9));
	EXPECT_EQ(Font(6, Font::STDHEIGHT).GetHeight(), 15);
}

TEST(FontValue, TextForms) {
	// ToString prints style words in a fixed order whatever the order of the setters, and leaves
	// out width, noaa and ttonly. A face number past the list prints an empty name.
	struct {
		Font        font;
		const char *text;
	} cases[] = {
		{Font::Null(), "<null>"},
		{Font(2, 12).Bold().Italic(), "<Arial:12 Bold Italic>"},
		{Font(3, 10).Strikeout().Underline().NonAntiAliased().TrueTypeOnly().Width(5), "<Courier New:10 Underline Strikeout>"},
		{Font(1, 0), "<Times New Roman:0>"},
		{Font(Font::GetFaceCount() + 2, 8), "<:8>"},
	};
	for(const auto& c : cases)
		EXPECT_EQ(c.font.ToString(), c.text);
	EXPECT_EQ(Font(0, 11).ToString(), "<STDFONT:11>");
	EXPECT_EQ(StdFont().ToString(), Sprintf("<STDFONT:%d>", GetStdFont().GetHeight()));

	EXPECT_EQ(Font(2, 9).FlagsToText(), "");
	EXPECT_EQ(Font(2, 9).Flags(0xFFFF).FlagsToText(), "bold italic underline strikeout noaa ttonly");
	EXPECT_EQ(Font(2, 9).Bold().TrueTypeOnly().FlagsToText(), "bold ttonly");

	// ParseFlags counts whole, case-sensitive words: "Bold", "bolder" and "strikeout_" set
	// nothing. Numbers, commas, unknown words and quoted strings are stepped over, and an
	// unterminated string keeps the flags read before it.
	struct {
		const char *text;
		int         flags;
	} parse[] = {
		{"", 0},
		{"bold", Font::BOLD},
		{"italic 12 foo, bold \"underline\" noaa", Font::ITALIC | Font::BOLD | Font::NOAA},
		{"Bold bolder strikeout_ ttonly", Font::TTONLY},
		{"strikeout 'x' underline", Font::STRIKEOUT | Font::UNDERLINE},
		{"italic \"unterminated", Font::ITALIC},
	};
	for(const auto& p : parse) {
		// Starting from 0xFFFF proves that parsing replaces the flags field instead of adding bits
		// to it.
		Font f = Font(2, 9).Flags(0xFFFF);
		f.ParseFlags(p.text);
		EXPECT_EQ(f.GetFlags(), p.flags) << p.text;
	}

	struct {
		int         face;
		const char *text;
	} faces[] = {{-1, ""}, {0, "STDFONT"}, {1, "serif"}, {2, "sansserif"}, {3, "monospace"}, {6, "Tahoma"}};
	for(const auto& f : faces)
		EXPECT_EQ(Font(f.face, 10).GetFaceText(), f.text);
}

TEST(FontValue, BinaryForm) {
	// Layout: a leading 2, the face number plus one, then flags, height and width as 16-bit
	// little-endian values. Face 2 gives 3 and bold 0x8000 gives 00 80.
	EXPECT_EQ(Stored(Font(2, 13).Bold()), Bytes({2, 3, 0x00, 0x80, 13, 0, 0, 0}));
	EXPECT_EQ(Stored(Font(0, -32000).Width(-2)), Bytes({2, 1, 0, 0, 0x00, 0x83, 0xFE, 0xFF}));
	String tahoma = Font::GetFaceNameByIndex(6);
	String stored = Stored(Font(6, 9).Italic());
	// Face 6 is stored by name: a 0 in the face byte, a length byte and the text. This keeps the
	// data readable where the list numbers faces differently.
	EXPECT_EQ(stored, Bytes({2, 0, tahoma.GetLength()}) + tahoma + Bytes({0x00, 0x40, 9, 0, 0, 0}));
	EXPECT_EQ(Stored(Font::Null()), Bytes({2, 0, 0, 0, 0, 0, 0, 0, 0}));

	for(Font f : {Font(0, 12), Font(1, 7).Underline(), Font(3, 40).Width(9), Font(6, 9).Italic(), Font::Null(),
	              Font(Font::FindFaceName("DejaVu Sans"), 11)}) {
		bool error;
		EXPECT_EQ(Loaded(Stored(f), &error), f) << f;
		EXPECT_FALSE(error);
	}
	// Codes 4 to 6 read as faces 1 to 3; version 0 carries the face name.
	EXPECT_EQ(Loaded(Bytes({2, 5, 0, 0, 10, 0, 0, 0})), Font(1, 10));
	// The stored byte is the code plus one, so 5 is code 4 and gives face 1, and 7 is code 6 and
	// gives face 3.
	EXPECT_EQ(Loaded(Bytes({2, 7, 0, 0, 10, 0, 0, 0})), Font(3, 10));
	EXPECT_EQ(Loaded(Bytes({1, 11}) + "Courier New" + Bytes({0x00, 0x80, 20, 0, 0, 0})), Font(3, 20).Bold());
	// With a leading 1 the name's length follows at once. An empty name gives the Null face but
	// still keeps the stored height.
	EXPECT_EQ(Loaded(Bytes({1, 0, 0, 0, 20, 0, 0, 0})), Font::Null().Height(20));
	EXPECT_EQ(Loaded(Bytes({2, 0, 6}) + "NoSuch" + Bytes({0, 0, 8, 0, 0, 0})), Font(0, 8));
	bool error = false;
	// 8 is the first face byte beyond the accepted 0 to 7.
	Loaded(Bytes({2, 8, 0, 0, 10, 0, 0, 0}), &error);
	EXPECT_TRUE(error) << "a face code out of the stored range";
	Loaded(Bytes({2, 3, 0, 0, 10}), &error);
	EXPECT_TRUE(error) << "cut short";
}

TEST(FontValue, BindingTexts) {
	String face, flags;
	Font(3, 10).Bold().Strikeout().GetBindingTexts(face, flags);
	EXPECT_EQ(face, "monospace");
	EXPECT_EQ(flags, "bold strikeout");
	Font::Null().GetBindingTexts(face, flags);
	EXPECT_EQ(face, "");
	Font f = Font(2, 11).Width(4);
	// Face and flags are replaced as a pair, while height 11 and width 4 stay.
	f.SetFromBindingTexts("Courier New", "italic noaa");
	EXPECT_EQ(f, Font(3, 11).Width(4).Italic().NonAntiAliased());
	f.SetFromBindingTexts("", "bold");
	EXPECT_EQ(f, Font::Null()) << "no face: the Null font with all fields 0";
	EXPECT_EQ(f.GetRawHeight(), 0);
}

TEST(FontValue, JsonAndXml) {
	auto json = [](Font f) {
		JsonMapper m;
		f.Jsonize(m);
		return AsJson(m.GetResult());
	};
	auto fromJson = [](const char *text) {
		Value v = ParseJson(text);
		JsonMapper m(v);
		// The bold start value shows whether a key missing from the text clears its field or
		// leaves the old value behind.
		Font f = Font(2, 10).Bold();
		f.Jsonize(m);
		return f;
	};
	EXPECT_EQ(json(Font(2, 13).Bold().Italic()), "{\"face\":\"sansserif\",\"height\":13,\"width\":0,\"flags\":\"bold italic\"}");
	EXPECT_EQ(json(Font(6, -9).Width(4)), "{\"face\":\"Tahoma\",\"height\":-9,\"width\":4,\"flags\":\"\"}");
	EXPECT_EQ(json(Font::Null()), "{\"face\":\"\",\"height\":0,\"width\":0,\"flags\":\"\"}");
	EXPECT_EQ(fromJson("{\"face\":\"monospace\",\"height\":20,\"width\":3,\"flags\":\"underline\"}"),
	          Font(3, 20).Width(3).Underline());
	EXPECT_EQ(fromJson("{\"face\":\"Courier New\",\"height\":7}"), Font(3, 7)) << "absent flags: none";
	EXPECT_EQ(fromJson("{\"height\":20,\"flags\":\"bold\"}"), Font::Null()) << "no face: the Null font";
	// 40000 does not fit the signed 16 bits a height has in the binary form, whose top is 32767,
	// so loading throws instead of wrapping.
	EXPECT_THROW(fromJson("{\"face\":\"serif\",\"height\":40000}"), JsonizeError);

	for(Font f : {Font(1, 12).Strikeout(), Font(Font::FindFaceName("DejaVu Sans"), 30).Width(-2).NonAntiAliased(), Font::Null()}) {
		String xml = StoreAsXml([&](XmlMapper& m) { f.Xmlize(m); }, "font");
		Font back = Font(3, 3);
		EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { back.Xmlize(m); }, xml)) << xml.Begin();
		EXPECT_EQ(back, f) << xml.Begin();
	}
	String xml = StoreAsXml([](XmlMapper& m) { Font(2, 11).Bold().Xmlize(m); }, "font");
	EXPECT_NE(xml.Find("face=\"sansserif\" height=\"11\" width=\"0\" flags=\"bold\""), -1) << xml.Begin();
	Font back = Font(3, 3);
	EXPECT_TRUE(LoadFromXml([&](XmlMapper& m) { back.Xmlize(m); }, "<font height=\"9\"/>"));
	EXPECT_EQ(back, Font::Null());
}

TEST(FontValue, AsValue) {
	Font f = Font(2, 13).Italic().Width(2);
	Value v = f;
	EXPECT_EQ(v.GetType(), 40);
	EXPECT_EQ(FindValueTypeName(40), "Font");
	EXPECT_EQ(FindValueTypeNo("Font"), 40);
	EXPECT_EQ(Font(v), f);
	EXPECT_EQ(v.ToString(), "<Arial:13 Italic>");
	EXPECT_TRUE(v == Value(Font(2, 13).Italic().Width(2)));
	EXPECT_FALSE(v == Value(Font(2, 13).Italic()));
	EXPECT_FALSE(v == Value(13));
	EXPECT_TRUE(Value(Font::Null()).IsNull());
	EXPECT_TRUE(IsNull(Font(Value())));
	EXPECT_EQ(TypeErrorText([] { (void)Font(Value(5)); }), "Invalid value conversion: int -> Font");
	// The hash: the fields folded with the multiplier M in 32-bit arithmetic.
	const dword M = 0xACF34CE7;
	// Order matters: width, flags and height are each folded in and multiplied, then the face is
	// xored last without a multiplication. Negative fields enter sign-extended to 32 bits, so
	// height -3 counts as 0xFFFFFFFD.
	dword h = (dword)2 * M;
	h = (h ^ 0x4000) * M;
	h = (h ^ 13) * M;
	EXPECT_EQ(f.GetHashValue(), h ^ 2);
	EXPECT_EQ(Font(1, -3).Width(-1).GetHashValue(), ((((dword)-1 * M) ^ 0) * M ^ (dword)-3) * M ^ 1);
	EXPECT_EQ(v.GetHashValue(), f.GetHashValue());

	StringStream out;
	v.Serialize(out);
	StringStream in(out.GetResult());
	in.SetLoading();
	// An empty Value can turn into a Font only because the stream carries the type along with the
	// fields.
	Value back;
	back.Serialize(in);
	EXPECT_FALSE(in.IsError());
	EXPECT_EQ(Font(back), f);
}

TEST(StdFont, ChangeCallsTheHookTwice) {
	StdFontScope scope;
	// Static, because the hook below is a lambda without captures. Both are reset so that a
	// repeated run starts from nothing.
	static std::vector<std::string> log;
	static int calls;
	log.clear();
	calls = 0;
	SetStdFontChangeHook([] {
		calls++;
		log.push_back(GetStdFont().ToString().Begin());
		if(calls == 1)
			SetStdFont(Font(1, 21)); // inside the first call: ignored
		if(calls == 2)
			SetStdFont(Font(3, 22)); // inside the second call: honoured, its second call suppressed
	});
	// Trace: call 1 logs Arial:20 and its request for height 21 is dropped; call 2 logs Arial:20
	// again and sets Courier New:22, which brings call 3 alone. That makes three calls and three
	// log entries.
	SetStdFont(Font(2, 20));
	EXPECT_EQ(calls, 3);
	EXPECT_EQ(log, (std::vector<std::string>{"<Arial:20>", "<Arial:20>", "<Courier New:22>"}));
	EXPECT_EQ(GetStdFont(), Font(3, 22));
	SetStdFontChangeHook(nullptr);

	GdiFont gdi(Font(3, 22));
	TEXTMETRICA tm = gdi.Metrics();
	EXPECT_EQ(GetStdFontSize(), Size(tm.tmAveCharWidth, tm.tmAscent + tm.tmDescent));
	EXPECT_TRUE(IsUHDMode()) << "a standard font above 24 pixels";
	SetStdFont(Font(2, 12));
	EXPECT_FALSE(IsUHDMode());
}
