// Shared by the font and text tests: GDI in the same program as the peer (a font made the way
// the back end describes it, its metrics, widths and extents), readable fonts in failures,
// and the faces every test relies on.
#pragma once

#include "DrawFixtures.h"

#include <windows.h>
#undef GetCharWidth // the Win32 names of two methods of the drawing layer
#undef DrawText

#include <string>
#include <vector>

namespace Qel {

inline std::ostream& operator<<(std::ostream& os, const Font& f) {
	return os << f.ToString().Begin() << "/" << std::hex << f.GetFlags() << std::dec << "/" << f.GetWidth();
}

} // namespace Qel

namespace QelTest {

// The six core faces the face list keeps in places 1 to 6.
extern const char *const CORE_FACES[6];

// The family names EnumFontFamiliesA reports for a name filter (all families for nullptr).
std::vector<std::string> GdiFamilies(const char *filter);

// A GDI font of its own, made from the font's fields as the back end makes it, selected into
// a display information context.
class GdiFont {
public:
	explicit GdiFont(Qel::Font font);
	~GdiFont();
	GdiFont(const GdiFont&) = delete;
	GdiFont& operator=(const GdiFont&) = delete;

	HDC         Dc() const { return dc; }
	TEXTMETRICA Metrics() const;
	bool        Has(int ch) const; // GetGlyphIndicesW does not mark it missing
	ABC         Abc(int ch) const;
	SIZE        Extent(const std::wstring& text) const;

private:
	HDC     dc = nullptr;
	HFONT   font = nullptr;
	HGDIOBJ old = nullptr;
};

// A test face made at test time from Liberation Sans by fontTools: no Latin Extended-A, no
// white square, a name the ANSI code page can spell only with a byte above 127; added to the
// process as a private font and to the face list. Its face number.
#define STRIPPED_FACE "Qel Stripped \xC5\xA0" "ans" // UTF-8
int StrippedTestFace();

} // namespace QelTest
