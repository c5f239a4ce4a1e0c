// Private to the package: the per-pixel forms of the vectorised pixel rows, which handle the
// ends of rows and against which the vector forms are tested.
#pragma once

#include <emmintrin.h>

namespace Qel {

int  PremultiplyPixelsScalar(RGBA *t, const RGBA *s, int count);
int  UnmultiplyPixelsScalar(RGBA *t, const RGBA *s, int count);
void OverPixelsScalar(RGBA *t, const RGBA *s, int count);
void AlphaBlendOpaqueScalar(RGBA *t, const RGBA *s, int count);

// The kind of a row from what was seen: some alpha other than 255, some other than 0 and 255.
inline int AlphaKind(bool translucent, bool partial)
{
	return partial ? IMAGE_ALPHA : translucent ? IMAGE_MASK : IMAGE_OPAQUE;
}

// Four pixels as eight 16-bit lanes each half.
inline __m128i LowPixels16(__m128i x)  { return _mm_unpacklo_epi8(x, _mm_setzero_si128()); }
inline __m128i HighPixels16(__m128i x) { return _mm_unpackhi_epi8(x, _mm_setzero_si128()); }

// The alpha lane of each pixel copied into its four lanes.
inline __m128i BroadcastAlpha16(__m128i x)
{
	return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xFF), 0xFF);
}

// Multipliers (w, w, w, 256) for c * w >> 8 on colour and alpha kept: w = a + (a >> 7).
inline __m128i PremultiplyWeights16(__m128i x16)
{
	__m128i a = BroadcastAlpha16(x16);
	__m128i w = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
	const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
	const __m128i alpha = _mm_set_epi16(256, 0, 0, 0, 256, 0, 0, 0);
	return _mm_or_si128(_mm_and_si128(w, colour), alpha);
}

// Four pixels premultiplied by their alphas.
inline __m128i PremultiplyFour(__m128i x)
{
	__m128i lo = LowPixels16(x), hi = HighPixels16(x);
	lo = _mm_srli_epi16(_mm_mullo_epi16(lo, PremultiplyWeights16(lo)), 8);
	hi = _mm_srli_epi16(_mm_mullo_epi16(hi, PremultiplyWeights16(hi)), 8);
	return _mm_packus_epi16(lo, hi);
}

// Multipliers for unmultiplying, per alpha: (r, r, r, 256) with r = 65536 / a, as one
// 64-bit word; a = 1 takes 65535, which the cap at 255 makes exact.
const uint64 *UnmultiplyWeights();

// Four pixels of s with the alpha divided out, each channel capped at 255.
inline __m128i UnmultiplyFour(const RGBA *s, const uint64 *weights)
{
	__m128i x = _mm_loadu_si128((const __m128i *)s);
	__m128i w01 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i *)&weights[s[0].a]),
	                                 _mm_loadl_epi64((const __m128i *)&weights[s[1].a]));
	__m128i w23 = _mm_unpacklo_epi64(_mm_loadl_epi64((const __m128i *)&weights[s[2].a]),
	                                 _mm_loadl_epi64((const __m128i *)&weights[s[3].a]));
	// c * r >> 8 == (c << 8) * r >> 16, and c << 8 fits 16 bits
	__m128i lo = _mm_mulhi_epu16(_mm_slli_epi16(LowPixels16(x), 8), w01);
	__m128i hi = _mm_mulhi_epu16(_mm_slli_epi16(HighPixels16(x), 8), w23);
	const __m128i cap = _mm_set1_epi16(255);
	lo = _mm_sub_epi16(lo, _mm_subs_epu16(lo, cap)); // min(v, 255), unsigned
	hi = _mm_sub_epi16(hi, _mm_subs_epu16(hi, cap));
	return _mm_packus_epi16(lo, hi);
}

// Byte masks of the alpha bytes whose value is 255, and whose value is neither 0 nor 255.
inline int OpaqueMask(__m128i x)
{
	return _mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8(-1))) & 0x8888;
}

inline int PartialMask(__m128i x)
{
	__m128i edge = _mm_or_si128(_mm_cmpeq_epi8(x, _mm_setzero_si128()), _mm_cmpeq_epi8(x, _mm_set1_epi8(-1)));
	return ~_mm_movemask_epi8(edge) & 0x8888;
}

} // namespace Qel
