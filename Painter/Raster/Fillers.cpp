// The solid, span and clip-line fillers and the mask and non-anti-aliased filters.
#include <Painter/Painter.h>

#include <emmintrin.h>

namespace Qel {

namespace {

// The channels in the low bytes of two 16-bit halves, each times m (0..256) and shifted right
// by 8: two channels a multiply.
inline dword Times(dword halves, int m) { return ((halves * m) >> 8) & 0xff00ff; }

inline void Blend(RGBA& t, const RGBA& s, int a) // s scaled by a (0..256) over t
{
	// Per channel (a * s) >> 8 plus (t * f) >> 8, alpha included; the sums keep their low 8 bits.
	dword x = PixelBits(s), y = PixelBits(t);
	int f = BlendFactor((a * s.a) >> 8);
	dword br = Times(x & 0xff00ff, a) + Times(y & 0xff00ff, f);
	dword ga = Times((x >> 8) & 0xff00ff, a) + Times((y >> 8) & 0xff00ff, f);
	t = PixelFromBits((br & 0xff00ff) | ((ga & 0xff00ff) << 8));
}

inline void InvertPixel(RGBA& t, int a)
{
	int sa = (a * 255) >> 8;
	int f = BlendFactor(sa);
	t.b = (byte)(((a * (255 - t.b)) >> 8) + ((t.b * f) >> 8));
	t.g = (byte)(((a * (255 - t.g)) >> 8) + ((t.g * f) >> 8));
	t.r = (byte)(((a * (255 - t.r)) >> 8) + ((t.r * f) >> 8));
	t.a = (byte)(sa + ((t.a * f) >> 8));
}

// A whole premultiplied source over t; the alpha factor is 256 - s.a.
inline void Over(RGBA& t, const RGBA& s)
{
	int f = BlendFactor(s.a);
	t.b = (byte)(s.b + ((t.b * f) >> 8));
	t.g = (byte)(s.g + ((t.g * f) >> 8));
	t.r = (byte)(s.r + ((t.r * f) >> 8));
	t.a = (byte)(s.a + ((t.a * (256 - s.a)) >> 8));
}

// Over for four pixels at once, each channel kept to its low 8 bits as the casts do.
inline __m128i OverFour(__m128i t, __m128i s)
{
	const __m128i z = _mm_setzero_si128(), full = _mm_set1_epi16(256), low = _mm_set1_epi16(255);
	const __m128i colour = _mm_set_epi16(0, 1, 1, 1, 0, 1, 1, 1); // only colour lanes take - (a >> 7)
	auto two = [&](__m128i t16, __m128i s16) {
		__m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, 0xFF), 0xFF);
		__m128i f = _mm_sub_epi16(_mm_sub_epi16(full, a), _mm_and_si128(_mm_srli_epi16(a, 7), colour));
		return _mm_and_si128(_mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(t16, f), 8), s16), low);
	};
	return _mm_packus_epi16(two(_mm_unpacklo_epi8(t, z), _mm_unpacklo_epi8(s, z)),
	                        two(_mm_unpackhi_epi8(t, z), _mm_unpackhi_epi8(s, z)));
}

// Whole sources over a run; four opaque ones are plain stores, four clear ones leave it.
void OverRun(RGBA *t, const RGBA *s, int n)
{
	const __m128i colour = _mm_set1_epi32(0x00ffffff), ones = _mm_set1_epi32(-1);
	for(; n >= 4; n -= 4, t += 4, s += 4) {
		__m128i x = _mm_loadu_si128((const __m128i *)s);
		if(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_or_si128(x, colour), ones)) == 0xffff)
			_mm_storeu_si128((__m128i *)t, x);
		else if(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())) != 0xffff)
			_mm_storeu_si128((__m128i *)t, OverFour(_mm_loadu_si128((const __m128i *)t), x));
	}
	for(; n > 0; n--, t++, s++)
		Over(*t, *s);
}

// One source over every pixel of a run.
void OverColor(RGBA *t, const RGBA& s, int n)
{
	__m128i x = _mm_set1_epi32((int)PixelBits(s));
	for(; n >= 4; n -= 4, t += 4)
		_mm_storeu_si128((__m128i *)t, OverFour(_mm_loadu_si128((const __m128i *)t), x));
	for(; n > 0; n--, t++)
		Over(*t, s);
}

inline RGBA Scaled(const RGBA& c, int a)
{
	return RGBA{(byte)((c.b * a) >> 8), (byte)((c.g * a) >> 8), (byte)((c.r * a) >> 8), (byte)((c.a * a) >> 8)};
}

void FillRun(RGBA *t, RGBA c, int n)
{
	// Sixteen stores a step, then the rest.
	while(n >= 16) {
		for(int i = 0; i < 16; i++)
			t[i] = c;
		t += 16;
		n -= 16;
	}
	while(n-- > 0)
		*t++ = c;
}

} // namespace

void SolidFiller::Render(int val)
{
	if(invert)
		InvertPixel(*t, val);
	else
		Blend(*t, c, val);
	t++;
}

void SolidFiller::Render(int val, int len)
{
	if(val == 0) {
		t += len;
		return;
	}
	RGBA *e = t + len;
	if(invert) {
		if(val == 256)
			for(; t < e; t++)
				*t = RGBA{(byte)(255 - t->b), (byte)(255 - t->g), (byte)(255 - t->r), 255};
		else
			for(; t < e; t++)
				InvertPixel(*t, val);
		return;
	}
	if(val == 256 && c.a == 255) {
		FillRun(t, c, len);
		t = e;
		return;
	}
	OverColor(t, val == 256 ? c : Scaled(c, val), len);
	t = e;
}

void SpanFiller::Start(int x0, int x1)
{
	t += x0;
	ss->Get(buffer, x0, y, x1 - x0 + 1);
	s = buffer;
}

void SpanFiller::Render(int val)
{
	int c = alpha == 256 ? val : (val * alpha) >> 8;
	Blend(*t++, *s++, c);
}

void SpanFiller::Render(int val, int len)
{
	if(val == 0) {
		t += len;
		s += len;
		return;
	}
	int c = alpha == 256 ? val : (val * alpha) >> 8;
	RGBA *e = t + len;
	if(c < 256) {
		while(t < e)
			Blend(*t++, *s++, c);
		return;
	}
	OverRun(t, s, len);
	t = e;
	s += len;
}

void ClipFiller::Init(int width_)
{
	width = width_;
	// The worst case is a code byte per position, plus run pairs.
	size = 2 * width + 16;
	codes.SetCount(size);
}

void ClipFiller::Begin()
{
	w = codes.begin();
	x = 0;
	last = nullptr;
	lastkind = -1;
	empty = full = true;
}

void ClipFiller::Runs(int kind, int n)
{
	// kind 256: full runs (codes 128..255), 0: empty runs (codes 0..127).
	int base = kind ? 127 : -1, top = kind ? 255 : 127;
	if(lastkind == kind && last) {
		int add = std::min(n, top - *last);
		*last += add;
		n -= add;
	}
	while(n > 0) {
		int k = std::min(n, 128);
		*w++ = 0;
		last = w;
		*w++ = (byte)(k + base);
		n -= k;
		lastkind = kind;
	}
}

void ClipFiller::Start(int x0, int x1)
{
	Render(0, x0);
}

void ClipFiller::Render(int val, int len)
{
	if(len <= 0)
		return;
	len = std::min(len, width - x);
	if(len <= 0)
		return;
	x += len;
	if(val >= 256) {
		Runs(256, len);
		empty = false;
	}
	else if(val > 0) {
		memset(w, val, len);
		w += len;
		lastkind = -1;
		last = nullptr;
		empty = full = false;
	}
	else {
		Runs(0, len);
		full = false;
	}
}

byte *ClipFiller::Finish()
{
	if(empty)
		return nullptr;
	if(x < width) {
		Runs(0, width - x);
		x = width;
	}
	else if(full)
		return (byte *)1;
	int n = (int)(w - codes.begin());
	byte *line = new byte[n];
	memcpy(line, codes.begin(), n);
	return line;
}

void MaskFillerFilter::Read()
{
	byte v = *mask++;
	if(v)
		return;
	int k = *mask++;
	if(k < 128)
		empty = k + 1;
	else
		full = k - 127;
}

void MaskFillerFilter::Start(int x0, int x1)
{
	t->Start(x0, x1);
	Rasterizer::Filler *target = t;
	NilFiller nil;
	t = &nil;
	Render(256, x0);
	t = target;
}

void MaskFillerFilter::Render(int val)
{
	for(;;) {
		if(empty) {
			t->Render(0);
			empty--;
			return;
		}
		if(full) {
			t->Render(val);
			full--;
			return;
		}
		if(*mask) {
			t->Render((val * *mask++) >> 8);
			return;
		}
		Read();
	}
}

void MaskFillerFilter::Render(int val, int len)
{
	while(len > 0) {
		if(empty) {
			int k = std::min(empty, len);
			t->Render(0, k);
			empty -= k;
			len -= k;
		}
		else if(full) {
			int k = std::min(full, len);
			t->Render(val, k);
			full -= k;
			len -= k;
		}
		else if(*mask) {
			t->Render((val * *mask++) >> 8);
			len--;
		}
		else
			Read();
	}
}

} // namespace Qel
