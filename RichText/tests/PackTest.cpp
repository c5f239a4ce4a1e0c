// The packed form of paragraphs: its bytes, round trips of every format field and run kind,
// and the cache of unpacked paragraphs.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

#include <random>

using namespace Qel;

namespace {

String Hex(const String& s) {
	String r;
	// The cast to byte keeps values from 0x80 on at two digits where char is signed.
	for(int i = 0; i < s.GetLength(); i++)
		r.Cat(Sprintf("%02x ", (byte)s[i]));
	return r;
}

void ExpectSameFormat(const RichCharFormat& a, const RichCharFormat& b, const char *where) {
	EXPECT_EQ(a.font.GetFace(), b.font.GetFace()) << where;
	EXPECT_EQ(a.font.GetFlags() & 0xF800, b.font.GetFlags() & 0xF800) << where;
	// Effective heights are compared because packing writes the standard height as a plain number,
	// so the raw values may differ after a round trip.
	EXPECT_EQ(EffectiveHeight(a.font), EffectiveHeight(b.font)) << where;
	EXPECT_EQ(a.language, b.language) << where;
	EXPECT_EQ(a.ink, b.ink) << where;
	EXPECT_EQ(a.paper, b.paper) << where;
	EXPECT_EQ(a.link, b.link) << where;
	EXPECT_TRUE(a.index_entry == b.index_entry) << where;
	EXPECT_EQ(a.script, b.script) << where;
	EXPECT_EQ(a.capitals, b.capitals) << where;
	EXPECT_EQ(a.dashed, b.dashed) << where;
}

void ExpectSameParts(const OwnerArray<RichPara::Part>& a, const OwnerArray<RichPara::Part>& b) {
	// A failed ASSERT leaves only this function, which is enough to keep the loop from indexing
	// past the shorter array; the caller goes on.
	ASSERT_EQ(a.GetCount(), b.GetCount());
	for(int i = 0; i < a.GetCount(); i++) {
		const RichPara::Part &p = a[i], &q = b[i];
		EXPECT_TRUE(p.text == q.text) << i;
		EXPECT_EQ(p.field_id, q.field_id) << i;
		EXPECT_EQ(p.field_param, q.field_param) << i;
		EXPECT_EQ(p.IsObject(), q.IsObject()) << i;
		if(p.IsObject()) {
			// Copies share a serial and changes renew it, so equal serials show that the object
			// itself came back unchanged.
			EXPECT_EQ(p.object.GetSerial(), q.object.GetSerial()) << i;
		}
		ExpectSameFormat(p.format, q.format, "part");
		// Fields hold parts of their own, compared by the same rules at each depth.
		ExpectSameParts(p.field_parts, q.field_parts);
	}
}

// Objects do not travel in the string: Pack puts them into the array and Unpack takes them from
// there. Both calls need the same style, since the string holds only what differs from it.
RichPara RoundTrip(const RichPara& p, const RichParaFormat& style, String *packed = nullptr) {
	OwnerArray<RichObject> objects;
	String data = p.Pack(style, objects);
	if(packed)
		*packed = data;
	RichPara q;
	q.Unpack(data, objects, style);
	return q;
}

// The ink is drawn from the full colour range, which makes two neighbouring runs of equal format
// very unlikely. Such runs would come back merged into one, and the part counts would no longer
// match.
RichCharFormat RandomCharFormat(std::mt19937& rnd) {
	RichCharFormat f;
	auto bit = [&] { return rnd() & 1; };
	// Two times in three an explicit height from 50 to 449, otherwise the standard height, which
	// is packed in a different way.
	f.font.Face(rnd() % 5).Height(rnd() % 3 ? 50 + rnd() % 400 : Font::STDHEIGHT);
	f.font.Bold(bit()).Italic(bit()).Underline(bit()).Strikeout(bit()).NonAntiAliased(bit());
	f.language = rnd() % 3 ? 0 : (int)rnd();
	f.ink = Color(rnd() % 256, rnd() % 256, rnd() % 256);
	if(bit())
		f.paper = Color(rnd() % 256, 0, 0);
	if(rnd() % 4 == 0)
		f.link = "http://example/" + FormatIntDecimal(rnd() % 10);
	if(rnd() % 4 == 0)
		f.index_entry = WString(L"entry \x10d");
	f.script = (byte)(rnd() % 3);
	f.capitals = bit();
	f.dashed = bit();
	return f;
}

void AddRandomParts(RichPara& p, std::mt19937& rnd, int depth) {
	// Beside plain text there is a tab, letters of two UTF-8 bytes, and a surrogate pair that
	// takes four.
	static const wchar *texts[] = { L"plain", L"tab\there", L"\x10d\x161\x17e", L"\xd83d\xde00 smile", L"x" };
	int n = 1 + rnd() % 6;
	for(int i = 0; i < n; i++) {
		RichCharFormat f = RandomCharFormat(rnd);
		switch(rnd() % 5) {
		case 0:
			p.CatObject(RichObject("test object", FormatIntDecimal(i)), f);
			break;
		case 1:
			// The depth bound ends the recursion: fields are made at depths 0 and 1, and at depth
			// 2 the case falls through to plain text.
			if(depth < 2) {
				p.CatField("unregistered field", "param", f);
				RichPara inner;
				AddRandomParts(inner, rnd, depth + 1);
				// The last part is the field just added; its content is built apart and moved in.
				p.parts.Top().field_parts = std::move(inner.parts);
				break;
			}
			[[fallthrough]];
		default:
			p.CatText(texts[rnd() % 5], f);
		}
	}
}

} // namespace

TEST(RichPack, AParagraphThatFollowsItsStyleIsFourZeroBytes) {
	RichParaFormat style;
	style.align = 3;
	RichPara p;
	p.format = style;
	String data;
	RichPara q = RoundTrip(p, style, &data);
	// The explicit length is needed, as a literal of zero bytes would otherwise give an empty
	// string.
	EXPECT_EQ(data, String("\0\0\0\0", 4));
	EXPECT_TRUE(q.parts.IsEmpty());
	EXPECT_EQ(q.format.align, 3);
}

TEST(RichPack, CodesOnlyWhereTheFormatChanges) {
	RichParaFormat style;
	RichPara p;
	p.format = style;
	p.CatText(L"abc", style.char_format);
	String data;
	RoundTrip(p, style, &data);
	EXPECT_EQ(data, String("\0\0\0\0abc", 7));

	RichCharFormat bold = style.char_format;
	// Bold is the only difference from the style, so one code byte is enough to switch to it.
	bold.font.Bold();
	p.CatText(L"de", bold);
	p.CatText(L"fg", bold); // same as the previous run: no code
	RichPara q = RoundTrip(p, style, &data);
	// 4 + 3 + 1 + 4 = 12 bytes. The literal is split after the code because d, e and f are
	// hexadecimal digits and would be read as part of the escape.
	EXPECT_EQ(data, String("\0\0\0\0abc\x0d" "defg", 12)) << Hex(data);
	ASSERT_EQ(q.parts.GetCount(), 2); // runs of one format come back as one
	EXPECT_EQ(q.parts[1].text, WString(L"defg"));
	EXPECT_TRUE(q.parts[1].format.font.IsBold());

	// The style itself is bold here, so it is the plain run that needs a code, and the bold one
	// after it another to return.
	RichParaFormat bold_style;
	bold_style.char_format = bold;
	RichPara r;
	r.format = bold_style;
	r.CatText(L"a", style.char_format); // not bold, the style is: 12
	r.CatText(L"b", bold);              // back to the style: 14
	RoundTrip(r, bold_style, &data);
	EXPECT_EQ(data, String("\0\0\0\0\x0c" "a\x0e" "b", 8)) << Hex(data);
}

TEST(RichPack, TextRunsAreUtf8WithTabsInline) {
	RichParaFormat style;
	RichPara p;
	p.format = style;
	p.CatText(WString(L"a\tb\x10d\xd83d\xde00"), style.char_format);
	String data;
	RichPara q = RoundTrip(p, style, &data);
	// Mid(4) skips the four leading bytes. The tab stays a single byte, U+010D takes two bytes and
	// the surrogate pair four.
	EXPECT_EQ(data.Mid(4), String("a\tb\xc4\x8d\xf0\x9f\x98\x80")) << Hex(data);
	ExpectSameParts(p.parts, q.parts);
}

// Escapes of invalid bytes and lone surrogates keep their count: the container's stored length
// must match what unpacks.
TEST(RichPack, EscapedBytesAndLoneSurrogatesKeepTheirCount) {
	RichParaFormat style;
	RichPara p;
	// Private-use characters, a proper surrogate pair, a pair in the wrong order and a single half
	// at the end: each 16-bit unit has to come back as it was, ten in all.
	WString odd(L"\xeec7\xeead|\xd800\xdc00|\xdc00\xd800|\xd83d");
	p.CatText(odd, style.char_format);
	RichPara q = RoundTrip(p, style);
	ASSERT_EQ(q.parts.GetCount(), 1);
	EXPECT_TRUE(q.parts[0].text == odd);
	EXPECT_EQ(q.GetLength(), p.GetLength());

	RichText doc = ParseQtf("\x01\x02\xc7\x0b\xad.");
	EXPECT_EQ(doc.TextLength(), doc.Get(0).GetLength());
}

// Packing goes depth first: a, then b inside the field, then c. Unpacking takes the objects one by
// one in that order, so a difference in the order of the two walks would give a part the wrong
// object.
TEST(RichPack, ObjectsAreTakenInOrderAcrossNestedFields) {
	RichParaFormat style;
	RichPara p;
	p.format = style;
	RichObject a("kind a", "1"), b("kind b", "2"), c("kind c", "3");
	p.CatObject(a, style.char_format);
	p.CatField("f", "param", style.char_format);
	RichCharFormat bold = style.char_format;
	bold.font.Bold();
	p.parts.Top().field_parts.Add().object = b;
	p.parts.Top().field_parts.Add().text = L"bold inside";
	p.parts.Top().field_parts.Top().format = bold;
	p.CatObject(c, style.char_format);
	p.CatText(L"after", style.char_format);

	OwnerArray<RichObject> objects;
	String data = p.Pack(style, objects);
	ASSERT_EQ(objects.GetCount(), 3);
	EXPECT_EQ(objects[0].GetTypeName(), "kind a");
	EXPECT_EQ(objects[1].GetTypeName(), "kind b");
	EXPECT_EQ(objects[2].GetTypeName(), "kind c");
	// The first byte after the four leading ones belongs to object a: its format is the style's,
	// so no format code comes before it.
	EXPECT_EQ((byte)data[4], 31);

	RichPara q;
	q.Unpack(data, objects, style);
	ASSERT_EQ(q.parts.GetCount(), 4);
	EXPECT_EQ(q.parts[0].object.GetTypeName(), "kind a");
	EXPECT_EQ(q.parts[1].field_parts[0].object.GetTypeName(), "kind b");
	EXPECT_TRUE(q.parts[1].field_parts[1].format.font.IsBold());
	EXPECT_EQ(q.parts[2].object.GetTypeName(), "kind c");
	// The bold run inside the field does not leak into the runs after it.
	EXPECT_FALSE(q.parts[2].format.font.IsBold());
	EXPECT_FALSE(q.parts[3].format.font.IsBold());
	EXPECT_EQ(q.parts[3].text, WString(L"after"));
}

TEST(RichPack, EveryParagraphFieldRoundTrips) {
	RichParaFormat style;
	style.label = "style label";
	style.tab_size = 100;
	RichParaFormat f = style;
	// An empty label is packed as no label at all, so unpacking fills in the style's.
	f.label.Clear();
	RichPara empty_label;
	empty_label.format = f;
	EXPECT_EQ(RoundTrip(empty_label, style).format.label, "style label"); // bit clear: the style's
	EXPECT_EQ(RoundTrip(empty_label, style).format.tab_size, 100);

	// From here on each field differs from the style, since a field equal to it would pass without
	// having been stored.
	f.align = 4;
	f.space_before = 70000;      // beyond 16 bits
	f.left_margin = 40000;
	f.indent = -200;             // a hanging indent
	f.right_margin = -1;
	f.space_after = 5;
	f.bullet = 5;
	f.keep_together = true;
	f.new_page = true;
	f.tab_size = 333;
	f.label = "here";
	f.keep_with_next = true;
	f.orphan_control = true;
	f.before_number = "[";
	f.after_number = "]";
	f.reset_number = true;
	f.number[0] = 1;
	f.number[7] = 6;
	f.line_spacing = -2;
	f.tabs.Add().position = 100;
	RichTab& right = f.tabs.Add();
	// The flag is part of the position value and must survive with it; the whole tab is compared
	// below.
	right.position = 200 | RICHTAB_FROM_RIGHT;
	right.align = 2;
	right.fill = 3;
	f.tabs.Add().position = INT_NULL; // unset: not stored
	f.ruler = 7;
	f.ruler_ink = Color(1, 2, 3);
	f.ruler_style = 2;
	f.new_header_footer = true;
	f.header_qtf = "head";
	f.footer_qtf = "foot";
	RichPara p;
	p.format = f;
	p.CatText(L"x", f.char_format);
	RichParaFormat g = RoundTrip(p, style).format;
	EXPECT_EQ(g.align, 4);
	EXPECT_EQ(g.space_before, 70000);
	EXPECT_EQ(g.left_margin, 40000);
	EXPECT_EQ(g.indent, -200);
	EXPECT_EQ(g.right_margin, -1);
	EXPECT_EQ(g.space_after, 5);
	EXPECT_EQ(g.bullet, 5);
	EXPECT_TRUE(g.keep_together);
	EXPECT_TRUE(g.new_page);
	EXPECT_EQ(g.tab_size, 333);
	EXPECT_EQ(g.label, "here");
	EXPECT_TRUE(g.keep_with_next);
	EXPECT_TRUE(g.orphan_control);
	EXPECT_EQ(g.before_number, "[");
	EXPECT_EQ(g.after_number, "]");
	EXPECT_TRUE(g.reset_number);
	EXPECT_EQ(g.number[0], 1);
	EXPECT_EQ(g.number[7], 6);
	EXPECT_EQ(g.line_spacing, -2);
	// Three tabs were added; the one without a position is left out of the packed form.
	ASSERT_EQ(g.tabs.GetCount(), 2);
	EXPECT_TRUE(g.tabs[1] == f.tabs[1]);
	EXPECT_EQ(g.ruler, 7);
	EXPECT_EQ(g.ruler_ink, Color(1, 2, 3));
	EXPECT_EQ(g.ruler_style, 2);
	EXPECT_TRUE(g.new_header_footer);
	EXPECT_EQ(g.header_qtf, "head");
	EXPECT_EQ(g.footer_qtf, "foot");
}

TEST(RichPack, RandomParagraphsRoundTrip) {
	std::mt19937 rnd(1234);
	for(int round = 0; round < 300; round++) {
		RichParaFormat style;
		style.char_format = RandomCharFormat(rnd);
		RichPara p;
		p.format = style;
		p.format.char_format = RandomCharFormat(rnd);
		// One paragraph in four stays empty, for the case below where the format has no run to
		// come from.
		if(rnd() % 4)
			AddRandomParts(p, rnd, 0);
		RichPara q = RoundTrip(p, style);
		SCOPED_TRACE(round);
		ExpectSameParts(p.parts, q.parts);
		// An empty paragraph brings back its own character format. Otherwise the format after the
		// last run is the one in force at the end, and unpacking leaves that in the paragraph's
		// format.
		if(p.parts.IsEmpty())
			ExpectSameFormat(p.format.char_format, q.format.char_format, "empty paragraph");
		else
			ExpectSameFormat(p.parts.Top().format, q.format.char_format, "end of paragraph");
	}
}

TEST(RichPack, TheStandardHeightIsStoredAsTheHeightOfTheMoment) {
	RichParaFormat style;
	RichPara p;
	RichCharFormat f;
	f.font.Height(Font::STDHEIGHT);
	p.CatText(L"a", f);
	RichPara q = RoundTrip(p, style);
	// The raw height is now the number that Font() gave while packing, no longer the standard
	// height marker. A later change of the standard font would not reach text already packed.
	EXPECT_EQ(q.parts[0].format.font.GetRawHeight(), Font().GetHeight());
}

TEST(RichParaCache, ServesAStoredParagraphOnceAndDropsOldEntries) {
	// The cache is shared by the whole program, so the counts below hold only from an empty start.
	RichParaCacheClear();
	RichParaFormat style;
	RichPara src;
	src.CatText(L"cached text", style.char_format);
	OwnerArray<RichObject> objects;
	String data = src.Pack(style, objects);
	{
		// The paragraph enters the cache when it is destroyed at the end of this block, not when
		// it is unpacked; the change made after unpacking is therefore kept with it.
		RichPara p;
		p.SetCacheId(1001);
		p.Unpack(data, objects, style);
		p.parts[0].text = L"only in the cache"; // what the cache gives back tells it apart
	}
	EXPECT_EQ(RichParaCacheCount(), 1);
	RichPara hit;
	hit.SetCacheId(1001);
	// The string still says "cached text", so the other text can only come from the cache. A hit
	// takes the entry out, which is why the count falls to 0 and the next paragraph reads the
	// string.
	hit.Unpack(data, objects, style);
	EXPECT_EQ(hit.parts[0].text, WString(L"only in the cache"));
	EXPECT_EQ(RichParaCacheCount(), 0);
	RichPara again;
	again.SetCacheId(1001);
	again.Unpack(data, objects, style);
	EXPECT_EQ(again.parts[0].text, WString(L"cached text"));
	// With id 0 these two are not put into the cache when they are destroyed at the end of the
	// test.
	again.SetCacheId(0);
	hit.SetCacheId(0);

	RichParaCacheClear();
	// The ids run from 2000 to 2065, one paragraph more than the cache keeps, so 2000 is pushed
	// out.
	for(int i = 0; i < 66; i++) {
		RichPara p;
		p.SetCacheId(2000 + i);
		p.Unpack(data, objects, style);
	}
	EXPECT_EQ(RichParaCacheCount(), 65);
	RichPara oldest;
	oldest.SetCacheId(2000);
	// The string given is that of an empty paragraph: any text in the result would mean that the
	// old entry was still there.
	oldest.Unpack(String("\0\0\0\0", 4), OwnerArray<RichObject>(), style);
	EXPECT_TRUE(oldest.parts.IsEmpty()); // the oldest entry is gone: the string was read
	oldest.SetCacheId(0);

	RichParaCacheClear();
	RichPara big;
	WString long_text;
	for(int i = 0; i < 10001; i++)
		long_text.Cat(L"x", 1);
	big.CatText(long_text, style.char_format);
	String big_data = big.Pack(style, objects);
	// Two short paragraphs go in before the long one, so that there are older entries behind it
	// when it is dropped.
	for(int id : {3000, 3001}) {
		RichPara p;
		p.SetCacheId(id);
		p.Unpack(data, objects, style);
	}
	{
		RichPara p;
		p.SetCacheId(3002);
		p.Unpack(big_data, objects, style);
	}
	EXPECT_EQ(RichParaCacheCount(), 3); // the long one is the newest: it stays
	{
		// With a newer entry in front, the long paragraph no longer has the protection of being
		// the newest: only 3003 remains, and the short 3000 and 3001 go with it.
		RichPara p;
		p.SetCacheId(3003);
		p.Unpack(data, objects, style);
	}
	EXPECT_EQ(RichParaCacheCount(), 1); // it and everything after it are dropped
	RichParaCacheClear();
}
