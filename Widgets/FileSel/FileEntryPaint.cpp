// The name of a file list entry: the extension in its own ink, shortened with a leading
// "..\" or an inner "..." when the cell is too narrow.
#include <Widgets/Widgets.h>

namespace Qel {

static int TextWidth(const wchar *s, int n, Font font)
{
	int w = 0;
	for(int i = 0; i < n; i++)
		w += font.GetCharWidth(s[i]);
	return w;
}

// How many characters from s fit into width; the width left over goes to rest.
static int FitChars(const wchar *s, int n, int width, Font font, int& rest)
{
	int i = 0;
	for(; i < n; i++) {
		int cw = font.GetCharWidth(s[i]);
		if(cw > width)
			break;
		width -= cw;
	}
	rest = width;
	return i;
}

static const wchar *FindSeparator(const wchar *s, const wchar *e)
{
	for(; s < e; s++)
		if(*s == '\\' || *s == '/')
			return s;
	return nullptr;
}

namespace {

// Lays out the name once: with draw off it only finds where the text ends.
struct EntryPainter {
	Draw& w;
	Font  font;
	Color ink, extink;
	bool  draw;
	int   y;

	int Run(int x, const wchar *s, int n, Color c) {
		if(draw && n > 0)
			w.DrawText(x, y, 0, s, n, font, c);
		return x + TextWidth(s, n, font);
	}
	int Text(int x, const char *utf8, Color c) {
		WString t = String(utf8).ToWString();
		return Run(x, t.Begin(), t.GetCount(), c);
	}
	// [s, e) with its extension part starting at ext (e when none).
	int Parts(int x, const wchar *s, const wchar *ext, const wchar *e) {
		x = Run(x, s, int(ext - s), ink);
		return Run(x, ext, int(e - ext), extink);
	}
	// The last resort: the name part cut before "...", the extension kept where it has room.
	int Cut(int x, const wchar *s, const wchar *ext, const wchar *e, int width) {
		int E = TextWidth(ext, int(e - ext), font);
		int L = width - TextWidth(L"...", 3, font);
		int rest;
		if(ext == e || L < 2 * E) {
			x = Run(x, s, FitChars(s, int(e - s), L, font, rest), ink);
			return Text(x, "...", StyleDisabled());
		}
		x = Run(x, s, FitChars(s, int(ext - s), L - E, font, rest), ink);
		x = Text(x, "...", StyleDisabled());
		return Run(x, ext, int(e - ext), extink);
	}
	// Returns the end of the text; whole tells whether it fitted uncut.
	int Name(int x, int width, const wchar *s, const wchar *ext, const wchar *e, bool& whole) {
		int W = TextWidth(s, int(e - s), font);
		whole = W <= width;
		if(whole)
			return Parts(x, s, ext, e);
		if(width < 6 * font.GetCharWidth('.')) {
			int rest;
			return Run(x, s, FitChars(s, int(e - s), width, font, rest), ink);
		}
		if(FindSeparator(s, e)) {
			int dots = TextWidth(L"..\\", 3, font);
			int room = width - dots;
			x = Text(x, "..\\", StyleDisabled());
			const wchar *r = s;
			while(TextWidth(r, int(e - r), font) >= room) {
				const wchar *sep = FindSeparator(r, e);
				if(!sep)
					return Cut(x, r, std::max(ext, r), e, room);
				r = sep + 1;
			}
			return Parts(x, r, std::max(ext, r), e);
		}
		return Cut(x, s, ext, e, width);
	}
};

} // namespace

void PaintFileEntry(Draw& w, int x, int y, int width, const String& name, bool isdir, Font font,
                    Color ink, Color extink, const String& desc, Font descfont, bool justname,
                    Color underline)
{
	WString text = name.ToWString();
	const wchar *s = text.Begin(), *e = text.End();
	const wchar *ext = e;
	if(!isdir) {
		const wchar *sep = nullptr, *dot = nullptr;
		for(const wchar *q = s; q < e; q++)
			if(*q == '\\' || *q == '/')
				sep = q;
			else if(*q == '.')
				dot = q;
		if(dot && (!sep || dot > sep))
			ext = dot + 1;
		if(justname && sep)
			s = sep + 1;
	}
	EntryPainter p{w, font, ink, extink, IsNull(underline), y};
	bool whole;
	if(!IsNull(underline)) {
		int end = p.Name(x, width, s, ext, e, whole);
		w.FillRect(x, y + font.GetAscent() + 1, end - x, 1, underline);
		p.draw = true;
	}
	int end = p.Name(x, width, s, ext, e, whole);
	if(whole && !desc.IsEmpty() && IsNull(underline))
		DrawTextWithEllipsisUtf8(w, end, y, x + width - end, desc, "...", descfont, extink);
}

} // namespace Qel
