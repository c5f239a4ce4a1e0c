// QTF, the text form of rich text: the reader (RichQtfParser, ParseQtf), the writer
// (WriteQtf) and the small helpers that put plain text and colours into QTF.
#pragma once

namespace Qel {

// Flags of WriteQtf.
enum {
	QTF_BODY = 1,           // the paragraphs and tables, not only the header, footer and styles
	QTF_NOSTYLES = 4,       // every paragraph against the default format, no style references
	QTF_CRLF = 8,           // line breaks between paragraphs and inside long ones
	QTF_NOCHARSET = 0x10,   // no character-set code in the outer bracket
	QTF_NOLANG = 0x20,      // no language code in the outer bracket
};

class RichQtfParser {
public:
	// Thrown after the error paragraph is in the document; never leaves ParseQtf.
	class Exc {};

	explicit RichQtfParser(void *context = nullptr);

	void      Parse(const char *qtf, int accesskey);
	RichText& GetResult()                             { return target; }

private:
	struct Bracket {
		RichParaFormat format;
		byte           charset;
	};
	struct TableState {
		RichCellFormat format;
		int            vspan = 0;
		int            hspan = 0;    // in a simple table: the cell's relative width
		RichTxt        text;
		RichTable      table;
		int            cell = 0;     // cells stored so far
		Vector<int>    rows;         // simple tables: cells stored per row
	};

	void          *context;
	const char    *term = "";
	WString        text;           // pending characters
	RichPara       paragraph;
	RichTable      pending_table;
	bool           just_closed = false;
	bool           page_break = false;
	int            para_depth = 0;      // the fewest brackets open since the paragraph began
	bool           closing_taken = false; // an empty paragraph took its format at a "]"
	int            accesskey = 0;
	RichParaFormat format;
	byte           charset;
	OwnerArray<Bracket>    brackets;
	Vector<Uuid>           style_id;
	Vector<int>            style_next;
	OwnerArray<TableState> tables;
	bool           simple = false;
	RichText       target;

	bool   Key(int c)                                 { return *term == c ? (term++, true) : false; }
	bool   Key2(int c, int d);
	bool   Key2(int c)                                { return Key2(c, c); }
	int    ReadNumber();
	int    ReadUnsigned();
	int    ReadRequiredUnsigned();
	String ReadText(int end)                          { return ReadTextPair(end, -1); }
	String ReadTextPair(int a, int b);
	Color  ReadColor();
	int    ReadUtf8();
	void   ReadFormatCommand(RichParaFormat& f);
	void   ReadStyleRef(RichParaFormat& f);
	void   ReadTab(RichParaFormat& f);
	void   ReadTextRun();
	void   ReadRaw();
	void   ReadStyle();
	void   ReadField();
	void   ReadObject();
	void   ReadCellFormat(bool simple_table);
	void   OpenTable();
	void   OpenSimpleTable();
	void   AddChar(int code);
	void   Flush();
	void   FlushParagraph();
	void   TakeFormat()                               { paragraph.format = format; }
	void   CloseBracket();
	void   NextCell();
	void   EndTable();
	void   EndSimpleTable();
	void   Finish();
	RichTxt& CurrentText();
	TableState& Table();
	[[noreturn]] void Error(const char *message);
	void   SetStyleFormat(const Uuid& id);
};

RichText ParseQtf(const char *qtf, int accesskey = 0, void *context = nullptr);
bool     TryParseQtf(RichText& target, const char *qtf, int accesskey = 0, void *context = nullptr);

String WriteQtf(const RichText& text, byte charset = CHARSET_UTF8, int flags = QTF_BODY);
String PlainToQtf(const char *text);
String PlainToQtfTabs(const char *text);
String QtfColorCode(Color c);
String QtfOfObject(const RichObject& object);
String QtfObjectReference(unsigned number);

// The markup's shared tables: the palette colour of a code byte (white for other letters,
// red 128 for other bytes), the heights of the size digits, and the plain characters that
// need no escape.
Color       QtfPaletteColor(int c);
extern const int QtfSizeCode[10];
const bool *QtfPlainCharClass();
int         QtfGuiFontHeight();

} // namespace Qel
