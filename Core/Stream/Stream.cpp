// Stream base: default slow paths, block transfers, exact and fixed-width reads, text lines
// and UTF-8 characters.
#include <Core/Core.h>

#include <algorithm>

#include <windows.h>

namespace Qel {

// Supplies the shared half of a stream whose window, from cursor to readLimit or writeLimit,
// belongs to the derived class. Reads and writes here use that window first and turn to the
// virtual slow calls at its edge, where an override may refill or move it. Without overrides,
// reads report the end with -1 and writes set an error. Exact reads turn a short count into a load
// error, while the plain and "UpTo" reads just return what they got.
Stream::~Stream() {}

void Stream::PutSlow(int) {
	SetError(-1);
}

int Stream::PeekSlow() {
	return -1;
}

int Stream::GetSlow() {
	return -1;
}

void Stream::PutBytes(const void *data, dword size) {
	const byte *s = (const byte *)data;
	while(size--) {
		if(cursor < writeLimit)
			*cursor++ = *s++;
		else
			PutSlow(*s++);
	}
}

dword Stream::GetBytes(void *data, dword size) {
	byte *t = (byte *)data;
	dword n = 0;
	// The window is tested again for each byte because GetSlow may have refilled it.
	while(n < size) {
		int c;
		if(cursor < readLimit)
			c = *cursor++;
		else {
			c = GetSlow();
			if(c < 0)
				break;
		}
		t[n++] = (byte)c;
	}
	return n;
}

// Defaults for a stream without position or size: the calls are ignored and set no error.
void  Stream::Seek(int64)           {}
int64 Stream::GetSize() const       { return 0; }
void  Stream::SetSize(int64)        {}
void  Stream::Flush()               {}
void  Stream::Close()               {}

void Stream::SetLastError() {
	SetError(::GetLastError());
}

void Stream::SetLoadError() {
	// Set before the throw, so the code is still there for whoever catches LoadingError.
	SetError(-2);
	if(style & STREAM_THROW)
		throw LoadingError();
}

String Stream::GetErrorText() const {
	return IsError() ? GetSystemErrorText(errorcode) : String();
}

void Stream::PutBlock(const void *data, int size) {
	// A negative size would turn into a huge dword in PutBytes.
	if(size > 0)
		PutBytes(data, size);
}

int64 Stream::Get(void *data, int64 size) {
	dword n = (dword)size;
	if(n == 0)
		return 0;
	if(ReadableInWindow() >= n) {
		memcpy(data, cursor, n);
		cursor += n;
		return n;
	}
	return GetBytes(data, n);
}

bool Stream::GetAll(void *data, int size) {
	if(size < 0 || Get(data, (int64)size) != size) {
		SetLoadError();
		return false;
	}
	return true;
}

bool Stream::GetAll(void *data, int64 size) {
	// Get keeps only the low 32 bits: 0x100000005 would consume 5 bytes before failing.
	if(size < 0 || size > 0xFFFFFFFFLL || Get(data, size) != size) {
		SetLoadError();
		return false;
	}
	return true;
}

// Memory is claimed one chunk at a time as the bytes arrive, so a length that came from
// damaged or hostile data costs no more than the data that is really there.
int Stream::GetLargeUpTo(ChunkBuffer& b, int size) {
	// Bytes already in b count towards size.
	while(b.GetSize() < size) {
		int want = std::min(size - b.GetSize(), (int)ChunkBuffer::CHUNK);
		byte *chunk = (byte *)b.AddChunk();
		int n = (int)Get(chunk, (int64)want);
		// Either the data ran out or this was the smaller last piece; both end the loop, and the
		// chunk's unused tail is cut off.
		if(n < (int)ChunkBuffer::CHUNK) {
			b.TrimLast(n);
			break;
		}
	}
	return b.GetSize();
}

bool Stream::GetLarge(ChunkBuffer& b, int size) {
	if(GetLargeUpTo(b, size) != size) {
		SetLoadError();
		return false;
	}
	return true;
}

String Stream::GetStringUpTo(int size) {
	if(size <= 0)
		return String();
	// Up to this size the whole buffer is allocated before reading; a larger claim grows only with
	// the data that arrives.
	if(size > 4194303) {
		ChunkBuffer b;
		GetLargeUpTo(b, size);
		return b.ToString();
	}
	StringBuffer sb;
	sb.SetLength(size);
	int n = (int)Get(sb.Begin(), (int64)size);
	sb.SetLength(n);
	return String(sb);
}

String Stream::GetString(int size) {
	String s = GetStringUpTo(size);
	// A negative size fails here too, since the string is then empty; size 0 succeeds.
	if(s.GetLength() != size) {
		SetLoadError();
		return String::GetNullMarker();
	}
	return s;
}

int Stream::Skip(int n) {
	int done = 0;
	while(done < n) {
		if(cursor < readLimit) {
			int k = (int)std::min<int64>(n - done, readLimit - cursor);
			cursor += k;
			done += k;
		}
		else if(GetSlow() < 0)
			break;
		else
			done++;
	}
	return done;
}

int Stream::Get8Slow() {
	int c = GetSlow();
	if(c < 0)
		SetLoadError();
	return c;
}

int Stream::Get16Slow() {
	word v;
	return GetAll(&v, (int)sizeof(v)) ? v : -1;
}

// -1 is also the valid value 0xFFFFFFFF, so only IsError tells a failure apart; the same holds for
// the 64-bit read.
int Stream::Get32Slow() {
	dword v;
	return GetAll(&v, (int)sizeof(v)) ? (int)v : -1;
}

int64 Stream::Get64Slow() {
	uint64 v;
	return GetAll(&v, (int)sizeof(v)) ? (int64)v : -1;
}

int Stream::Get16BE() {
	byte b[2];
	return GetAll(b, 2) ? b[0] << 8 | b[1] : -1;
}

int Stream::Get32BE() {
	byte b[4];
	// The dword casts keep a first byte of 0x80 or more from being shifted into the sign of an
	// int.
	return GetAll(b, 4) ? (int)(dword(b[0]) << 24 | dword(b[1]) << 16 | dword(b[2]) << 8 | b[3]) : -1;
}

int64 Stream::Get64BE() {
	byte b[8];
	if(!GetAll(b, 8))
		return -1;
	uint64 v = 0;
	for(int i = 0; i < 8; i++)
		v = v << 8 | b[i];
	return (int64)v;
}

void Stream::Put16BE(int v) {
	byte b[2] = { byte(v >> 8), byte(v) };
	Put(b, 2);
}

void Stream::Put32BE(dword v) {
	byte b[4] = { byte(v >> 24), byte(v >> 16), byte(v >> 8), byte(v) };
	Put(b, 4);
}

void Stream::Put64BE(int64 v) {
	Put32BE(dword((uint64)v >> 32));
	Put32BE(dword(v));
}

// Continuation bytes are not checked; malformed lead bytes and a cut sequence are errors.
int Stream::GetUtf8Char() {
	int lead = Get();
	if(lead <= 0) {
		SetLoadError();
		return -1;
	}
	if(lead < 0x80)
		return lead;
	if(lead < 0xC2)
		return -1;
	int n;
	dword mark;
	if(lead < 0xE0)      { n = 2; mark = 0xC0; }
	else if(lead < 0xF0) { n = 3; mark = 0xE0; }
	else if(lead < 0xF8) { n = 4; mark = 0xF0; }
	else if(lead < 0xFC) { n = 5; mark = 0xF8; }
	else if(lead < 0xFE) { n = 6; mark = 0xFC; }
	else {
		SetLoadError();
		return -1;
	}
	// Removing the mark leaves the lead's payload, and each further byte adds six bits: E2 82 AC
	// gives 2, then 0x82, then 0x20AC.
	dword code = lead - mark;
	for(int i = 1; i < n; i++) {
		int c = Get();
		if(c < 0) {
			SetLoadError();
			return -1;
		}
		code = (code << 6) + (dword(c) - 0x80);
	}
	return (int)code;
}

void Stream::PutUtf8Char(int unit) {
	// Only the low 16 bits count, so at most three bytes go out.
	dword u = (word)unit;
	if(u < 0x80)
		Put(u);
	else if(u < 0x800) {
		Put(0xC0 | (u >> 6));
		Put(0x80 | (u & 0x3F));
	}
	else if(IsUtf8Escape(u))
		Put(u & 0xFF); // a byte that arrived undecodable leaves unchanged
	else {
		Put(0xE0 | (u >> 12));
		Put(0x80 | ((u >> 6) & 0x3F));
		Put(0x80 | (u & 0x3F));
	}
}

String Stream::GetLine() {
	// A line that lies wholly in the window is copied once, without its line end.
	for(byte *q = cursor; q < readLimit; q++)
		if(*q == '\n') {
			byte *e = q > cursor && q[-1] == '\r' ? q - 1 : q;
			String line((const char *)cursor, int(e - cursor));
			cursor = q + 1;
			return line;
		}
	String line;
	for(;;) {
		byte *q = cursor;
		while(q < readLimit && *q != '\n')
			q++;
		line.Cat((const char *)cursor, int(q - cursor));
		cursor = q;
		// Takes the newline, or crosses the window's edge and brings the next byte.
		int c = Get();
		if(c == '\n')
			break;
		if(c < 0) {
			// Text before the end still counts as a line; the null marker means nothing was left.
			if(line.IsEmpty())
				return String::GetNullMarker();
			break;
		}
		line.Cat(c);
	}
	// Checked on the joined line, as CR and LF may have come from different windows.
	if(line.GetLength() && line[line.GetLength() - 1] == '\r')
		line.Trim(line.GetLength() - 1);
	return line;
}

void Stream::PutText(const char *s) {
	Put(s, (int)strlen(s));
}

void Stream::PutFill(int c, int count) {
	while(count > 0) {
		if(cursor < writeLimit) {
			int k = (int)std::min<int64>(count, writeLimit - cursor);
			memset(cursor, c, k);
			cursor += k;
			count -= k;
		}
		else {
			// One byte through the slow path may open a new window, which the next round fills in
			// bulk.
			PutSlow(c);
			count--;
		}
	}
}

void Stream::PutLine(const char *s) {
	PutText(s);
	PutCrLf();
}

// Goes by the length, so zero bytes inside s are written; the pointer form stops at the first.
void Stream::PutLine(const String& s) {
	Put(s);
	PutCrLf();
}

Stream& operator<<(Stream& s, const char *text) {
	s.PutText(text);
	return s;
}

} // namespace Qel
