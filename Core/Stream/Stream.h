// Stream: the buffered byte stream every stream derives from, with its inline fast paths,
// exact reads, fixed-width integers, text lines, UTF-8 characters and binary serialisation.
#pragma once

namespace Qel {

enum {
	STREAM_THROW   = 0x01, // a load error throws LoadingError
	STREAM_LOADING = 0x02, // serialisation routines load; clear: they store
	STREAM_READ    = 0x04,
	STREAM_WRITE   = 0x08,
	STREAM_SEEK    = 0x10,
	STREAM_ERROR   = 0x20, // errorcode is valid
};

// Neither carries a message and neither is an Exc.
class StreamError {};
class LoadingError : public StreamError {};

// A derived class points the four window pointers at a block of bytes; the inline
// operations work on that window and call the virtual slow paths only at its edges.
class Stream {
public:
	// Single bytes and small integers: one comparison while the window has room.
	void Put(int c)              { if(cursor < writeLimit) *cursor++ = (byte)c; else PutSlow(c); }
	int  Get()                   { return cursor < readLimit ? *cursor++ : GetSlow(); }
	int  Peek()                  { return cursor < readLimit ? *cursor : PeekSlow(); }
	bool IsEof()                 { return cursor >= readLimit && PeekSlow() < 0; }
	int64 GetPos() const         { return pos + (cursor - buffer); }

	void Put16(int v)            { if(writeLimit - cursor >= 2) { StoreLE(cursor, (word)v); cursor += 2; } else PutLE((word)v); }
	void Put32(int v)            { if(writeLimit - cursor >= 4) { StoreLE(cursor, (dword)v); cursor += 4; } else PutLE((dword)v); }
	void Put64(int64 v)          { if(writeLimit - cursor >= 8) { StoreLE(cursor, (uint64)v); cursor += 8; } else PutLE((uint64)v); }

	int   Get8()                 { return cursor < readLimit ? *cursor++ : Get8Slow(); }
	int   Get16()                { word v; return readLimit - cursor >= 2 ? LoadLE(v) : Get16Slow(); }
	int   Get32()                { dword v; return readLimit - cursor >= 4 ? (int)LoadLE(v) : Get32Slow(); }
	int64 Get64()                { uint64 v; return readLimit - cursor >= 8 ? (int64)LoadLE(v) : Get64Slow(); }

	// Blocks: one copy when they fit the window, else the virtual block operations.
	void   Put(const void *data, int size) {
		if(writeLimit - cursor >= size && size > 0) {
			CopyBytes(cursor, data, size);
			cursor += size;
		}
		else
			PutBlock(data, size);
	}
	void   Put(const String& s)  { Put(s.Begin(), s.GetLength()); }
	int64  Get(void *data, int64 size); // low 32 bits of size; a short count is no error
	int    Get(void *data, int size) { return (int)Get(data, (int64)(dword)size); }
	bool   GetAll(void *data, int size);
	bool   GetAll(void *data, int64 size);
	int    GetLargeUpTo(ChunkBuffer& b, int size);
	bool   GetLarge(ChunkBuffer& b, int size);
	String GetStringUpTo(int size);
	String GetString(int size);  // exact; short: load error and the null marker
	int    Skip(int n);

	int    Get16BE();
	int    Get32BE();
	int64  Get64BE();
	void   Put16BE(int v);
	void   Put32BE(dword v);
	void   Put64BE(int64 v);

	int    GetUtf8Char();
	void   PutUtf8Char(int unit);
	String GetLine();            // the null marker at the end

	void   PutText(const char *s);
	void   PutFill(int c, int count);
	void   PutLine(const char *s);
	void   PutLine(const String& s);
	Stream& PutCrLf()            { Put('\r'); Put('\n'); return *this; }

	void   CopyFrom(Stream& src, int64 count, dword bufferSize = 65536);

	// Mode and error state.
	bool   IsLoading() const     { return style & STREAM_LOADING; }
	bool   IsStoring() const     { return !IsLoading(); }
	void   SetLoading()          { style |= STREAM_LOADING; }
	void   SetStoring()          { style &= ~STREAM_LOADING; }
	void   LoadThrowing()        { style |= STREAM_THROW; }
	bool   IsError() const       { return style & STREAM_ERROR; }
	int    GetError() const      { return (short)errorcode; } // -1 and -2 read back as such
	void   ClearError()          { style &= ~STREAM_ERROR; errorcode = 0; }
	void   SetError(int code)    { style |= STREAM_ERROR; errorcode = (word)code; }
	void   SetLastError();       // SetError with the system's last error
	void   SetLoadError();       // code -2; throws LoadingError in throwing mode
	String GetErrorText() const;
	int    GetStyle() const      { return style; }

	// Serialisation: the same call stores or loads, as STREAM_LOADING says. After an
	// error the routines marked so return at once and leave their variable alone.
	void   SerializeRaw(void *data, int64 size);
	void   SerializeRaw16(word *data, int64 count)    { SerializeRaw(data, 2 * count); }
	void   SerializeRaw32(dword *data, int64 count)   { SerializeRaw(data, 4 * count); }
	void   SerializeRaw64(uint64 *data, int64 count)  { SerializeRaw(data, 8 * count); }
	void   SerializeRaw16(short *data, int64 count)   { SerializeRaw(data, 2 * count); }
	void   SerializeRaw32(int *data, int64 count)     { SerializeRaw(data, 4 * count); }
	void   SerializeRaw64(int64 *data, int64 count)   { SerializeRaw(data, 8 * count); }
	void   SerializePackedCount(dword& v);
	void   SerializeCount(int& v);
	void   SerializeCountU(dword& v);
	void   PackFlags2(bool& a, bool& b);
	void   PackFlags3(bool& a, bool& b, bool& c);
	void   PackFlags4(bool& a, bool& b, bool& c, bool& d);
	void   PackFlags5(bool& a, bool& b, bool& c, bool& d, bool& e);
	void   PackFlags6(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f);
	void   PackFlags7(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f, bool& g);
	void   PackFlags8(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f, bool& g, bool& h);
	void   SerializeString(String& s);
	void   SerializeWString(WString& w);
	void   SerializeRunLength(byte *data, int count);
	void   SerializeRunLengthString(String& s);
	void   SerializeRunLengthWString(WString& w);
	void   SerializeMagic(int value);
	void   SerializeCompact16(int& v);
	void   SerializeCompact16(int& a, int& b);
	void   SerializeCompact16(int& a, int& b, int& c);
	void   SerializeCompact16(int& a, int& b, int& c, int& d);
	void   SerializeCompact16(int& a, int& b, int& c, int& d, int& e);

	// Slots 5..10: positioning, size and the underlying object.
	virtual void   Seek(int64 pos);
	virtual int64  GetSize() const;
	virtual void   SetSize(int64 size);
	virtual void   Flush();
	virtual void   Close();
	virtual bool   IsOpen() const = 0;
	virtual ~Stream();

	Stream(const Stream&) = delete;
	Stream& operator=(const Stream&) = delete;

protected:
	Stream() : style(0), errorcode(0) {}

	// Slots 0..4: reached only when the window is exhausted or closed.
	virtual void   PutSlow(int c);
	virtual int    PeekSlow();
	virtual int    GetSlow();
	virtual void   PutBytes(const void *data, dword size);
	virtual dword  GetBytes(void *data, dword size);

	void  SetStyle(int s)           { style = s; }
	dword ReadableInWindow() const  { return cursor < readLimit ? dword(readLimit - cursor) : 0; }
	dword WritableInWindow() const  { return cursor < writeLimit ? dword(writeLimit - cursor) : 0; }

	int64 pos = 0;
	byte *buffer = nullptr;
	byte *cursor = nullptr;
	byte *readLimit = nullptr;
	byte *writeLimit = nullptr;
	unsigned style : 6;
	unsigned errorcode : 16;

private:
	// Short copies in fixed-width moves: the C run time's memcpy costs a call per write.
	static void CopyBytes(void *t, const void *s, int n) {
		byte *d = (byte *)t;
		const byte *q = (const byte *)s;
		if(n >= 8 && n <= 16) {
			memcpy(d, q, 8);
			memcpy(d + n - 8, q + n - 8, 8);
		}
		else if(n >= 4 && n < 8) {
			memcpy(d, q, 4);
			memcpy(d + n - 4, q + n - 4, 4);
		}
		else if(n < 4) {
			d[0] = q[0];
			if(n > 1) {
				memcpy(d + n - 2, q + n - 2, 2);
			}
		}
		else
			memcpy(d, q, n);
	}
	template <class T> static void StoreLE(byte *p, T v) { memcpy(p, &v, sizeof(T)); } // x86 is little-endian
	template <class T> T LoadLE(T& v) { memcpy(&v, cursor, sizeof(T)); cursor += sizeof(T); return v; }
	template <class T> void PutLE(T v) { byte b[sizeof(T)]; StoreLE(b, v); PutBytes(b, sizeof(T)); }
	void  PutBlock(const void *data, int size);
	int   Get8Slow();
	int   Get16Slow();
	int   Get32Slow();
	int64 Get64Slow();
	void  PackFlags(bool **flag, int n);
};

Stream& operator<<(Stream& s, const char *text);

} // namespace Qel
