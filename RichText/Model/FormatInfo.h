// The common formatting of a range (RichFormatInfo: a format and masks of the attributes that
// hold one value over the range) and the saved formatting of a range without its text.
#pragma once

namespace Qel {

struct RichFormatInfo : RichParaFormat {
	enum {
		BOLD = 0x0001, ITALIC = 0x0002, UNDERLINE = 0x0004, FACE = 0x0008, HEIGHT = 0x0010,
		LANGUAGE_APPLY = 0x0020, INK = 0x0040, PAPER = 0x0080, LINK = 0x0100, SCRIPT = 0x0200,
		CAPITALS = 0x0400, STRIKEOUT = 0x0800, LANGUAGE = 0x1000, INDEX_ENTRY = 0x2000,
		DASHED = 0x4000, NOAA = 0x8000,
	};
	enum : dword {
		ALIGN = 0x80000000, SPACE_BEFORE = 0x40000000, LEFT_MARGIN = 0x20000000,
		INDENT = 0x10000000, RIGHT_MARGIN = 0x08000000, SPACE_AFTER = 0x04000000,
		TAB_SIZE = 0x02000000, BULLET = 0x01000000, NEW_PAGE = 0x00800000, KEEP = 0x00400000,
		TABS = 0x00200000, STYLE = 0x00100000, LABEL = 0x00080000, KEEP_NEXT = 0x00040000,
		ORPHAN = 0x00020000, NUMBERING = 0x00010000, SPACING = 0x00008000, RULER = 0x00004000,
		RULER_INK = 0x00002000, RULER_STYLE = 0x00001000, NEW_HDRFTR = 0x00000800,
	};

	dword charvalid = 0;
	dword paravalid = 0;

	void Set(const RichParaFormat& f);
	void SetCharFormat(const RichCharFormat& f);
	void CombineChar(const RichCharFormat& f);
	void CombinePara(const RichParaFormat& f);
	void ApplyChar(RichCharFormat& f) const;
	void ApplyPara(RichParaFormat& f) const;
	void ApplyStyle(RichPara& p, const RichStyleMap& styles) const;
	void ApplyToPara(RichPara& p, const RichStyleMap& styles) const;
};

struct RichFormatting {
	Vector<Uuid>   styles;
	Vector<String> paras;
};

} // namespace Qel
