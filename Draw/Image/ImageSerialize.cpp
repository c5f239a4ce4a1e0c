// The two stored forms of an image: the stream form (raw pixels) and the packed image string
// (a 13-byte header and zlib data of 3 or 4 bytes a pixel).
#include <Draw/Draw.h>

namespace Qel {

namespace {

void SerializePair(Stream& s, int& a, int& b)
{
	if(s.IsStoring()) {
		s.Put32(a);
		s.Put32(b);
	}
	else {
		a = s.Get32();
		b = s.Get32();
	}
}

void SerializePoint(Stream& s, Point& p) { SerializePair(s, p.x, p.y); }
void SerializeSize(Stream& s, Size& sz)  { SerializePair(s, sz.cx, sz.cy); }

// Images of more pixels are read in 1 MB chunks, so that a stored size that the data does
// not back never allocates the whole block up front.
const int64 CHUNKED_PIXELS = 1572863;

void LoadImage(Stream& s, Image& img)
{
	img.Clear();
	int version = 0;
	s.SerializeCount(version);
	Size sz;
	Point hot, spot2;
	Size dots;
	SerializeSize(s, sz);
	SerializePoint(s, hot);
	SerializeSize(s, dots);
	if(version > 0)
		SerializePoint(s, spot2);
	if(s.IsError())
		return;
	int64 n = (int64)sz.cx * sz.cy;
	if(sz.cx < 0 || sz.cy < 0 || n * 4 > INT_MAX) {
		s.SetLoadError();
		return;
	}
	if(n == 0)
		return;
	// Pixels the heap cannot give are a load error as a damaged size is.
	ImageBuffer b;
	if(n > CHUNKED_PIXELS) {
		ChunkBuffer chunks;
		if(!s.GetLarge(chunks, (int)(n * 4)))
			return;
		if(!b.TryCreate(sz)) {
			s.SetLoadError();
			return;
		}
		chunks.Read(b.Begin(), 0, (int)(n * 4));
	}
	else {
		b.Create(sz);
		if(!s.GetAll(b.Begin(), (int)(n * 4)))
			return;
	}
	b.SetHotSpot(hot);
	b.Set2ndSpot(spot2);
	b.SetDots(dots);
	img = b;
}

} // namespace

void Image::Serialize(Stream& s)
{
	if(s.IsLoading()) {
		LoadImage(s, *this);
		return;
	}
	// An image whose pixels the image cache dropped has nothing to store: it goes as empty.
	bool empty = IsEmpty() || !Begin();
	Point hot = empty ? Point() : GetHotSpot(), spot2 = empty ? Point() : Get2ndSpot();
	Size sz = empty ? Size() : GetSize(), dots = empty ? Size() : GetDots();
	int version = spot2 != Point() ? 1 : 0;
	s.SerializeCount(version);
	SerializeSize(s, sz);
	SerializePoint(s, hot);
	SerializeSize(s, dots);
	if(version > 0)
		SerializePoint(s, spot2);
	if(!empty)
		s.Put(Begin(), GetLength() * (int)sizeof(RGBA));
}

String StoreImageAsString(const Image& img)
{
	int kind = img.GetKindScan();
	if(img.IsEmpty() || kind == IMAGE_EMPTY || !img.Begin())
		return String();
	int bpp = kind == IMAGE_OPAQUE ? 3 : 4;
	int res = img.GetResolution();
	StringBuffer out;
	out.Cat(bpp | (res == 0 ? 0x40 : res == 1 ? 0x80 : 0));
	Point hot = img.GetHotSpot();
	Size dots = img.GetDots();
	for(int v : {img.GetWidth(), img.GetHeight(), hot.x, hot.y, dots.cx, dots.cy}) {
		out.Cat((byte)v);
		out.Cat((byte)(v >> 8));
	}
	StringBuffer data(img.GetLength() * bpp);
	byte *t = (byte *)data.Begin();
	for(const RGBA *s = img.Begin(), *e = s + img.GetLength(); s < e; s++) {
		*t++ = s->r;
		*t++ = s->g;
		*t++ = s->b;
		if(bpp == 4)
			*t++ = s->a;
	}
	out.Cat(ZCompressBytes(String(data)));
	return String(out);
}

namespace {

int Get16(const byte *p) { return p[0] | p[1] << 8; }

// Inflates data into exactly n bytes at t; false when it holds more, less or is damaged. The
// input goes in small pieces, so that data packed to inflate far beyond n is not unpacked.
bool InflateExactly(const byte *data, int size, byte *t, int n)
{
	int done = 0;
	bool over = false;
	Zlib z;
	z.WhenOut = [&](const void *p, int len) {
		if(len > n - done) {
			over = true;
			len = n - done;
		}
		memcpy(t + done, p, len);
		done += len;
	};
	z.Decompress();
	for(int i = 0; i < size && !over && !z.IsError(); i += 4096)
		z.Put(data + i, std::min(4096, size - i));
	if(!over)
		z.End();
	return !over && !z.IsError() && done == n; // End reports a stream that stops short
}

} // namespace

Image LoadImageFromString(const String& data)
{
	if(data.GetLength() <= 12)
		return Image();
	const byte *h = (const byte *)data.Begin();
	int format = h[0], bpp = format & 0x3F;
	int cx = Get16(h + 1), cy = Get16(h + 3);
	int64 n = (int64)cx * cy * bpp;
	if(data.GetLength() < 13 || (bpp != 3 && bpp != 4) || cx == 0 || cy == 0 ||
	   (int64)cx * cy > MAX_IMAGE_PIXELS)
		return Image();
	RawBuffer<byte> raw;
	ImageBuffer b;
	if(!raw.TryAlloc((int)n) || !InflateExactly(h + 13, data.GetLength() - 13, raw, (int)n) ||
	   !b.TryCreate(cx, cy))
		return Image();
	const byte *s = raw;
	for(RGBA *t = b.Begin(), *e = b.End(); t < e; t++, s += bpp)
		*t = RGBA{s[2], s[1], s[0], bpp == 4 ? s[3] : (byte)255};
	b.SetHotSpot(Point(Get16(h + 5), Get16(h + 7)));
	b.SetDots(Size(Get16(h + 9), Get16(h + 11)));
	b.SetResolution((format & 0xC0) == 0x80 ? 1 : 0);
	return Image(b);
}

Size ImageStringSize(const String& data)
{
	if(data.GetLength() <= 12)
		return Size();
	const byte *h = (const byte *)data.Begin();
	return Size(Get16(h + 1), Get16(h + 3));
}

Size ImageStringDots(const String& data)
{
	if(data.GetLength() <= 12)
		return Size();
	const byte *h = (const byte *)data.Begin();
	return Size(Get16(h + 9), Get16(h + 11));
}

} // namespace Qel
