// CParser: a lexer for C-like text that skips white space and comments (optionally nested)
// and reads identifiers, numbers in any base, doubles and string literals with C escapes.
// Failed reads throw CParser::Error, whose message starts with the file name and
// "(line,col): ".
#pragma once

namespace Qel {

class CParser {
public:
	class Error : public Exc {
	public:
		Error(const String& message) : Exc(message) {}
	};

	struct Pos {
		const char *term = nullptr;
		const char *wspc = nullptr;
		const char *lineptr = nullptr;
		int         line = 1;
		String      fn;

		int GetColumn(int tabsize = 4) const;
	};

	CParser() {}
	CParser(const char *text) { Set(text); }
	CParser(const char *text, const char *fn, int line = 1) { Set(text, fn, line); }

	void Set(const char *text)                     { Set(text, nullptr, 1); }
	void Set(const char *text, const char *fn, int line = 1);

	Pos  GetPos() const;
	void SetPos(const Pos& pos);
	int  GetColumn(int tabsize = 4) const          { return GetPos().GetColumn(tabsize); }
	int  GetLine() const                           { return line; }
	const String& GetFileName() const              { return fn; }
	const char *GetPtr() const                     { return term; }
	const char *GetSpacePtr() const                { return wspc; }
	bool IsEof() const                             { return !term || !*term; }

	void SkipComments(bool on = true);
	void NestComments(bool on = true);
	void NoSkipSpaces()                            { skipspaces = false; }
	void SkipSpaces(bool on)                       { skipspaces = on; }
	void UnicodeEscape(bool on = true)             { uescape = on; }
	void SkipSpaces();

	bool IsChar(int c) const                       { return term && (byte)*term == c; }
	bool Char(int c); // passes c when it is there
	bool IsId() const;
	bool IsId(const char *id) const;
	bool MatchId(const char *id);
	bool IsNumber(int base = 10) const;
	bool IsSignedNumber() const;
	bool IsDouble() const;
	bool IsString() const                          { return IsChar('\"'); }

	void   PassChar(int c);
	void   PassChar2(int c1, int c2);
	void   PassChar3(int c1, int c2, int c3);
	void   PassId(const char *id);
	String ReadId();
	String ReadQualifiedId();
	int    ReadSign();
	dword  ReadNumber(int base = 10);
	uint64 ReadNumber64(int base = 10);
	int    ReadSigned();
	int    ReadInt(int min, int max);
	int64  ReadSigned64();
	int64  ReadInt64(int64 min, int64 max);
	double ReadDouble();
	String ReadOneString(int delim = '\"', bool checkEnd = true);
	String ReadOneString(bool checkEnd)            { return ReadOneString('\"', checkEnd); }
	String ReadStringLiteral(int delim = '\"', bool checkEnd = true);
	String ReadString(bool checkEnd = true)        { return ReadStringLiteral('\"', checkEnd); }
	int    GetChar();
	void   SkipTerm();
	// Passes n bytes the caller has read itself (no line break among them), then white space.
	void   PassBytes(int n)                        { term += n; Spaces(); }

	[[noreturn]] void ThrowError(const char *text) const;
	[[noreturn]] void ThrowError(const String& text) const { ThrowError(text.Begin()); }

private:
	const char *term = nullptr;    // the next character to read
	const char *wspc = nullptr;    // after the last token passed, before its white space
	const char *lineptr = nullptr; // the start of the current line
	int         line = 1;
	String      fn;
	bool        skipspaces = true;
	bool        skipcomments = true;
	bool        nestcomments = false;
	bool        uescape = true;

	void   DoSpaces();             // after a token: wspc, then the white space
	void   Spaces()                { if(skipspaces) DoSpaces(); }
	uint64 ReadMagnitude(int base, uint64 limit);
	int64  ReadSignedMagnitude(uint64 positive, uint64 negative);
};

// "\2" name "\3" line "\3" column "\2": sets the file name and position for CParser.
String MakeSourceMarker(const char *fn, int line, int column);
String PosMarker(const CParser::Pos& pos, int tabsize = 4);

} // namespace Qel
