// Replacement fonts for characters a font lacks: the first of up to 20 installed faces (found
// once among 32 names) that has the character, shrunk until its ascent fits the font's.
#include "FontWin32Internal.h"

namespace Qel {

namespace {

const char *const sReplacementNames[] = {
	"Lucida Grande", "Apple Symbols", "sans-serif", "Arial", "新宋体", "SimSun", "宋体", "微软雅黑",
	"Microsoft YaHei", "Arial Unicode MS", "MS UI Gothic", "MS Mincho", "VL Gothic", "VL PGothic",
	"UnDotum", "UnBatang", "DejaVu Sans Mono", "DejaVu Sans", "AlArabiyaFreeSerif", "Kochi Mincho",
	"Kochi Gothic", "Sazanami Mincho", "Sazanami Gothic", "Gulim", "PMingLiU", "FreeSans",
	"FreeSerif", "Symbol", "NanumGothic", "WenQuanYi Micro Hei Mono", "NanumMyeongjo",
	"WenQuanYi Micro Hei",
};

struct ReplacementFaces {
	int face[20];
	int count = 0;
};

const ReplacementFaces& GetReplacementFaces()
{
	static ReplacementFaces r = [] {
		ReplacementFaces f;
		for(const char *name : sReplacementNames) {
			int face = Font::FindFaceName(name);
			if(face > 0 && f.count < 20)
				f.face[f.count++] = face;
		}
		return f;
	}();
	return r;
}

// Modifier-key symbols are shown at full size.
bool IsNeverShrunk(int ch)
{
	return ch == 0x2318 || ch == 0x2303 || ch == 0x21E7 || ch == 0x2325;
}

struct AdjustedFont {
	Font requested;
	Font candidate;
	Font adjusted;
};

AdjustedFont sAdjusted[256]; // under the font lock

} // namespace

bool FindReplacementFont(Font font, int ch, Font& result)
{
	const ReplacementFaces& r = GetReplacementFaces();
	Font candidate;
	int i = 0;
	for(; i < r.count; i++) {
		candidate = font;
		candidate.Face(r.face[i]);
		if(HasSystemGlyph(candidate, ch))
			break;
	}
	if(i >= r.count)
		return false;
	int ascent = GetFontMetricsCached(font).ascent;
	if(GetFontMetricsCached(candidate).ascent > ascent && !IsNeverShrunk(ch)) {
		AdjustedFont& a = sAdjusted[(font.GetHashValue() * 0xACF34CE7u ^ candidate.GetHashValue()) >> 24];
		if(a.requested == font && a.candidate == candidate)
			candidate = a.adjusted;
		else {
			a.requested = font;
			a.candidate = candidate;
			while(GetFontMetricsCached(candidate).ascent > ascent && candidate.GetHeight() >= 2)
				candidate.Height(std::max(1, candidate.GetHeight() - std::max(1, candidate.GetHeight() / 20)));
			a.adjusted = candidate;
		}
	}
	result = candidate;
	return true;
}

} // namespace Qel
