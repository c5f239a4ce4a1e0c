// Texts of mail and the web: quoted-printable, Base64 (RFC 4648, no line breaks), HTML
// escaping and the MIME names of the character sets.
#pragma once

namespace Qel {

// Soft line breaks after 71 output bytes; LF becomes CR LF, a lone CR is dropped.
String QPEncode(const char *text);
// With underscoreAsBlank, '_' is a blank (the encoded-word form of mail headers).
String QPDecode(const char *text, bool underscoreAsBlank = false);

String Base64Encode(const char *begin, const char *end);
String Base64Encode(const char *s, int length);
String Base64Encode(const String& s);
// Skips bytes 0 to 32; stops at any other byte outside the alphabet, '=' included.
String Base64Decode(const char *begin, const char *end);
String Base64Decode(const char *s, int length);
String Base64Decode(const String& s);

// &quot; &amp; &lt; &gt;, byte 31 as &nbsp; and bytes 1 to 30 as &#N;.
String HtmlEscape(const char *text);

// "ISO-8859-2", "windows-1250", "UTF-8", ...; 0 is the default set; empty for a set
// without a MIME name.
String MimeCharsetName(byte charset);

} // namespace Qel
