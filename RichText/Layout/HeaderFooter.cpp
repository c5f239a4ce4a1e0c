// Headers and footers: parsing them from their markup, measuring them for a page, painting
// them on every page with the page fields filled in, and the "VALUE" field that shows a
// variable (the page number and count are variables of it).
#include <RichText/RichText.h>

namespace Qel {

namespace {

// Header and footer markup is parsed into owned RichText objects, and the same objects are filled
// with page values, measured and painted. SetHeaderFooter measures them, Init applies the heights
// at once, and PaintPageFurniture then walks the body part by part to learn which pages it
// reaches. Fields are substituted in place, so a shared text shows whatever was filled in last and
// must be refilled before each paint.
struct RichNumberField : RichPara::FieldType {
	OwnerArray<RichPara::Part> Expand(const String& param, const HashMap<String, Value>& vars,
	                                  const RichCharFormat& format) const override {
		int i = vars.Find(param);
		String text = (i >= 0 ? vars[i] : Value()).ToString();
		OwnerArray<RichPara::Part> r;
		RichPara::Part& p = r.Add();
		p.format = format;
		p.text = text.ToWString();
		int d = vars.Find("__DISPLAY_VALUE_FIELDS");
		if(d >= 0 && !vars[d].IsNull())
			p.format.paper = Color(0xE0, 0xE0, 0xE0);
		return r;
	}
};

RichNumberField& NumberField() {
	static RichNumberField f;
	return f;
}

struct sRegisterValueField {
	sRegisterValueField() {
		RegisterPNGRaster();
		InitRichImageTypes();
		RegisterFieldType("VALUE", NumberField());
	}
} sRegisterValueField_;

void ParseOwnedText(std::shared_ptr<RichText>& owned, const String& qtf) {
	owned.reset();
	if(!qtf.IsEmpty())
		owned = std::make_shared<RichText>(ParseQtf(qtf));
}

RichText *ParsedOnce(String& parsed, std::shared_ptr<RichText>& text, const String& qtf) {
	// Markup is parsed again only when it differs from the last one parsed, or when no text is
	// held for it. Empty markup gives null.
	if(parsed != qtf || (!text && !qtf.IsEmpty())) {
		parsed = qtf;
		ParseOwnedText(text, qtf);
	}
	return text.get();
}

} // namespace

RichText& SubstitutePageFields(RichText& text, int page, int count) {
	HashMap<String, Value> vars;
	// Pages are counted from 0, so page 0 shows as 1, while the count is shown as given.
	vars.Add("PAGENUMBER", page + 1);
	vars.Add("PAGECOUNT", count);
	text.EvaluateFields(text.GetStyles(), vars);
	return text;
}

void RichText::SetHeaderQtf(const String& qtf) {
	header_qtf = qtf;
	ParseOwnedText(header_text, qtf);
	change_level = 4;
}

void RichText::SetFooterQtf(const String& qtf) {
	footer_qtf = qtf;
	ParseOwnedText(footer_text, qtf);
	change_level = 4;
}

RichText *RichTable::GetHeaderText() const {
	return ParsedOnce(parsed_header_qtf, header_text, format.header_qtf);
}

RichText *RichTable::GetFooterText() const {
	return ParsedOnce(parsed_footer_qtf, footer_text, format.footer_qtf);
}

void RichLayoutContext::SetHeaderFooter(RichText *h, RichText *f) {
	header = h;
	footer = f;
	int w = GetWidth();
	// The fields are filled with six-digit numbers (999991 and 999990) for measuring, and the one
	// height found serves all pages.
	headercy = h ? SubstitutePageFields(*h, 999990, 999990).GetHeightAtWidth(w) : 0;
	footercy = f ? SubstitutePageFields(*f, 999990, 999990).GetHeightAtWidth(w) : 0;
	int height = GetHeight();
	// On a page 1000 high the two may take 800 together. At 801 both heights become 0, and
	// PaintPageFurniture then paints neither.
	int limit = height < 0x3FFFFFFF ? height * 4 / 5 : height;
	if((int64)headercy + footercy > limit)
		headercy = footercy = 0;
}

void RichLayoutContext::Init(const RichText& t, const Rect& pg, PagePos p, RichText *h, RichText *f) {
	text = &t;
	styles = &t.GetStyles();
	headercy = footercy = currentheadercy = currentfootercy = 0;
	page = pg;
	py = p;
	SetHeaderFooter(h, f);
	ApplyHeaderFooterHeights();
	if(py.y < page.top)
		py.y = page.top;
}

void RichText::PaintPageFurniture(PageDraw& pw, const Rect& page, PagePos start, const RichPaintInfo& pi0,
                                  int firstpage, int lastpage) const {
	if(lastpage < 0)
		return;
	RichPaintInfo pi = pi0;
	// Selection offsets refer to the body text, so the copy used for headers and footers carries
	// none.
	pi.selection_start = pi.selection_end = 0;
	RichLayoutContext rc;
	rc.Init(*this, page, start, GetHeaderText(), GetFooterText());
	if(!rc.header && !rc.footer && GetPartCount() == 0)
		return;
	int count = GetHeightOnPage(page).page + 1;
	int j = -1;
	auto paint_pages = [&] {
		// Catches up with the body: a part that ran from page 1 to page 3 has the pages it reached
		// painted on the next call. Pages before firstpage advance j but are not painted.
		while(j < rc.py.page && j < lastpage) {
			j++;
			if(j < firstpage || (!rc.header && !rc.footer))
				continue;
			if(rc.header && rc.headercy)
				SubstitutePageFields(*rc.header, j, count).PaintOnPages(pw, PagePos(j, page.top), page, pi);
			if(rc.footer && rc.footercy)
				SubstitutePageFields(*rc.footer, j, count)
					.PaintOnPages(pw, PagePos(j, page.bottom - rc.footercy), page, pi);
		}
	};
	for(int i = 0; i < GetPartCount() && j < lastpage; i++) {
		paint_pages();
		RichLayoutContext begin;
		AdvancePart(i, rc, begin);
	}
	// Covers the pages reached by the last part, and the start page of a text without parts.
	paint_pages();
}

} // namespace Qel
