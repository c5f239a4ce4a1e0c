// Character and paragraph formats: restyling, numbering levels and counters, tab order.
#include <RichText/RichText.h>

namespace Qel {

// An attribute that differs from the old base counts as set directly and stays. Language, link and
// index entry are left alone.
void RichCharFormat::ReplaceStyle(const RichCharFormat& old_base, const RichCharFormat& new_style) {
	static const int flags[] = { Font::BOLD, Font::ITALIC, Font::UNDERLINE, Font::STRIKEOUT, Font::NOAA };
	int f = font.GetFlags();
	for(int flag : flags)
		if((f & flag) == (old_base.font.GetFlags() & flag))
			f = (f & ~flag) | (new_style.font.GetFlags() & flag);
	font.Flags(f);
	if(capitals == old_base.capitals)
		capitals = new_style.capitals;
	if(dashed == old_base.dashed)
		dashed = new_style.dashed;
	if(script == old_base.script)
		script = new_style.script;
	if(font.GetFace() == old_base.font.GetFace())
		font.Face(new_style.font.GetFace());
	if(EffectiveHeight(font) == EffectiveHeight(old_base.font))
		font.Height(EffectiveHeight(new_style.font));
	if(ink == old_base.ink)
		ink = new_style.ink;
	if(paper == old_base.paper)
		paper = new_style.paper;
}

bool RichCharFormat::operator==(const RichCharFormat& f) const {
	return font == f.font && language == f.language && ink == f.ink && paper == f.paper && link == f.link &&
	       index_entry == f.index_entry && script == f.script && capitals == f.capitals && dashed == f.dashed;
}

int RichParaFormat::GetNumberLevel() const {
	for(int i = 7; i >= 0; i--)
		if(number[i])
			return i + 1;
	return before_number.GetLength() || after_number.GetLength() ? 0 : -1;
}

bool RichParaFormat::HasNumbering() const {
	return GetNumberLevel() >= 0;
}

bool RichParaFormat::NumberingDiffers(const RichParaFormat& a, const RichParaFormat& b) {
	return a.before_number != b.before_number || a.after_number != b.after_number ||
	       a.reset_number != b.reset_number || memcmp(a.number, b.number, sizeof(a.number)) != 0;
}

void RichParaFormat::SortTabs() {
	// Positions with RICHTAB_FROM_RIGHT carry that large bit and so sort after the plain ones;
	// align settles equal positions.
	std::sort(tabs.begin(), tabs.end(), [](const RichTab& a, const RichTab& b) {
		return a.position < b.position || (a.position == b.position && a.align < b.align);
	});
}

void RichNumbering::Clear() {
	for(int& c : n)
		c = 0;
}

// Clears just the counter of the format's own level, or the first one when no level is numbered.
// The Next that follows raises it to 1.
void RichNumbering::Reset(const RichParaFormat& format) {
	if(!format.reset_number)
		return;
	int level = format.GetNumberLevel();
	n[level > 0 ? level - 1 : 0] = 0;
}

// Raises the deepest level the format numbers and clears those below it: from 2, 3, 1 an item of
// the second level gives 2, 4, 0. A format without numbered levels changes nothing.
void RichNumbering::Next(const RichParaFormat& format) {
	if(format.number[7]) {
		n[7]++;
		return;
	}
	for(int l = 6; l >= 0; l--)
		if(format.number[l]) {
			n[l]++;
			for(int k = l + 1; k < 8; k++)
				n[k] = 0;
			return;
		}
}

} // namespace Qel
