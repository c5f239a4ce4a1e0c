// Paragraph building, queries and restyling; list-number texts; the field-type registry.
#include <RichText/RichText.h>

namespace Qel {

RichPaintInfo::RichPaintInfo() {
	hyperlink_ink = StyleMark();
}

Color RichPaintInfo::ResolveInk(Color c) const {
	// This override wins over a Null ink too, and it is returned as it stands, without the
	// dark-theme conversion.
	if(!text_ink.IsNullInstance())
		return text_ink;
	if(c.IsNullInstance())
		return StyleText();
	return dark ? DarkThemeColorCached(c) : c;
}

Color RichPaintInfo::ResolvePaper(Color c) const {
	return c.IsNullInstance() || !dark ? c : DarkThemeColorCached(c);
}

RichPara::RichPara(RichPara&& p) noexcept
	: cache_id(p.cache_id), parts(std::move(p.parts)), format(std::move(p.format)) {
	// The moved-from paragraph gives up its identity, or its destructor could put what is left of
	// it in the cache under an id that now belongs to this one.
	p.cache_id = 0;
}

RichPara& RichPara::operator=(const RichPara& p) {
	if(this != &p) {
		cache_id = p.cache_id;
		parts = p.parts;
		format = p.format;
	}
	return *this;
}

RichPara& RichPara::operator=(RichPara&& p) noexcept {
	if(this != &p) {
		cache_id = p.cache_id;
		parts = std::move(p.parts);
		format = std::move(p.format);
		p.cache_id = 0;
	}
	return *this;
}

RichPara::~RichPara() {
	// Only a paragraph with an identity and at least one part is handed over; every edit that
	// zeroes cache_id therefore also keeps the changed content out of the cache.
	if(cache_id && parts.GetCount() && !in_cache)
		PutToCache();
}

void RichPara::CatText(const WString& text, const RichCharFormat& f) {
	Part& p = AddPart();
	const wchar *s = text.Begin(), *e = text.End();
	const wchar *bad = std::find_if(s, e, [](wchar c) { return c < 32 && c != 9; });
	if(bad == e)
		p.text = text;
	else
		for(; s < e; s++)
			if(*s >= 32 || *s == 9)
				p.text.Cat(s, 1);
	p.format = f;
}

void RichPara::CatCString(const char *text, const RichCharFormat& f) {
	CatText(ToWString(text, (int)strlen(text), CHARSET_DEFAULT), f);
}

void RichPara::CatObject(const RichObject& o, const RichCharFormat& f) {
	Part& p = AddPart();
	p.object = o;
	p.format = f;
}

void RichPara::CatField(const String& id, const String& param, const RichCharFormat& f) {
	Part& p = AddPart();
	p.field_id = id;
	p.field_param = param;
	p.format = f;
	// The first expansion sees no variables; EvaluateFields repeats it with real ones. An
	// unregistered id leaves field_parts empty, but the field still counts as one position.
	if(const FieldType *type = FindFieldType(id))
		p.field_parts = type->Expand(param, HashMap<String, Value>(), f);
}

int RichPara::GetLength() const {
	int n = 0;
	for(const Part& p : parts)
		n += p.GetLength();
	return n;
}

WString RichPara::GetText() const {
	WString r;
	// Each object or field becomes one 0x7f character, so offsets in the result match paragraph
	// positions.
	for(const Part& p : parts)
		if(p.IsText())
			r.Cat(p.text);
		else
			r.Cat(L"\x7f", 1);
	return r;
}

// Turns pos into an offset inside the returned part. With lengths 3, 1, 4 and pos 5, it subtracts
// 3 and 1 and returns part 2 with pos 1. A position on a boundary belongs to the later part; at
// the end of the paragraph the result is the part count.
int RichPara::FindPart(int& pos) const {
	int i = 0;
	for(; i < parts.GetCount(); i++) {
		int l = parts[i].GetLength();
		if(l > pos)
			break;
		pos -= l;
	}
	return i;
}

void RichPara::Trim(int n) {
	cache_id = 0;
	int i = FindPart(n);
	// A cut inside a text run keeps its first n characters, and i moves past it so that the Trim
	// below spares it. On a boundary n is 0 and part i goes entirely.
	if(i < parts.GetCount() && n > 0 && parts[i].IsText()) {
		parts[i].text = parts[i].text.Left(n);
		i++;
	}
	parts.Trim(i);
}

void RichPara::Mid(int n) {
	cache_id = 0;
	int i = FindPart(n);
	parts.Remove(0, i);
	if(parts.GetCount() && n > 0 && parts[0].IsText())
		parts[0].text = parts[0].text.Mid(n);
}

bool RichPara::HasPositionMarks() const {
	if(!format.label.IsEmpty())
		return true;
	for(const Part& p : parts)
		if(!p.format.index_entry.IsEmpty())
			return true;
	return false;
}

bool RichPara::EvaluateFields(const HashMap<String, Value>& vars) {
	bool done = false;
	for(Part& p : parts)
		if(p.IsField())
			if(const FieldType *type = FindFieldType(p.field_id)) {
				p.field_parts = type->Expand(p.field_param, vars, p.format);
				done = true;
			}
	// The expanded parts are content too, so the old identity no longer fits.
	if(done)
		cache_id = 0;
	return done;
}

void RichPara::ApplyStyle(const RichParaFormat& style_format) {
	// A copy, because the loop below rewrites the format of the first part while the old base is
	// still needed.
	RichCharFormat old_base = parts.GetCount() ? parts[0].format : format.char_format;
	const RichCharFormat& to = style_format.char_format;
	for(Part& p : parts)
		p.format.ReplaceStyle(old_base, to);
	// Saved before the assignment below overwrites the whole format.
	RichCharFormat own = format.char_format;
	own.ReplaceStyle(old_base, to);
	format = style_format;
	format.char_format = own;
	cache_id = 0;
}

namespace {

String NumberInStyle(int style, int n) {
	switch(style) {
	case 1: return FormatIntDecimal(n);
	// Counts from zero: 1 is shown as 0.
	case 2: return FormatIntDecimal(n - 1);
	case 3:
	case 4: {
		if(n == 0)
			return String();
		String s = FormatIntAlpha(n < 0 ? -n : n, style == 4);
		return n < 0 ? "-" + s : s;
	}
	case 5:
	case 6: {
		if(n == 0)
			return String();
		String s = FormatIntRoman(n < 0 ? -n : n, style == 6);
		return n < 0 ? "-" + s : s;
	}
	}
	return String();
}

} // namespace

String RichPara::NumberText(const RichNumbering& n, const RichParaFormat& f) {
	String text;
	for(int level = 0; level < 8; level++) {
		if(!f.number[level])
			continue;
		// The dot depends on text written so far, not on the level: values 2 and 3 in style 1 give
		// 2.3, and an empty leading number leaves no dot in front.
		if(!text.IsEmpty())
			text.Cat('.');
		text.Cat(NumberInStyle(f.number[level], n.n[level]));
	}
	return f.before_number + text + f.after_number;
}

HashMap<String, RichPara::FieldType *>& FieldTypeRegistry() {
	// Built on first use, so static initialisers elsewhere can register types in any order.
	static HashMap<String, RichPara::FieldType *> registry;
	return registry;
}

void RegisterFieldType(const char *name, RichPara::FieldType& type) {
	HashMap<String, RichPara::FieldType *>& r = FieldTypeRegistry();
	// The first registration of a name wins. Only the address is kept, so the type must outlive
	// its use through the registry.
	if(r.Find(name) < 0)
		r.Add(name, &type);
}

const RichPara::FieldType *FindFieldType(const String& name) {
	HashMap<String, RichPara::FieldType *>& r = FieldTypeRegistry();
	int i = r.Find(name);
	return i >= 0 ? r[i] : nullptr;
}

} // namespace Qel
