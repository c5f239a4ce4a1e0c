// XmlReader: a pull reader of XML text, one token at a time, over a NUL-terminated text or a
// Stream, steered by test-and-consume operations. XmlError is the exception of all XML code.
#pragma once

namespace Qel {

class XmlError : public Exc {
public:
	XmlError(const char *message) : Exc(message) {}
	XmlError(const String& message) : Exc(message) {}
};

// The kinds of the reader's tokens and of the tree's nodes.
namespace XmlKind {
enum : int {
	Document = 0, Tag = 1, EndTag = 2, Text = 3, Declaration = 4, Instruction = 5, Comment = 6,
	EndOfInput = 7, None = INT_MIN,
};
}

// Elements nested deeper than this are an error of the reader, of the tree and of the
// mappings, well before the 512 KB stacks of the lookup threads run out.
enum { XML_MAX_DEPTH = 1000 };

class XmlReader : NoCopy {
public:
	struct Nesting : Moveable<Nesting> {
		String tag;
		bool   preserve = false;
	};

	XmlReader(const char *text);
	XmlReader(Stream& in);
	~XmlReader();

	void AddEntity(const String& name, const String& text) { entities.Add(name, text); }
	void SetKeepWhiteSpace(bool b = true)   { keepWhiteSpace = b; }
	void SetTolerant(bool b = true)         { tolerant = b; }
	void SetFlat(bool b = true)             { flat = b; }

	int  GetLine() const                    { return lineNo; }
	int  GetColumn() const;

	bool IsTag() const                      { return kind == XmlKind::Tag; }
	bool IsEnd() const                      { return kind == XmlKind::EndTag; }
	bool IsDecl() const                     { return kind == XmlKind::Declaration; }
	bool IsPI() const                       { return kind == XmlKind::Instruction; }
	bool IsComment() const                  { return kind == XmlKind::Comment; }
	bool IsEof() const                      { return kind == XmlKind::EndOfInput; }
	bool IsText() const;
	int  GetKind() const                    { return kind; }

	// Start tags.
	String ReadTag(bool next = true);
	bool   TryTag(const char *name);
	bool   TryTag(const String& name);
	void   PassTag(const char *name);
	void   PassTag(const String& name)      { PassTag(name.Begin()); }
	bool   TryTagElseSkip(const char *name);
	bool   SeekTag(const char *name);

	// Attributes of the entered element.
	String GetAttr(const char *name) const; // "" when absent
	bool   HasAttr(const char *name) const;
	int    IntAttr(const char *name, int def = INT_NULL) const;
	double DoubleAttr(const char *name, double def = DOUBLE_NULL) const;
	HashMap<String, String> TakeAttrs();

	// End tags and skipping.
	bool   End();
	void   PassEnd();
	bool   End(const char *name);
	bool   End(const String& name)          { return End(name.Begin()); }
	void   PassEnd(const char *name);
	String ReadEnd(bool next = true);
	void   Skip();
	void   SkipEnd();
	bool   TrySkipTag(const char *name);
	void   PassTagSkipped(const char *name);

	// Text and the other tokens.
	String ReadText();
	String ReadElementText();
	String ReadDecl(bool next = true);
	String ReadPI(bool next = true);
	String ReadComment(bool next = true);

private:
	HashMap<String, String> entities;
	Stream     *in = nullptr;
	char       *buffer = nullptr;
	int         len = INT_MAX;
	int         columnCarry = 0;
	const char *begin = nullptr;
	const char *cursor = nullptr;
	String      enteredAttr1Name;
	String      enteredAttr1Value;
	HashMap<String, String> enteredAttrs;
	Vector<Nesting> stack;
	int         kind = XmlKind::None;
	String      attr1Name;
	String      attr1Value;
	HashMap<String, String> attrs;
	String      tagtext;
	String      text;
	bool        emptyTag = false;
	bool        preserve = false;
	bool        keepWhiteSpace = false;
	bool        tolerant = false;
	bool        flat = false;
	int         lineNo = 1;
	byte        charset = 0;
	byte        inputCharset = CHARSET_UTF8;
	// Below this point of the window at least 255 bytes follow or the input ends within it.
	const char *safe = nullptr;
	const char *text0 = nullptr; // the text read, for starting over
	String      heldError;       // the first token's error, for a stream's first advance

	class Collector;

	void   Init();
	void   First();
	void   Next();
	void   ReadMarkup();
	String ReadName();
	void   ReadStartTag();
	void   ReadAttrValue(Collector& out, int quote);
	void   ReadEntity(Collector& out);
	void   ReadUntil(String& out, const char *marker, int n, const char *error);
	void   Enter();
	void   SetSafe();
	void   Lookahead();
	bool   More();
	void   SkipBlanks();
	void   SetEncoding();
	const String *FindEnteredAttr(const char *name) const;
};

} // namespace Qel
