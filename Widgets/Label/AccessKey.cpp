/*
 * Finds a caption's access key and tests key presses against it. ExtractAccessKey takes an
 * explicit mark out of the text, ChooseAccessKey picks a letter whose bit is not yet in the
 * caller's used mask, and MatchAccessKey compares either result with Alt plus that key.
 */
#include <Widgets/Widgets.h>

namespace Qel {

static int KeyOf(int c)
{
	return ToAsciiChar(ToUpper(byte(c), CHARSET_DEFAULT));
}

String EscapeAccessKeys(const String& text)
{
	String r;
	for(const char *s = text; *s; s++) {
		if(*s == '&')
			r.Cat('&');
		r.Cat(*s);
	}
	return r;
}

// "&&" stands for one literal '&' and marks nothing, so an escaped caption keeps no key.
dword ExtractAccessKey(const char *text, String& label)
{
	bool rich = *text == 1;
	dword key = 0;
	String r;
	for(const char *s = text; *s;) {
		bool marker = *s == 8 || (*s == '&' && !rich);
		if(marker && s[1] && s[1] != '&') {
			// r holds the label so far: "E&xit" gives position 2, key 'X' and label "Exit".
			key = (dword(r.GetLength() + 1) << 16) | dword(KeyOf(s[1]));
			s++;
			continue;
		}
		r.Cat(*s);
		if(marker && s[1] == '&' && *s == '&') {
			s += 2;
			continue;
		}
		s++;
	}
	label = r;
	label.Shrink();
	return key;
}

dword ChooseAccessKey(const char *text, dword used)
{
	for(const char *s = text; *s; s++)
		if(*s >= 'A' && *s <= 'Z' && !(AccessKeyBit(*s) & used))
			return (dword(s - text + 1) << 16) | dword(*s);
	for(int pass = 0; pass < 2; pass++)
		for(const char *s = text; *s; s++) {
			int c = ToUpper(byte(*s), CHARSET_DEFAULT);
			if(c >= 'A' && c <= 'Z' && (pass || (c != 'I' && c != 'L')) && !(AccessKeyBit(c) & used))
				return dword(c);
		}
	return 0;
}

bool MatchAccessKey(dword accessKey, dword key)
{
	return accessKey && key == dword(ToUpper(byte(accessKey), CHARSET_DEFAULT)) + (K_ALT | K_VIRTUAL);
}

} // namespace Qel
