// RichText: the document, a container of paragraphs and tables with its own lock, its style
// map and its page-numbering pattern, and the operations that keep paragraphs in step with
// the styles.
#pragma once

namespace Qel {

class RichText : public RichTxt {
public:
	RichText();
	RichText(const RichText& src);
	RichText(RichText&& src) noexcept;
	RichText(RichTxt&& text, RichStyleMap&& styles);
	RichText& operator=(RichText&& src) noexcept  { Assign(std::move(src)); return *this; }
	RichText& operator=(const RichText& src);

	void Assign(RichText&& src);
	void ClearAll();

	// Paragraphs against the document's own styles.
	void     Cat(const RichPara& para)               { AddPara(para, styles); }
	RichPara Get(int i) const                        { return GetPara(i, styles); }

	// Styles: the zero Uuid is "Default".
	const RichStyleMap& GetStyles() const            { return styles; }
	const RichStyle&    GetStyle(const Uuid& id) const { return Qel::GetStyle(styles, id); }
	Uuid GetStyleId(const String& name) const;
	void SetStyle(const Uuid& id, const RichStyle& style);
	void SetStyles(const RichStyleMap& styles);
	void RemoveStyle(const Uuid& id);
	void MergeStyles(const RichText& other);
	void OverrideStyles(const RichStyleMap& styles, bool match_names, bool keep_missing);

	// The QTF of the page header and footer; a change lays everything out again.
	void SetHeaderQtf(const String& qtf)             { header_qtf = qtf; change_level = 4; }
	void SetFooterQtf(const String& qtf)             { footer_qtf = qtf; change_level = 4; }

	const String& GetPageNumberFormat() const        { return page_number_format; }
	void          SetPageNumberFormat(const String& f) { page_number_format = f; }
	bool          GetNoLinkInk() const               { return no_link_ink; }
	void          SetNoLinkInk(bool b)               { no_link_ink = b; }

	// Held by every layout, measuring, painting and position query of the document.
	Mutex& GetLock() const                           { return lock; }

	// The operations that follow a style change through the paragraphs.
	class StyleChangeOp : public ParaOp {
	public:
		Uuid from, to;
		bool Apply(Para& p) override;
	};
	class SetStylesOp : public ParaOp {
	public:
		explicit SetStylesOp(const RichStyleMap& styles) : styles(styles) {}
		const RichStyleMap& styles;
		bool Apply(Para& p) override;
	};
	class MergeStylesOp : public ParaOp {
	public:
		MergeStylesOp(RichText& target, const RichText& source) : target(target), source(source) {}
		RichText&       target;
		const RichText& source;
		bool Apply(Para& p) override;
	};
	class OverrideStylesOp : public ParaOp {
	public:
		HashMap<Uuid, Uuid> remap;
		bool Apply(Para& p) override;
	};

private:
	mutable Mutex lock;
	RichStyleMap  styles;
	String        page_number_format;
	bool          no_link_ink = false;

	void InstallDefaultStyle();
};

// One paragraph per line of the text, each in the given format; characters below 32 other
// than the tab are dropped.
RichText RichTextFromWString(const WString& text, const RichParaFormat& format = RichParaFormat());

} // namespace Qel
