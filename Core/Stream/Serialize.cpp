// Binary serialisation: packed counts, flags, strings, run-length data, markers, compact
// integers, tagged versions and the envelope with its backup on a failed load.
#include <Core/Core.h>

#include <algorithm>

namespace Qel {

enum {
	RLE_ESCAPE = 0xCB,
	RLE_MAX_RUN = 250,
	ENVELOPE_DATA = 0x61746164, // "data"
	ENVELOPE_END = 0x00646E65,  // "end\0"
};

void Stream::SerializeRaw(void *data, int64 size) {
	if(IsError())
		return;
	if(size < 0 || size > INT_MAX) { // byte counts derived from stored counts must fit an int
		if(IsLoading())
			SetLoadError();
		else
			SetError(-1);
		return;
	}
	if(IsLoading())
		GetAll(data, (int)size);
	else
		Put(data, (int)size);
}

void Stream::SerializePackedCount(dword& v) {
	if(IsError())
		return;
	if(IsStoring()) {
		if(v < 255)
			Put(v);
		else {
			Put(255);
			Put32(v);
		}
		return;
	}
	int b = Get();
	if(b < 0) {
		SetLoadError();
		return;
	}
	if(b < 255) {
		v = b;
		return;
	}
	dword w;
	if(GetAll(&w, 4))
		v = w;
}

void Stream::SerializeCountU(dword& v) {
	dword n = IsLoading() ? 0 : v + 1; // a failed load leaves 0, so the count reads -1
	SerializePackedCount(n);
	v = n - 1;
}

void Stream::SerializeCount(int& v) {
	dword n = v;
	SerializeCountU(n);
	v = (int)n;
}

void Stream::PackFlags(bool **flag, int n) {
	if(IsError())
		return;
	if(IsStoring()) {
		int b = 0;
		for(int i = 0; i < n; i++)
			if(*flag[i])
				b |= 0x80 >> i;
		Put(b);
		return;
	}
	int b = Get();
	if(b < 0) {
		SetLoadError();
		return;
	}
	for(int i = 0; i < n; i++)
		*flag[i] = b & (0x80 >> i);
}

void Stream::PackFlags2(bool& a, bool& b) {
	bool *f[] = { &a, &b };
	PackFlags(f, 2);
}

void Stream::PackFlags3(bool& a, bool& b, bool& c) {
	bool *f[] = { &a, &b, &c };
	PackFlags(f, 3);
}

void Stream::PackFlags4(bool& a, bool& b, bool& c, bool& d) {
	bool *f[] = { &a, &b, &c, &d };
	PackFlags(f, 4);
}

void Stream::PackFlags5(bool& a, bool& b, bool& c, bool& d, bool& e) {
	bool *f[] = { &a, &b, &c, &d, &e };
	PackFlags(f, 5);
}

void Stream::PackFlags6(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f6) {
	bool *f[] = { &a, &b, &c, &d, &e, &f6 };
	PackFlags(f, 6);
}

void Stream::PackFlags7(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f6, bool& g) {
	bool *f[] = { &a, &b, &c, &d, &e, &f6, &g };
	PackFlags(f, 7);
}

void Stream::PackFlags8(bool& a, bool& b, bool& c, bool& d, bool& e, bool& f6, bool& g, bool& h) {
	bool *f[] = { &a, &b, &c, &d, &e, &f6, &g, &h };
	PackFlags(f, 8);
}

// Lengths below 127 take one byte. The reader also accepts the older forms with a
// padding byte after the length (0x80..0xFE, or bit 31 of the long length).
void Stream::SerializeString(String& s) {
	if(IsError())
		return;
	if(IsStoring()) {
		int len = s.GetLength();
		if(len < 127)
			Put(len);
		else {
			Put(255);
			Put32(len);
		}
		Put(s);
		return;
	}
	int b = Get();
	if(b < 0) {
		SetLoadError();
		return;
	}
	int len = b;
	bool pad = false;
	if(b == 255) {
		dword w;
		if(!GetAll(&w, 4))
			return;
		pad = w & 0x80000000;
		len = int(w & 0x7FFFFFFF);
	}
	else if(b > 127) {
		pad = true;
		len = b & 0x7F;
	}
	if(pad && Get() < 0) {
		SetLoadError();
		return;
	}
	String r = GetString(len);
	if(!IsError())
		s = r;
}

void Stream::SerializeWString(WString& w) {
	if(IsError())
		return;
	dword n = w.GetLength();
	SerializePackedCount(n);
	if(IsStoring()) {
		SerializeRaw((void *)w.Begin(), 2 * (int64)n);
		return;
	}
	if(IsError())
		return;
	if(n > INT_MAX / 2) {
		SetLoadError();
		return;
	}
	WStringBuffer b;
	if(n <= 262143) {
		b.SetLength(n);
		SerializeRaw(b.Begin(), 2 * (int64)n);
		if(IsError())
			return;
	}
	else {
		// Long texts arrive in chunks first, so a damaged count costs only the data present.
		String bytes = GetString(2 * n);
		if(IsError())
			return;
		b.SetLength(n);
		memcpy(b.Begin(), bytes.Begin(), 2 * n);
	}
	w = WString(b);
}

void Stream::SerializeRunLength(byte *data, int count) {
	if(IsError())
		return;
	byte *e = data + std::max(count, 0);
	if(IsStoring()) {
		for(const byte *s = data; s < e && !IsError();) {
			byte b = *s;
			const byte *q = s + 1;
			while(q < e && *q == b && q - s < RLE_MAX_RUN)
				q++;
			int run = int(q - s);
			if(run >= 3 || b == RLE_ESCAPE) {
				Put(RLE_ESCAPE);
				Put(b);
				Put(run);
			}
			else {
				Put(b);
				if(run == 2)
					Put(b);
			}
			s = q;
		}
		return;
	}
	for(byte *t = data; t < e;) {
		int c = Get();
		if(c < 0) {
			SetLoadError();
			return;
		}
		if(c != RLE_ESCAPE) {
			*t++ = (byte)c;
			continue;
		}
		int b = Get();
		int n = Get();
		if(b < 0 || n < 0 || n > e - t) {
			SetLoadError();
			return;
		}
		memset(t, b, n);
		t += n;
	}
}

// The count comes from the data: the text grows with what is decoded, never up front.
String GetRunLengthString(Stream& s, int count) {
	StringBuffer r;
	while(r.GetLength() < count) {
		int c = s.Get();
		if(c < 0)
			break;
		if(c != RLE_ESCAPE) {
			r.Cat(c);
			continue;
		}
		int b = s.Get();
		int n = s.Get();
		if(b < 0 || n < 0)
			break;
		if(n > count - r.GetLength()) // a run past the count: the data is not what it claims
			return String::GetNullMarker();
		r.CatFill(b, n);
	}
	return r.GetLength() == count ? String(r) : String::GetNullMarker();
}

void Stream::SerializeRunLengthString(String& s) {
	if(IsError())
		return;
	dword n = s.GetLength();
	SerializePackedCount(n);
	if(IsStoring()) {
		SerializeRunLength((byte *)s.Begin(), s.GetLength());
		return;
	}
	if(IsError())
		return;
	if(n > INT_MAX) {
		SetLoadError();
		return;
	}
	String r = GetRunLengthString(*this, (int)n);
	if(r.IsNullMarker()) {
		s = r;
		SetLoadError();
		return;
	}
	s = r;
}

void Stream::SerializeRunLengthWString(WString& w) {
	if(IsError())
		return;
	String s = IsStoring() ? Utf16ToUtf8(w.Begin(), w.GetLength()) : String();
	SerializeRunLengthString(s);
	if(!IsError())
		w = Utf8ToWString(s);
}

void Stream::SerializeMagic(int value) {
	if(IsStoring()) {
		Put32(value);
		return;
	}
	if(Get32() != value)
		SetLoadError();
}

void Stream::SerializeCompact16(int& v) {
	if(IsStoring()) {
		if(v >= -32767 && v <= 32767)
			Put16(v);
		else {
			Put16(0x8000);
			Put32(v);
		}
		return;
	}
	int w = (short)Get16();
	v = w == -32768 ? Get32() : w;
}

void Stream::SerializeCompact16(int& a, int& b) {
	SerializeCompact16(a);
	SerializeCompact16(b);
}

void Stream::SerializeCompact16(int& a, int& b, int& c) {
	SerializeCompact16(a, b);
	SerializeCompact16(c);
}

void Stream::SerializeCompact16(int& a, int& b, int& c, int& d) {
	SerializeCompact16(a, b, c);
	SerializeCompact16(d);
}

void Stream::SerializeCompact16(int& a, int& b, int& c, int& d, int& e) {
	SerializeCompact16(a, b, c, d);
	SerializeCompact16(e);
}

void BitVector::Serialize(Stream& s) {
	if(s.IsStoring()) {
		int n = GetLastWord() + 1;
		s.Put32(n);
		s.SerializeRaw32(bits, n);
		return;
	}
	int n = s.Get32();
	if(s.IsError())
		return;
	if(n < 0 || n > INT_MAX / 4) {
		s.SetLoadError();
		return;
	}
	if(n <= 65536) {
		Alloc(n);
		s.SerializeRaw32(bits, n);
		return;
	}
	// A long count comes in chunks first, so a damaged one costs only the data present.
	ChunkBuffer b;
	if(!s.GetLarge(b, 4 * n))
		return;
	Alloc(n);
	b.Read(bits, 0, 4 * n);
}

// Reads a packed count without the throwing load error: a tagged version that does not
// match is a soft failure (code 0) the caller can test for.
static bool sGetPackedCountSoft(Stream& s, dword& v) {
	int b = s.Get();
	if(b < 0)
		return false;
	if(b < 255) {
		v = b;
		return true;
	}
	return s.Get(&v, 4) == 4;
}

int SerializeTaggedVersion(Stream& s, int version, int minVersion, int maxVersion, const char *tag) {
	if(s.IsLoading() && s.IsEof())
		return INT_MIN;
	if(s.IsError())
		return INT_MIN;
	int len = tag ? (int)strlen(tag) : 0;
	dword v = version + 1;
	if(s.IsStoring()) {
		dword n = len;
		s.SerializePackedCount(n);
		s.Put(tag, len);
		s.SerializePackedCount(v);
	}
	else {
		dword n;
		if(!sGetPackedCountSoft(s, n) || n != (dword)len) {
			s.SetError(0);
			return INT_MIN;
		}
		for(int i = 0; i < len; i++)
			if(s.Get() != (byte)tag[i]) {
				s.SetError(0);
				return INT_MIN;
			}
		if(!sGetPackedCountSoft(s, v)) {
			s.SetError(0);
			return INT_MIN;
		}
	}
	int r = int(v - 1);
	if(r < minVersion || r > maxVersion) {
		s.SetError(0);
		return INT_MIN;
	}
	return r;
}

void SerializeWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version) {
	int64 start = s.GetPos();
	s.SerializeMagic(ENVELOPE_DATA);
	if(version != NO_STREAM_VERSION)
		s.SerializeMagic(version);
	if(serialize)
		serialize(s);
	s.SerializeMagic(ENVELOPE_END);
	s.SerializeMagic(int(s.GetPos() - start));
}

bool LoadWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version) {
	StringStream backup;
	if(serialize)
		serialize(backup);
	s.LoadThrowing();
	s.SetLoading();
	try {
		SerializeWithEnvelope(serialize, s, version);
		// An error that does not throw (a failed tagged version, a failed device read)
		// still means the object did not load.
		if(!s.IsError())
			return true;
	}
	catch(LoadingError) {
	}
	catch(ValueTypeError&) {
	}
	backup.Seek(0);
	backup.SetLoading();
	if(serialize)
		serialize(backup);
	return false;
}

bool StoreWithEnvelope(Function<void (Stream&)> serialize, Stream& s, int version) {
	s.SetStoring();
	SerializeWithEnvelope(serialize, s, version);
	return !s.IsError();
}

String StoreToString(Function<void (Stream&)> serialize, int version) {
	StringStream s;
	StoreWithEnvelope(serialize, s, version);
	return s.GetResult();
}

bool LoadFromString(Function<void (Stream&)> serialize, const String& data, int version) {
	StringStream s(data);
	return LoadWithEnvelope(serialize, s, version);
}

bool LoadFromFile(Function<void (Stream&)> serialize, const char *file, int version) {
	FileIn in;
	if(!in.Open(file ? String(file) : DefaultConfigFilePath()))
		return false;
	return LoadWithEnvelope(serialize, in, version);
}

// The data go to a file beside the target, which replaces it only once they are all
// written: a store that fails midway keeps the previous file.
bool StoreToFile(Function<void (Stream&)> serialize, const char *file, int version) {
	ReplacingFileOut out(file ? String(file) : DefaultConfigFilePath());
	if(!out.IsOpen())
		return false;
	return StoreWithEnvelope(serialize, out, version) && out.Commit();
}

} // namespace Qel
