// CParser: white space, comments and position markers, tests, and the reads of identifiers,
// numbers, doubles and string literals.
#include <Core/Core.h>
#include "../Format/Decimal.h"

namespace Qel {

namespace {

bool IsAlpha(int c)    { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsDigit(int c)    { return c >= '0' && c <= '9'; }
bool IsIdStart(int c)  { return IsAlpha(c) || c == '_' || c == '$'; }
bool IsIdChar(int c)   { return IsIdStart(c) || IsDigit(c); }

// 0..35 for digits and letters, 255 otherwise.
int DigitValue(int c) {
	if(IsDigit(c))
		return c - '0';
	if(c >= 'a' && c <= 'z')
		return c - 'a' + 10;
	if(c >= 'A' && c <= 'Z')
		return c - 'A' + 10;
	return 255;
}

// A byte that CParser's signed tests skip: its signed value is below 33.
bool IsLow(int c) { return (signed char)c < 33 && c != 0; }

} // namespace

// The text is not copied: term, wspc and lineptr point into the caller's buffer, which must
// outlive the parser and its saved positions. A null text is allowed and reads as the end.
void CParser::Set(const char *text, const char *name, int ln) {
	term = wspc = lineptr = text;
	line = ln;
	fn = name ? name : "";
	if(skipspaces)
		SkipSpaces();
}

CParser::Pos CParser::GetPos() const {
	Pos p;
	p.term = term;
	p.wspc = wspc;
	p.lineptr = lineptr;
	p.line = line;
	p.fn = fn;
	return p;
}

void CParser::SetPos(const Pos& p) {
	term = p.term;
	wspc = p.wspc;
	lineptr = p.lineptr;
	line = p.line;
	fn = p.fn;
	// The white space is skipped again under the current settings, which may differ from those in
	// force when the position was saved; wspc then starts at the restored term.
	if(skipspaces) {
		wspc = term;
		SkipSpaces();
	}
}

int CParser::Pos::GetColumn(int tabsize) const {
	if(!lineptr || !term)
		return 1;
	int col = 1;
	for(const char *s = lineptr; s < term; s++) {
		// A tab moves to the next stop: with tabsize 4, columns 1 to 4 all lead to column 5.
		if(*s == '\t')
			col = col + tabsize - ((col + tabsize - 1) % tabsize);
		else if(*s == 2) {
			// A marker: its characters do not count; each byte 3 gives the number after it.
			for(s++; s < term && *s != 2; s++)
				if(*s == 3)
					col = ScanInt(s + 1);
			if(IsNull(col))
				col = 1;
		}
		else
			col++;
	}
	return col;
}

void CParser::SkipComments(bool on) {
	skipcomments = on;
	term = wspc;
	SkipSpaces();
}

void CParser::NestComments(bool on) {
	nestcomments = on;
	term = wspc;
	SkipSpaces();
}

// Leaves term on the first byte that is neither white space, comment nor marker, keeping line and
// lineptr in step with each line feed passed. The NUL also stops it, so an unterminated comment
// ends quietly at the end of the text.
void CParser::SkipSpaces() {
	if(!term)
		return;
	for(;;) {
		int c = (byte)*term;
		if(c == '/' && skipcomments && term[1] == '*') {
			term += 2;
			int depth = 1;
			while(*term) {
				if(*term == '*' && term[1] == '/') {
					term += 2;
					if(!nestcomments || --depth == 0)
						break;
				}
				else if(nestcomments && *term == '/' && term[1] == '*') {
					term += 2;
					depth++;
				}
				else if(*term++ == '\n') {
					line++;
					lineptr = term;
				}
			}
		}
		else if(c == '/' && skipcomments && term[1] == '/') {
			// Stops before the line feed, which the white space branch then passes and counts.
			while(*term && *term != '\n')
				term++;
		}
		else if(c == 2) {
			// A position marker: a file name, then byte 2, or byte 3 and a line number.
			fn.Clear();
			for(term++; *term && *term != 2 && *term != 3; term++)
				fn.Cat(*term);
			if(*term == 3) {
				int l = ScanInt(term + 1);
				if(!IsNull(l))
					line = l;
				while(*term && *term != 2)
					term++;
			}
			if(*term == 2)
				term++;
		}
		else if(c >= 1 && c <= 32) {
			if(*term++ == '\n') {
				line++;
				lineptr = term;
			}
		}
		else
			return;
	}
}

// wspc is set before anything is skipped, so it marks the end of the token just read. The test on
// the next byte merely saves a call; it must admit each byte that SkipSpaces can act on, markers
// included.
void CParser::DoSpaces() {
	wspc = term;
	if(term && ((byte)*term < 33 || *term == '/'))
		SkipSpaces();
}

void CParser::ThrowError(const char *text) const {
	// The position is that of term at the time of the throw, so a check made before term moves
	// reports the offending token. The name and text stay out of the format string, so a '%' in
	// them is harmless.
	throw Error(fn + Sprintf("(%d,%d): ", line, GetColumn(4)) + text);
}

bool CParser::Char(int c) {
	if(!IsChar(c))
		return false;
	term++;
	Spaces();
	return true;
}

bool CParser::IsId() const { return term && IsIdStart((byte)*term); }

bool CParser::IsId(const char *id) const {
	if(!term)
		return false;
	size_t n = strlen(id);
	// The byte after the match must not continue an identifier: "for" does not match "format". It
	// is read only when all n bytes agreed, so never beyond the terminating NUL.
	return strncmp(term, id, n) == 0 && !IsIdChar((byte)term[n]);
}

bool CParser::MatchId(const char *id) {
	if(!IsId(id))
		return false;
	term += strlen(id);
	Spaces();
	return true;
}

// DigitValue gives 255 for a non-digit, which is above any base up to 36. In base 16 a word such
// as "face" counts as a number.
bool CParser::IsNumber(int base) const { return term && DigitValue((byte)*term) < base; }

bool CParser::IsSignedNumber() const {
	if(!term)
		return false;
	const char *s = term;
	if(*s == '-' || *s == '+')
		for(s++; IsLow((byte)*s); s++)
			;
	return IsDigit((byte)*s);
}

// Looks ahead without moving term, and accepts a sign and a leading point, each with blanks after
// it: "-.5" and "- 5" both pass.
bool CParser::IsDouble() const {
	if(!term)
		return false;
	const char *s = term;
	if(*s == '-' || *s == '+')
		for(s++; IsLow((byte)*s); s++)
			;
	if(*s == '.')
		for(s++; IsLow((byte)*s); s++)
			;
	return IsDigit((byte)*s);
}

void CParser::PassChar(int c) {
	if(!IsChar(c))
		ThrowError(Sprintf("missing '%c'", c));
	term++;
	Spaces();
}

void CParser::PassChar2(int c1, int c2) {
	// The tests stop at the first mismatch, so a text that ends early is not read past its NUL.
	// The two characters must be adjacent: "= =" does not pass for "==".
	if(!term || (byte)term[0] != c1 || (byte)term[1] != c2)
		ThrowError(Sprintf("missing '%c%c'", c1, c2));
	term += 2;
	Spaces();
}

void CParser::PassChar3(int c1, int c2, int c3) {
	if(!term || (byte)term[0] != c1 || (byte)term[1] != c2 || (byte)term[2] != c3)
		ThrowError(Sprintf("missing '%c%c%c'", c1, c2, c3));
	term += 3;
	Spaces();
}

void CParser::PassId(const char *id) {
	if(!MatchId(id))
		ThrowError(Sprintf("missing '%s'", id));
}

String CParser::ReadId() {
	if(!IsId())
		ThrowError("missing id");
	const char *b = term;
	while(IsIdChar((byte)*term))
		term++;
	String r(b, term);
	Spaces();
	return r;
}

// Takes template arguments along with the name. Blanks and commas belong to it only inside angle
// brackets: in "Map<A, List<B>>::Node x" depth goes 1, 2, 1, 0, and the blank after Node ends the
// name.
String CParser::ReadQualifiedId() {
	if(!term || !(IsAlpha((byte)*term) || *term == '_' || *term == '$'))
		ThrowError("missing id");
	const char *b = term++;
	int depth = 0;
	for(;;) {
		int c = (byte)*term;
		if(IsAlpha(c) || IsDigit(c) || c == '_' || c == ':')
			term++;
		else if(c == '<') {
			depth++;
			term++;
		}
		else if(c == '>' && depth > 0) {
			depth--;
			term++;
		}
		else if(depth > 0 && (c == ' ' || c == ','))
			term++;
		else
			break;
	}
	String r(b, term);
	Spaces();
	return r;
}

int CParser::ReadSign() {
	int sign = 1;
	if(IsChar('-')) {
		sign = -1;
		term++;
	}
	else if(IsChar('+'))
		term++;
	// SkipSpaces is called directly, so white space after the sign is passed even when skipping
	// between tokens is off.
	wspc = term;
	SkipSpaces();
	return sign;
}

uint64 CParser::ReadMagnitude(int base, uint64 limit) {
	if(!IsNumber(base))
		ThrowError("missing number");
	uint64 v = 0;
	for(int d; (d = DigitValue((byte)*term)) < base; term++) {
		// Tests before multiplying, so v * base + d can neither wrap nor exceed limit. For limit
		// 4294967295 and v = 429496729, a 5 gives 4294967290 / 10 = 429496729 and passes; a 6
		// gives 429496728 and throws.
		if(v > (limit - d) / base)
			ThrowError("number is too big");
		v = v * base + d;
	}
	Spaces();
	return v;
}

dword CParser::ReadNumber(int base) { return (dword)ReadMagnitude(base, 0xFFFFFFFFULL); }

uint64 CParser::ReadNumber64(int base) { return ReadMagnitude(base, ~0ULL); }

// Two limits are needed because the negative range reaches one further than the positive. Negating
// as unsigned lets -9223372036854775808 through without signed overflow.
int64 CParser::ReadSignedMagnitude(uint64 positive, uint64 negative) {
	int sign = ReadSign();
	uint64 v = ReadMagnitude(10, ~0ULL);
	if(v > (sign < 0 ? negative : positive))
		ThrowError("number is too big");
	return sign < 0 ? (int64)(0 - v) : (int64)v;
}

int CParser::ReadSigned() { return (int)ReadSignedMagnitude(2147483647, 2147483648ULL); }

int CParser::ReadInt(int min, int max) {
	int v = ReadSigned();
	if(v < min || v > max)
		ThrowError("number is out of range");
	return v;
}

int64 CParser::ReadSigned64() {
	return ReadSignedMagnitude(9223372036854775807ULL, 9223372036854775808ULL);
}

int64 CParser::ReadInt64(int64 min, int64 max) {
	int64 v = ReadSigned64();
	if(v < min || v > max)
		ThrowError("number is out of range");
	return v;
}

// Reads the digits as decimal text and converts them once, to the nearest double; the
// blanks this reader allows after the sign, the point and the "e" sit outside the digits.
double CParser::ReadDouble() {
	bool negative = IsChar('-');
	if(IsChar('-') || IsChar('+'))
		term++;
	wspc = term;
	SkipSpaces();
	if(!term || !(IsDigit((byte)*term) || *term == '.'))
		ThrowError("missing number");
	const char *begin = term;
	DecimalNumber n;
	int taken = 0;
	// Leading zeros are passed first, so that taken stays 0 until a significant digit appears; the
	// fraction below relies on that.
	while(*term == '0')
		term++;
	term = TakeDecimalDigits(term, n, taken, 0);
	const char *gap = nullptr, *gapEnd = nullptr; // the white space after the point
	if(*term == '.') {
		gap = ++term;
		if(skipspaces)
			SkipSpaces();
		gapEnd = term;
		// While no significant digit has been taken, a zero after the point only lowers the
		// exponent: "0.005" lowers it by two before the 5 is read.
		if(taken == 0)
			for(; *term == '0'; term++)
				n.exponent--;
		term = TakeDecimalDigits(term, n, taken, -1);
	}
	// Marks the end before the exponent part, which is why DecimalText receives the exponent as a
	// separate number.
	const char *mantissaEnd = term;
	int64 exponent = 0;
	if(*term == 'e' || *term == 'E') {
		term++;
		if(skipspaces)
			SkipSpaces();
		int sign = 1;
		if(*term == '-' || *term == '+')
			sign = *term++ == '-' ? -1 : 1;
		wspc = term;
		SkipSpaces();
		// An "e" after the digits commits to an exponent: without a digit behind it, ReadMagnitude
		// throws "missing number".
		uint64 e = ReadMagnitude(10, 0xFFFFFFFFULL);
		if(e > (sign < 0 ? 2147483648ULL : 2147483647ULL))
			ThrowError("number is too big");
		exponent = sign * (int64)e;
		n.exponent += exponent;
	}
	double x = 0;
	// With n.w zero the conversion is skipped and x stays 0 whatever the exponent.
	if(n.w) {
		DecimalText<char> text = {begin, mantissaEnd, exponent, gap, gapEnd};
		x = DecimalToDouble(n, DecimalText<char>::Read, &text);
	}
	// The constant is the largest finite double, so only an infinite result throws; one too small
	// to represent is not reported.
	if(x > 1.7976931348623157e308)
		ThrowError("number is too big");
	Spaces();
	// The sign is applied last, so "-0" yields negative zero.
	return negative ? -x : x;
}

String CParser::ReadOneString(int delim, bool checkEnd) {
	if(!IsChar(delim))
		ThrowError("missing string");
	term++;
	StringBuffer r;
	// Demands exactly n digits. The closing NUL is no digit, so a cut-off escape throws before
	// term can leave the text.
	auto hexDigits = [&](int n) {
		int v = 0;
		for(int i = 0; i < n; i++) {
			int d = DigitValue((byte)*term);
			if(d >= 16)
				ThrowError("Incomplete universal character");
			v = v * 16 + d;
			term++;
		}
		return v;
	};
	auto utf8 = [&](dword c) { AppendUtf8(r, c); };
	for(;;) {
		int c = (byte)*term;
		if(c == delim) {
			term++;
			break;
		}
		if(c == '\\') {
			c = (byte)*++term;
			switch(c) {
			case 'a': r.Cat('\a'); term++; break;
			case 'b': r.Cat('\b'); term++; break;
			case 'f': r.Cat('\f'); term++; break;
			case 'n': r.Cat('\n'); term++; break;
			case 'r': r.Cat('\r'); term++; break;
			case 't': r.Cat('\t'); term++; break;
			case 'v': r.Cat('\v'); term++; break;
			case 'x': {
				int v = 0;
				// Takes every hexadecimal digit that follows but keeps the low 8 bits: "\x1234"
				// gives the byte 0x34.
				for(term++; DigitValue((byte)*term) < 16; term++)
					v = (v * 16 + DigitValue((byte)*term)) & 255;
				r.Cat((char)v);
				break;
			}
			case 'u':
			case 'U':
				if(!uescape)
					goto literal;
				term++;
				if(c == 'U') {
					// Read as two halves because eight digits would overflow the int in hexDigits.
					dword v = (dword)hexDigits(4) << 16;
					v |= hexDigits(4);
					if(v > 0x10FFFF)
						ThrowError("Universal character is out of unicode range");
					utf8(v);
				}
				else {
					dword v = hexDigits(4);
					if(v >= 0xD800 && v <= 0xDBFF) {
						if(term[0] != '\\' || term[1] != 'u')
							ThrowError("Invalid UTF-16 surrogate pair");
						term += 2;
						dword low = hexDigits(4);
						if(low < 0xDC00 || low > 0xDFFF)
							ThrowError("Invalid UTF-16 surrogate pair");
						// Joins the pair into one code point: D83D and DE00 give 0x10000 + (0x3D
						// << 10) + 0x200 = 0x1F600.
						v = 0x10000 + ((v - 0xD800) << 10) + (low - 0xDC00);
					}
					utf8(v);
				}
				break;
			default:
				if(c >= '0' && c <= '7') {
					int v = 0;
					// At most three digits belong to the escape: "\1234" is the byte 83, an 'S',
					// followed by a '4'.
					for(int i = 0; i < 3 && *term >= '0' && *term <= '7'; i++)
						v = v * 8 + (*term++ - '0');
					r.Cat((char)v);
					break;
				}
			literal:
				if(c == 0) {
					if(checkEnd)
						ThrowError("Unterminated string");
					goto done;
				}
				r.Cat((char)c);
				term++;
			}
			continue;
		}
		// With checkEnd a line break or other control byte except a tab means a missing delimiter.
		// Without it such bytes join the string, line feeds are counted, and the NUL ends it.
		if(c < 32 && c != '\t') {
			if(checkEnd)
				ThrowError("Unterminated string");
			if(c == 0)
				break;
			if(c == '\n') {
				line++;
				lineptr = term + 1;
			}
		}
		r.Cat((char)c);
		term++;
	}
done:
	Spaces();
	return String(r);
}

String CParser::ReadStringLiteral(int delim, bool checkEnd) {
	String r = ReadOneString(delim, checkEnd);
	// Adjacent literals are joined as in C: "ab" "cd" reads as abcd, since each read also passes
	// the white space and comments behind it.
	while(IsChar(delim))
		r.Cat(ReadOneString(delim, checkEnd));
	return r;
}

// Reads one raw byte and skips nothing after it, so term may be left on white space. At the end it
// returns 0 without moving. The text must not be null.
int CParser::GetChar() {
	int c = (byte)*term;
	if(c) {
		term++;
		if(c == '\n') {
			line++;
			lineptr = term;
		}
	}
	return c;
}

// Moves past at least one byte unless at the end, so a loop until IsEof finishes. Numbers are
// plain digit runs: "12.5" takes three calls. Strings go as a whole, and only a double-quoted one
// throws when unterminated.
void CParser::SkipTerm() {
	if(!term)
		return;
	int c = (byte)*term;
	if(IsIdStart(c))
		while(IsIdChar((byte)*term))
			term++;
	else if(IsDigit(c))
		while(IsDigit((byte)*term))
			term++;
	else if(c == '\"') {
		ReadString(true);
		return;
	}
	else if(c == '\'') {
		ReadStringLiteral('\'', false);
		return;
	}
	else if(c == 0)
		;
	else if(c == '\n') {
		term++;
		line++;
		lineptr = term;
	}
	else
		term++;
	Spaces();
}

// SkipSpaces takes the name and the line from this text and Pos::GetColumn the last number, so the
// order is fixed and fn must not contain the bytes 2 or 3.
String MakeSourceMarker(const char *fn, int line, int column) {
	return "\2" + String(fn) + "\3" + FormatIntDecimal(line) + "\3" + FormatIntDecimal(column) + "\2";
}

String PosMarker(const CParser::Pos& pos, int tabsize) {
	return MakeSourceMarker(pos.fn, pos.line, pos.GetColumn(tabsize));
}

} // namespace Qel
