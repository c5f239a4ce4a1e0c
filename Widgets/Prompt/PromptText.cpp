// The plain-text message of the prompts: its QTF taken down to text, wrapped at spaces.
#include <Widgets/Widgets.h>

namespace Qel {

// Escapes, format brackets, paragraph ends and raw runs; table cells become spaces. Objects
// and fields show as nothing.
WString QtfToPlainText(const char *qtf)
{
	String out;
	const char *s = qtf ? qtf : "";
	while(*s) {
		if(*s == '`' && s[1]) {
			out.Cat(s[1]);
			s += 2;
		}
		else if(*s == '\1') {
			const char *e = strchr(s + 1, '\1');
			if(!e)
				e = s + strlen(s);
			out.Cat(s + 1, int(e - s - 1));
			s = *e ? e + 1 : e;
		}
		else if(*s == '[') {
			// The format commands end at the first space; "[ " has none.
			s++;
			while(*s && *s != ' ' && *s != ']') {
				if(*s == '`' && s[1])
					s++;
				s++;
			}
			if(*s == ' ')
				s++;
		}
		else if(*s == ']')
			s++;
		else if(*s == '&') {
			out.Cat('\n');
			s++;
		}
		else if((s[0] == '{' && s[1] == '{') || (s[0] == '}' && s[1] == '}'))
			s += 2;
		else if((s[0] == ':' && s[1] == ':') || (s[0] == '|' && s[1] == '|')) {
			out.Cat(' ');
			s += 2;
		}
		else
			out.Cat(*s++);
	}
	return out.ToWString();
}

// Every character the markup could read as a command is escaped; line ends become paragraph
// ends.
String PlainTextToQtf(const char *text)
{
	String out;
	for(const char *s = text ? text : ""; *s; s++) {
		byte c = *s;
		if(c == '\n')
			out.Cat('&');
		else if(c == '\r')
			continue;
		else if(c < 128 && !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) && c != ' ') {
			out.Cat('`');
			out.Cat(c);
		}
		else
			out.Cat(c);
	}
	return out;
}

PromptTextCtrl::PromptTextCtrl()
{
	font = StdFont();
	SetTransparent();
	SetWantsFocus(false);
}

PromptTextCtrl& PromptTextCtrl::SetQtf(const char *qtf)
{
	return SetPlain(QtfToPlainText(qtf));
}

PromptTextCtrl& PromptTextCtrl::SetPlain(const WString& t)
{
	text = t;
	Invalidate();
	return *this;
}

// The lines of the text at width cx: paragraphs break at their ends, and where a word would
// pass cx at the space before it; a word wider than cx stands alone on its line.
Vector<WString> PromptTextCtrl::Lines(int cx) const
{
	Vector<WString> lines;
	const wchar *s = text.Begin(), *e = text.End();
	while(s <= e) {
		const wchar *pe = s;
		while(pe < e && *pe != '\n')
			pe++;
		const wchar *b = s;
		while(true) {
			int w = 0;
			const wchar *brk = nullptr, *q = b;
			for(; q < pe; q++) {
				if(*q == ' ')
					brk = q;
				w += font.GetCharWidth(*q);
				if(w > cx && brk)
					break;
			}
			if(q >= pe) {
				lines.Add(WString(b, int(pe - b)));
				break;
			}
			lines.Add(WString(b, int(brk - b)));
			b = brk + 1;
		}
		s = pe + 1;
	}
	return lines;
}

int PromptTextCtrl::NaturalWidth() const
{
	int best = 0;
	for(const WString& l : Lines(INT_MAX))
		best = std::max(best, GetTextSize(l.Begin(), font, l.GetCount()).cx);
	return best;
}

int PromptTextCtrl::HeightAt(int cx) const
{
	return Lines(cx).GetCount() * (font.GetAscent() + font.GetDescent() + font.GetExternalLeading());
}

void PromptTextCtrl::PaintView(Draw& w)
{
	int y = 0;
	int lh = font.GetAscent() + font.GetDescent() + font.GetExternalLeading();
	for(const WString& l : Lines(ViewSize().cx)) {
		w.DrawText(0, y, 0, l.Begin(), l.GetCount(), font, StyleText());
		y += lh;
	}
}

} // namespace Qel
