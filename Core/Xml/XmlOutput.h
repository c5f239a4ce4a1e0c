// XML text as Strings: escaping of text and attribute values (always written as UTF-8), the
// declaration, document types, instructions, comments, and XmlTag, the builder of one element
// that indents nested XML by a tab per level.
#pragma once

namespace Qel {

// Appends c escaped; charset is a resolved set number. With controls on, tab, line feed and
// carriage return become character references too (as attribute values need).
void   XmlEscapeChar(StringBuffer& out, byte c, byte charset, bool controls);
String XmlEscape(const char *text, byte charset = 0, bool controls = false);
String XmlEscape(const char *begin, const char *end, byte charset = 0, bool controls = false);
String XmlEscape(const String& text, byte charset = 0, bool controls = false);
// Whether the text loses white space when read back without "xml:space" preservation.
bool   XmlTextNeedsPreserve(const String& text);

String XmlHeader(const char *encoding = "UTF-8", const char *version = "1.0",
                 const char *standalone = nullptr);
String XmlDecl(const char *text);
String XmlDocType(const char *name);
String XmlPI(const char *text);
String XmlComment(const char *text);
String XmlDoc(const char *name, const char *body);

class XmlTag : public Moveable<XmlTag> {
public:
	XmlTag() {}
	XmlTag(const char *name)                  { Tag(name); }

	XmlTag& Tag(const char *name);

	XmlTag& operator()(const char *attr, const char *value);
	XmlTag& operator()(const char *attr, int value);
	XmlTag& operator()(const char *attr, double value);

	String operator()() const;                // the empty element
	String operator()(const char *body) const;
	String Text(const char *text, byte charset = 0) const;
	String PreservedText(const char *text, byte charset = 0) const;

	const String& GetTag() const              { return tag; }
	const String& GetEnd() const              { return end; }

private:
	String tag; // "<" name and the attributes so far, without the closing ">"
	String end; // "</" name ">"
};

} // namespace Qel
