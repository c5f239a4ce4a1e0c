// GDI as the peer of the font tests, the test face, and the check that the Wine prefix has
// the core faces, made before the drawing layer's start-up builds the face list.
#include "FontFixtures.h"

#include "Fixtures.h"

#include <stdio.h>
#include <stdlib.h>

namespace QelTest {

const char *const CORE_FACES[6] = {"Times New Roman", "Arial", "Courier New", "Symbol", "WingDings", "Tahoma"};

static int CALLBACK AddFamily(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM p) {
	((std::vector<std::string> *)p)->push_back(lf->lfFaceName);
	return 1;
}

std::vector<std::string> GdiFamilies(const char *filter) {
	std::vector<std::string> r;
	HDC dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
	EnumFontFamiliesA(dc, filter, AddFamily, (LPARAM)&r);
	DeleteDC(dc);
	return r;
}

namespace {

// A prefix without the font replacements would end the program in the face list's panic
// before any test runs: this says what is wrong first.
struct CoreFaceCheck {
	CoreFaceCheck() {
		for(const char *face : CORE_FACES)
			if(GdiFamilies(face).empty()) {
				fprintf(stderr, "The Wine prefix has no font family \"%s\": its font replacements or "
				                "Wine's fonts are missing (run tools/setup).\n", face);
				exit(1);
			}
	}
};

__attribute__((init_priority(101))) CoreFaceCheck sCoreFaceCheck;

} // namespace

GdiFont::GdiFont(Qel::Font f) {
	f.Resolve();
	int h = f.GetHeight();
	font = CreateFontW(h ? -abs(h) : -12, f.GetWidth(), 0, 0, f.IsBold() ? FW_BOLD : FW_NORMAL, f.IsItalic(),
	                   f.IsUnderline(), f.IsStrikeout(), f.GetFace() == Qel::Font::SYMBOL ? SYMBOL_CHARSET : DEFAULT_CHARSET,
	                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, Qel::Utf8ToWString(f.GetFaceName().Begin()).Begin());
	dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
	old = SelectObject(dc, font);
}

GdiFont::~GdiFont() {
	SelectObject(dc, old);
	DeleteDC(dc);
	DeleteObject(font);
}

TEXTMETRICA GdiFont::Metrics() const {
	TEXTMETRICA tm = {};
	GetTextMetricsA(dc, &tm);
	return tm;
}

bool GdiFont::Has(int ch) const {
	WCHAR c = (WCHAR)ch;
	WORD index = 0;
	GetGlyphIndicesW(dc, &c, 1, &index, GGI_MARK_NONEXISTING_GLYPHS);
	return index != 0xFFFF;
}

ABC GdiFont::Abc(int ch) const {
	ABC abc = {};
	GetCharABCWidthsW(dc, ch, ch, &abc);
	return abc;
}

SIZE GdiFont::Extent(const std::wstring& text) const {
	SIZE sz = {};
	GetTextExtentPoint32W(dc, text.data(), (int)text.size(), &sz);
	return sz;
}

int StrippedTestFace() {
	static int face = [] {
		PeerFolder tmp("testface");
		if(tmp.Shell("/usr/bin/python3 " QEL_DRAW_PEERS "/fontpeer.py strip "
		             "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf stripped.ttf 'Qel Stripped \\u0160ans'") != 0)
			return 0;
		if(AddFontResourceExA(tmp("stripped.ttf").Begin(), FR_PRIVATE, nullptr) <= 0)
			return 0;
		int n = Qel::Font::GetFaceCount();
		Qel::Font::SetFace(n, STRIPPED_FACE, Qel::FONT_SCALEABLE);
		return n;
	}();
	return face;
}

} // namespace QelTest
