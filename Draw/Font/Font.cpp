// The font value: its symbolic parts, text and flag forms, the binary, JSON and XML forms, its
// hash and its Value kind.
#include <Draw/Draw.h>

namespace Qel {

// Converts a font between its packed fields and the text, binary, JSON, XML and Value forms. Faces
// 0 to 3 are symbolic and are written as fixed codes or words; other faces are written by name and
// looked up again on reading. The JSON and XML forms share one pair of helpers for face and flags,
// while height and width pass as plain numbers. Standard-font parts are replaced only on resolving
// or when a height is read.
int Font::GetHeight() const
{
	// Not through the standard font's own GetHeight: a standard font that is itself symbolic
	// would recurse.
	return v.height == STDHEIGHT ? GetStdFont().v.height : v.height;
}

int Font::ResolveSymbolic()
{
	// A Null font becomes the whole standard font, flags and width included; otherwise only a
	// symbolic face or height is replaced.
	if(IsNullInstance())
		*this = GetStdFont();
	if(v.face == 0)
		v.face = GetStdFont().v.face;
	if(v.height == STDHEIGHT)
		v.height = GetStdFont().v.height;
	return v.height;
}

String Font::GetFaceName() const
{
	if(IsNullInstance())
		return String();
	return GetFaceNameByIndex(v.face);
}

int Font::GetFaceInfo() const
{
	return IsNullInstance() ? 0 : FaceInfo(v.face);
}

// A name that matches nothing selects face 0, the standard font's face; flags, height and width
// stay.
Font& Font::SetFaceName(const String& name)
{
	int n = FindFaceName(name);
	v.face = (word)(n < 0 ? -1 : n);
	return *this;
}

String Font::ToString() const
{
	if(IsNullInstance())
		return "<null>";
	String s = "<" + GetFaceName() + ":" + FormatIntDecimal(GetHeight());
	if(IsBold())
		s.Cat(" Bold");
	if(IsItalic())
		s.Cat(" Italic");
	if(IsUnderline())
		s.Cat(" Underline");
	if(IsStrikeout())
		s.Cat(" Strikeout");
	s.Cat('>');
	return s;
}

// Both directions use this table, and its order is the word order of the text: flags 0xC000 give
// "bold italic".
static const struct {
	int         flag;
	const char *word;
} sFlagWords[] = {
	{Font::BOLD, "bold"}, {Font::ITALIC, "italic"}, {Font::UNDERLINE, "underline"},
	{Font::STRIKEOUT, "strikeout"}, {Font::NOAA, "noaa"}, {Font::TTONLY, "ttonly"},
};

String Font::FlagsToText() const
{
	String s;
	for(const auto& f : sFlagWords)
		if(v.flags & f.flag) {
			s.Cat(f.word);
			s.Cat(' ');
		}
	if(s.GetLength())
		s.Trim(s.GetLength() - 1);
	return s;
}

void Font::ParseFlags(const char *text)
{
	v.flags = 0;
	CParser p(text);
	try {
		while(!p.IsEof()) {
			bool matched = false;
			for(const auto& f : sFlagWords)
				if(p.MatchId(f.word)) {
					v.flags |= f.flag;
					matched = true;
					break;
				}
			// Unknown words are skipped, so "bold other italic" still gives 0xC000.
			if(!matched)
				p.SkipTerm();
		}
	}
	catch(const CParser::Error&) {
		// an unterminated literal ends the words
	}
}

String Font::GetFaceText() const
{
	static const char *const generic[] = {"STDFONT", "serif", "sansserif", "monospace"};
	if(IsNullInstance())
		return String();
	if(v.face < 4)
		return generic[v.face];
	return GetFaceName();
}

void Font::Serialize(Stream& s)
{
	int version = 1;
	s.SerializeCount(version);
	if(version >= 1) {
		// Other faces, the Null font included, store -1 and then the name; an empty name loads as
		// Null.
		int code = v.face < 4 ? v.face : -1;
		s.SerializeCount(code);
		if(code == -1) {
			String name = GetFaceName();
			s.SerializeString(name);
			if(s.IsLoading())
				v.face = name.IsEmpty() ? 0xFFFF : (word)FindFaceName(name);
		}
		else if(s.IsLoading()) {
			// Codes 4 to 6 are also accepted and mean faces 1 to 3, so 5 loads as 2. A code
			// outside 0 to 6 stops before flags, height and width are read.
			if(code < 0 || code > 6) {
				s.SetLoadError();
				return;
			}
			v.face = (word)(code > 3 ? code - 3 : code);
		}
	}
	else {
		String name = GetFaceName();
		s.SerializeString(name);
		if(s.IsLoading())
			v.face = name.IsEmpty() ? 0xFFFF : (word)FindFaceName(name);
	}
	s.SerializeRaw16(&v.flags, 1);
	s.SerializeRaw16(&v.height, 1);
	s.SerializeRaw16(&v.width, 1);
}

void Font::GetBindingTexts(String& face, String& flags) const
{
	face = GetFaceText();
	flags = FlagsToText();
}

void Font::SetFromBindingTexts(const String& face, const String& flags)
{
	if(face.IsEmpty()) {
		*this = Null();
		return;
	}
	v.face = (word)FindFaceName(face);
	ParseFlags(flags);
}

void Font::Jsonize(JsonMapper& jio)
{
	String face, flags;
	if(jio.IsStoring())
		GetBindingTexts(face, flags);
	short height = v.height, width = v.width;
	jio("face", face)("height", height)("width", width)("flags", flags);
	v.height = height;
	v.width = width;
	// Must come after height and width are set: an empty face resets the whole font to Null.
	SetFromBindingTexts(face, flags);
}

void Font::Xmlize(XmlMapper& xio)
{
	String face, flags;
	if(xio.IsStoring())
		GetBindingTexts(face, flags);
	short height = v.height, width = v.width;
	xio.AttrString("face", face).AttrInt16("height", height).AttrInt16("width", width).AttrString("flags", flags);
	v.height = height;
	v.width = width;
	SetFromBindingTexts(face, flags);
}

void RegisterFontValueType()
{
	// Loading fills a representation that starts as the all-zero font.
	RegisterValueType(FONT_V, []() -> Value::Void * { return new RichValueRep<Font>(Font(0, 0)); }, "Font");
}

Font::Font(const Value& val)
{
	// Tested before the type, so a Null Value of any type converts without an exception.
	if(val.IsNull()) {
		*this = Null();
		return;
	}
	if(!val.Is<Font>())
		throw ValueTypeError("Invalid value conversion: " + val.GetTypeName() + " -> Font", val, FONT_V);
	*this = val.To<Font>();
}

Font::operator Value() const
{
	return Value(new RichValueRep<Font>(*this), FONT_V);
}

} // namespace Qel
