// The document's construction, copies and moves.
#include <RichText/RichText.h>

namespace Qel {

RichText::RichText() {
	InstallDefaultStyle();
}

// The lock is not copied: the new document has a mutex of its own.
RichText::RichText(const RichText& src)
	: RichTxt(src), styles(src.styles), page_number_format(src.page_number_format), no_link_ink(src.no_link_ink) {
}

RichText::RichText(RichText&& src) noexcept
	: RichTxt(std::move(src)), styles(std::move(src.styles)), page_number_format(std::move(src.page_number_format)),
	  no_link_ink(src.no_link_ink) {
	// Leaves the source without even the default style; ClearAll makes it usable again.
	src.styles.Clear();
}

RichText::RichText(RichTxt&& text, RichStyleMap&& map) : RichTxt(std::move(text)), styles(std::move(map)) {
}

RichText& RichText::operator=(const RichText& src) {
	if(this != &src) {
		// Copying first means that a copy that throws leaves this document as it was.
		RichText copy(src);
		Assign(std::move(copy));
	}
	return *this;
}

void RichText::Assign(RichText&& src) {
	if(this == &src)
		return;
	// Moves only the base part, so the members of src can still be read below.
	RichTxt::operator=(std::move(src));
	styles = std::move(src.styles);
	src.styles.Clear();
	page_number_format = src.page_number_format;
	no_link_ink = src.no_link_ink;
}

void RichText::InstallDefaultStyle() {
	ResetCaches();
	RichStyle& s = styles.Add(Uuid(), RichStyle());
	s.name = "Default";
	no_link_ink = false;
}

void RichText::ClearAll() {
	Clear();
	styles.Clear();
	InstallDefaultStyle();
}

RichText RichTextFromWString(const WString& text, const RichParaFormat& format) {
	RichText doc;
	const wchar *s = text.Begin(), *e = text.End();
	for(;;) {
		const wchar *eol = std::find(s, e, L'\n');
		RichPara p;
		p.format = format;
		p.CatText(WString(s, eol), format.char_format);
		doc.Cat(p);
		// Leaving before the step past eol keeps s within the text. Empty text thus gives one
		// empty paragraph, and "a\n" gives two.
		if(eol == e)
			break;
		s = eol + 1;
	}
	return doc;
}

} // namespace Qel
