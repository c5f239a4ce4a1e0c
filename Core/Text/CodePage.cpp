// Texts between the default character set and Windows code pages or UTF-16 system texts.
#include <Core/Core.h>

#include <windows.h>

namespace Qel {

// Converts through UTF-16 with the Windows code page functions and gives the text back unchanged
// when it is empty or the system call yields nothing. The ANSI and OEM variants only supply the
// code page.
String ToCodePage(const String& s, int codepage) {
	WString w = s.ToWString();
	if(w.GetLength() == 0)
		return s;
	// The product is taken in 64 bits because from 429496730 units on it exceeds INT_MAX; the
	// buffer size is then capped.
	int64 room = (int64)5 * w.GetLength();
	StringBuffer b(room < INT_MAX ? (int)room : INT_MAX - 1);
	int n = WideCharToMultiByte(codepage, 0, w.Begin(), w.GetLength(), b.Begin(), b.GetLength(),
	                            nullptr, nullptr);
	if(n <= 0)
		return s;
	b.SetLength(n);
	return String(b);
}

String ToAnsiCodePage(const String& s) {
	return ToCodePage(s, CP_ACP);
}

String FromCodePage(const String& s, int codepage) {
	int n = s.GetLength();
	if(n == 0)
		return s;
	WStringBuffer b;
	b.SetLength(n);
	int wn = MultiByteToWideChar(codepage, MB_PRECOMPOSED, s.Begin(), n, b.Begin(), n);
	if(wn <= 0)
		return s;
	b.SetLength(wn);
	return WString(b).ToString();
}

String FromAnsiCodePage(const String& s) {
	return FromCodePage(s, CP_ACP);
}

String FromOemCodePage(const String& s) {
	return FromCodePage(s, CP_OEMCP);
}

WString ToWide(const char *s) {
	return s ? ToWString(s, (int)strlen(s), CHARSET_DEFAULT) : WString();
}

String WideToString(const wchar *s) {
	return FromWString(s); // null counts as empty
}

} // namespace Qel
