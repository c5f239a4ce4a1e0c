// The pixel rows that run for every pixel of decoded, encoded and composed images: four
// pixels a step with SSE2, the ends of rows by the per-pixel forms.
#include <Draw/Draw.h>
#include "PixelRowsInternal.h"

namespace Qel {

// The value is spread over a register and stored 16 pixels a round; what is left goes one by one,
// so a count of 37 takes two rounds and five single stores. The stores are unaligned, so t needs
// no alignment, and a count of zero or less writes nothing.
void FillPixels(RGBA *t, RGBA value, int count)
{
	dword v;
	memcpy(&v, &value, 4);
	__m128i x = _mm_set1_epi32((int)v);
	for(; count >= 16; count -= 16, t += 16) {
		_mm_storeu_si128((__m128i *)t, x);
		_mm_storeu_si128((__m128i *)(t + 4), x);
		_mm_storeu_si128((__m128i *)(t + 8), x);
		_mm_storeu_si128((__m128i *)(t + 12), x);
	}
	for(; count > 0; count--)
		*t++ = value;
}

// The rows may overlap, hence memmove. The test of count matters: a negative one cast to size_t
// would become a huge length.
void CopyPixels(RGBA *t, const RGBA *s, int count)
{
	if(count > 0)
		memmove(t, s, (size_t)count * sizeof(RGBA));
}

int PremultiplyPixelsScalar(RGBA *t, const RGBA *s, int count)
{
	bool translucent = false, partial = false;
	for(int i = 0; i < count; i++) {
		RGBA p = s[i];
		int a = p.a;
		if(a != 255) {
			translucent = true;
			partial |= a != 0;
			// Stretches alpha from 0..255 to a weight of 0..256, so that the shift by 8 can stand
			// in for a division by 255. Alpha 128 gives 129, and a channel of 200 becomes 200 *
			// 129 >> 8 = 100.
			int w = a + (a >> 7);
			p.b = (byte)(p.b * w >> 8);
			p.g = (byte)(p.g * w >> 8);
			p.r = (byte)(p.r * w >> 8);
		}
		t[i] = p;
	}
	return AlphaKind(translucent, partial);
}

namespace {

// One weight for each alpha, as four 16-bit lanes in the byte order of a pixel: the reciprocal for
// blue, green and red, and 256 for alpha, which a shift right by 8 undoes. Alpha 128 gives 512,
// which doubles a colour. Alpha 1 would give 65536, one more than a lane holds, hence the limit;
// alpha 0 gives 0 instead of a division by zero.
struct UnmultiplyTable {
	uint64 weight[256] = {};

	constexpr UnmultiplyTable() {
		for(int a = 0; a < 256; a++) {
			uint64 r = a ? std::min(65536 / a, 65535) : 0;
			weight[a] = r | r << 16 | r << 32 | (uint64)256 << 48;
		}
	}
};

constexpr UnmultiplyTable unmultiplyTable;

} // namespace

const uint64 *UnmultiplyWeights()
{
	return unmultiplyTable.weight;
}

int UnmultiplyPixelsScalar(RGBA *t, const RGBA *s, int count)
{
	const int *recip = ReciprocalTable();
	bool translucent = false, partial = false;
	for(int i = 0; i < count; i++) {
		RGBA p = s[i];
		int a = p.a;
		if(a != 255) {
			translucent = true;
			partial |= a != 0;
			int f = recip[a];
			// A colour larger than its alpha is no proper premultiplied value and can come out
			// above 255; without the limit the cast would wrap it to a dark one.
			p.b = (byte)std::min(p.b * f >> 8, 255);
			p.g = (byte)std::min(p.g * f >> 8, 255);
			p.r = (byte)std::min(p.r * f >> 8, 255);
		}
		t[i] = p;
	}
	return AlphaKind(translucent, partial);
}

namespace {

// The common frame of premultiplying and unmultiplying: four pixels a step, those of four
// opaque pixels (the common case) copied as they are; the end of the row one by one.
template <class Four>
int KindRow(RGBA *t, const RGBA *s, int count, Four four, int (*scalar)(RGBA *, const RGBA *, int))
{
	int i = 0, translucent = 0, partial = 0;
	for(; i + 4 <= count; i += 4) {
		__m128i x = _mm_loadu_si128((const __m128i *)(s + i));
		int opaque = OpaqueMask(x);
		// Bits 3, 7, 11 and 15, one for the alpha byte of each of the four pixels.
		if(opaque == 0x8888) {
			_mm_storeu_si128((__m128i *)(t + i), x);
			continue;
		}
		translucent = 1;
		partial |= PartialMask(x);
		// The source is read before this store, so t and s may be the same row.
		_mm_storeu_si128((__m128i *)(t + i), four(s + i, x));
	}
	// Takes the last 0 to 3 pixels. Its kind is then merged with the flags of the steps above, so
	// the result describes the whole row: one pixel with alpha 0 rules out opaque, one with alpha
	// between 0 and 255 makes it IMAGE_ALPHA.
	int tail = scalar(t + i, s + i, count - i);
	return AlphaKind(translucent || tail != IMAGE_OPAQUE, partial || tail == IMAGE_ALPHA);
}

} // namespace

int PremultiplyPixels(RGBA *t, const RGBA *s, int count)
{
	return KindRow(t, s, count, [](const RGBA *, __m128i x) { return PremultiplyFour(x); }, PremultiplyPixelsScalar);
}

int UnmultiplyPixels(RGBA *t, const RGBA *s, int count)
{
	const uint64 *weights = UnmultiplyWeights();
	return KindRow(t, s, count, [=](const RGBA *p, __m128i) { return UnmultiplyFour(p, weights); },
	               UnmultiplyPixelsScalar);
}

namespace {

// Expects s premultiplied. The target keeps the weight that s leaves: 256 for alpha 0, 127 for
// 128, 0 for 255. With alpha 128, a target channel of 200 under a source of 100 gives (200 * 127
// >> 8) + 100 = 199. While the colours of s do not exceed its alpha, the sum stays within 255.
inline void OverOne(RGBA& t, RGBA s)
{
	int w = 256 - s.a - (s.a >> 7);
	t.b = (byte)((t.b * w >> 8) + s.b);
	t.g = (byte)((t.g * w >> 8) + s.g);
	t.r = (byte)((t.r * w >> 8) + s.r);
	t.a = (byte)((t.a * w >> 8) + s.a);
}

// Four pixels of s over four of t; every lane, alpha included, takes the same rule.
inline __m128i OverFour(__m128i t, __m128i s)
{
	const __m128i full = _mm_set1_epi16(256), low = _mm_set1_epi16(255);
	__m128i slo = LowPixels16(s), shi = HighPixels16(s);
	__m128i alo = BroadcastAlpha16(slo), ahi = BroadcastAlpha16(shi);
	__m128i wlo = _mm_sub_epi16(_mm_sub_epi16(full, alo), _mm_srli_epi16(alo, 7));
	__m128i whi = _mm_sub_epi16(_mm_sub_epi16(full, ahi), _mm_srli_epi16(ahi, 7));
	// The largest product, 255 * 256 = 65280, still fits an unsigned 16-bit lane, which is why the
	// shift must be the logical one.
	__m128i lo = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(LowPixels16(t), wlo), 8), slo);
	__m128i hi = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(HighPixels16(t), whi), 8), shi);
	// Masking to the low byte first makes an excessive sum wrap as the cast in OverOne does; the
	// pack alone would saturate it, and the ends of rows would differ from their middles.
	return _mm_packus_epi16(_mm_and_si128(lo, low), _mm_and_si128(hi, low));
}

} // namespace

void OverPixelsScalar(RGBA *t, const RGBA *s, int count)
{
	for(int i = 0; i < count; i++)
		OverOne(t[i], s[i]);
}

void AlphaBlendOpaqueScalar(RGBA *t, const RGBA *s, int count)
{
	for(int i = 0; i < count; i++) {
		OverOne(t[i], s[i]);
		// The blend alone would lose a little: an opaque target under alpha 128 gives (255 * 127
		// >> 8) + 128 = 254.
		t[i].a = 255;
	}
}

void OverPixels(RGBA *t, const RGBA *s, int count)
{
	int i = 0;
	for(; i + 4 <= count; i += 4) {
		__m128i x = _mm_loadu_si128((const __m128i *)(s + i));
		// Three ways from here: a covering source is copied, one whose 16 bytes are all zero
		// leaves the target unwritten, the rest is blended. The zero test looks at colours as well
		// as alpha, because a colour with alpha 0 still adds to the target.
		int opaque = OpaqueMask(x);
		if(opaque == 0x8888) // a covering source replaces the target
			_mm_storeu_si128((__m128i *)(t + i), x);
		else if(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_setzero_si128())) != 0xFFFF)
			_mm_storeu_si128((__m128i *)(t + i), OverFour(_mm_loadu_si128((const __m128i *)(t + i)), x));
	}
	OverPixelsScalar(t + i, s + i, count - i);
}

void AlphaBlendOpaque(RGBA *t, const RGBA *s, int count)
{
	const __m128i alpha = _mm_set1_epi32((int)0xFF000000);
	int i = 0;
	for(; i + 4 <= count; i += 4) {
		__m128i x = _mm_loadu_si128((const __m128i *)(s + i));
		__m128i r = OverFour(_mm_loadu_si128((const __m128i *)(t + i)), x);
		_mm_storeu_si128((__m128i *)(t + i), _mm_or_si128(r, alpha));
	}
	AlphaBlendOpaqueScalar(t + i, s + i, count - i);
}

} // namespace Qel
