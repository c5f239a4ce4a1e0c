// Raster formats: the setters and queries, and the conversions of lines to and from RGBA.
// Sub-byte kinds are unpacked a byte at a time; kinds 5, 7, 8 and 9 run four pixels a step.
#include <Draw/Draw.h>
#include "PixelRowsInternal.h"

namespace Qel {

namespace {

// The byte of a little-endian pixel that the mask covers. 0xFF gives 0, and so does a mask that is
// not one whole byte, including 0.
int MaskBytePosition(dword mask)
{
	return mask == 0xFF00 ? 1 : mask == 0xFF0000 ? 2 : mask == 0xFF000000 ? 3 : 0;
}

// The left shift that brings the mask's top bit to bit 15; 0 for masks beyond 16 bits and
// for 0 (that channel then always reads 0).
int Mask16Shift(dword mask)
{
	if(mask == 0 || mask > 0xFFFF)
		return 0;
	int s = 0;
	// Ends because a mask that gets here has a bit among the low 16. The green of 5-6-5, 0x7E0,
	// has its top at bit 10 and gives 5; the blue, 0x1F, gives 11.
	while(!((mask << s) & 0x8000))
		s++;
	return s;
}

// Both tables are indexed by GetKind(), so their order must follow the values of the kinds.
const byte bppOf[16] = {1, 2, 4, 8, 16, 16, 24, 32, 32, 32};
const int  colorsOf[16] = {2, 4, 16, 256, 256, 65536, 16777216, 16777216, 16777216};

} // namespace

// Starts from a fresh format, so masks and positions of an earlier setting do not linger. k may
// carry PixelMsbFirst along with the kind, which Read and Write test separately.
void RasterFormat::Set(int k)
{
	*this = RasterFormat();
	kind = (byte)k;
	rpos = gpos = bpos = apos = 0;
}

void RasterFormat::SetMasks16(dword r, dword g, dword b)
{
	Set(PixelMasked16);
	rmask = r;
	gmask = g;
	bmask = b;
	rpos = (byte)Mask16Shift(r);
	gpos = (byte)Mask16Shift(g);
	bpos = (byte)Mask16Shift(b);
}

void RasterFormat::SetMasks16Be(dword r, dword g, dword b)
{
	SetMasks16(r, g, b);
	// Added last, because SetMasks16 goes through Set, which overwrites kind. The masks apply to
	// the value after its bytes are swapped.
	kind |= PixelMsbFirst;
}

void RasterFormat::Set24(dword r, dword g, dword b)
{
	Set(PixelBytes24);
	rmask = r;
	gmask = g;
	bmask = b;
	rpos = (byte)MaskBytePosition(r);
	gpos = (byte)MaskBytePosition(g);
	bpos = (byte)MaskBytePosition(b);
}

// The masks describe a value stored high byte first, so the positions are mirrored: red 0xFF0000
// moves from byte 2 to byte 0.
void RasterFormat::Set24Be(dword r, dword g, dword b)
{
	Set24(r, g, b);
	rpos = (byte)(2 - rpos);
	gpos = (byte)(2 - gpos);
	bpos = (byte)(2 - bpos);
}

void RasterFormat::Set32(dword r, dword g, dword b, dword a)
{
	Set24(r, g, b);
	// An alpha mask decides the kind: without one the pixels read as opaque. This has to follow
	// Set24, which sets a kind of its own.
	kind = a ? PixelPremultiplied32 : PixelBytes32;
	apos = (byte)MaskBytePosition(a);
}

void RasterFormat::Set32Be(dword r, dword g, dword b, dword a)
{
	Set32(r, g, b, a);
	rpos = (byte)(3 - rpos);
	gpos = (byte)(3 - gpos);
	bpos = (byte)(3 - bpos);
	apos = (byte)(3 - apos);
}

void RasterFormat::SetStraight32(dword r, dword g, dword b, dword a)
{
	Set24(r, g, b);
	kind = PixelStraight32;
	apos = (byte)MaskBytePosition(a);
}

void RasterFormat::SetStraight32Be(dword r, dword g, dword b, dword a)
{
	SetStraight32(r, g, b, a);
	rpos = (byte)(3 - rpos);
	gpos = (byte)(3 - gpos);
	bpos = (byte)(3 - bpos);
	if(a)
		apos = (byte)(3 - apos);
}

// The layout of RGBA in memory: blue, green, red, alpha. Rows in it are copied without conversion.
void RasterFormat::SetNative()
{
	Set32(0xFF0000, 0xFF00, 0xFF, 0xFF000000);
}

void RasterFormat::SetNativeStraight()
{
	SetStraight32(0xFF0000, 0xFF00, 0xFF, 0xFF000000);
}

// Compares byte positions, not masks, so a big-endian description of the same layout counts too:
// Set32Be(0xFF00, 0xFF0000, 0xFF000000, 0xFF) ends with positions 2, 1, 0 and 3.
bool RasterFormat::IsNative() const
{
	return GetKind() == PixelPremultiplied32 && rpos == 2 && gpos == 1 && bpos == 0 && apos == 3;
}

int RasterFormat::GetBpp() const
{
	return bppOf[GetKind()];
}

int RasterFormat::GetColorCount() const
{
	return colorsOf[GetKind()];
}

// Counts for the plain index kinds alone; an index with alpha gives 0 although its pixels go
// through a palette.
int RasterFormat::GetPaletteCount() const
{
	return GetKind() <= PixelIndexed8 ? colorsOf[GetKind()] : 0;
}

namespace {

// Sub-byte indices: per pixel bits starting at the low end of each byte (or the high end).
template <int BITS>
void ReadIndexed(RGBA *t, const byte *s, int cx, const RGBA *palette, bool msbFirst)
{
	// At 2 bits a byte holds 4 pixels and the mask is 3. The byte 0xB4 gives indices 2, 3, 1, 0
	// from the high end and 0, 1, 3, 2 from the low end. The palette must have 1 << BITS entries,
	// as indices are not checked.
	constexpr int per = 8 / BITS, mask = (1 << BITS) - 1;
	RGBA *e = t + cx;
	if(msbFirst)
		for(; e - t >= per; t += per) {
			int v = *s++;
			for(int i = 0; i < per; i++)
				t[i] = palette[(v >> (8 - BITS - i * BITS)) & mask];
		}
	else
		for(; e - t >= per; t += per) {
			int v = *s++;
			for(int i = 0; i < per; i++)
				t[i] = palette[(v >> (i * BITS)) & mask];
		}
	// The last byte is read if pixels remain for it, so nothing past the row is touched: 10 pixels
	// at 1 bit take one full byte and two bits of the next.
	if(t < e) {
		if(msbFirst)
			ExpandByteMsbFirst(t, *s, (int)(e - t), 8 - BITS, mask, BITS, palette);
		else
			ExpandByteLsbFirst(t, *s, (int)(e - t), mask, BITS, palette);
	}
}

void ReadMasked16(RGBA *t, const byte *s, int cx, const RasterFormat& f)
{
	bool be = f.kind & PixelMsbFirst;
	__m128i rm = _mm_set1_epi32((int)f.rmask), gm = _mm_set1_epi32((int)f.gmask), bm = _mm_set1_epi32((int)f.bmask);
	__m128i rs = _mm_cvtsi32_si128(f.rpos), gs = _mm_cvtsi32_si128(f.gpos), bs = _mm_cvtsi32_si128(f.bpos);
	const __m128i low = _mm_set1_epi32(0xFF), alpha = _mm_set1_epi32((int)0xFF000000);
	int i = 0;
	for(; i + 4 <= cx; i += 4) {
		// Loads 8 bytes, exactly the four pixels of the step, so the loop does not read past the
		// row.
		__m128i w = _mm_loadl_epi64((const __m128i *)(s + 2 * i));
		if(be)
			w = _mm_or_si128(_mm_slli_epi16(w, 8), _mm_srli_epi16(w, 8));
		__m128i v = _mm_unpacklo_epi16(w, _mm_setzero_si128());
		// The masked channel is moved up to bit 15 and its top 8 bits are taken. The low bits are
		// not filled in: a full 5-bit channel reads as 0xF8 = 248, a full 6-bit one as 252. The
		// end of the row below follows the same rule.
		__m128i r = _mm_and_si128(_mm_srli_epi32(_mm_sll_epi32(_mm_and_si128(v, rm), rs), 8), low);
		__m128i g = _mm_and_si128(_mm_srli_epi32(_mm_sll_epi32(_mm_and_si128(v, gm), gs), 8), low);
		__m128i b = _mm_and_si128(_mm_srli_epi32(_mm_sll_epi32(_mm_and_si128(v, bm), bs), 8), low);
		__m128i p = _mm_or_si128(_mm_or_si128(b, _mm_slli_epi32(g, 8)), _mm_or_si128(_mm_slli_epi32(r, 16), alpha));
		_mm_storeu_si128((__m128i *)(t + i), p);
	}
	for(; i < cx; i++) {
		dword v = be ? s[2 * i] << 8 | s[2 * i + 1] : s[2 * i] | s[2 * i + 1] << 8;
		t[i] = RGBA{(byte)(((v & f.bmask) << f.bpos) >> 8), (byte)(((v & f.gmask) << f.gpos) >> 8),
		            (byte)(((v & f.rmask) << f.rpos) >> 8), 255};
	}
}

bool HasNativeColour(const RasterFormat& f)
{
	return f.rpos == 2 && f.gpos == 1 && f.bpos == 0;
}

} // namespace

// Gives premultiplied pixels whatever the kind. The index kinds need a palette that covers the
// indices in s, while the others ignore it.
void RasterFormat::Read(RGBA *t, const byte *s, int cx, const RGBA *palette) const
{
	if(cx <= 0)
		return;
	bool msb = kind & PixelMsbFirst;
	switch(GetKind()) {
	case PixelIndexed1:
		ReadIndexed<1>(t, s, cx, palette, msb);
		break;
	case PixelIndexed2:
		ReadIndexed<2>(t, s, cx, palette, msb);
		break;
	case PixelIndexed4:
		ReadIndexed<4>(t, s, cx, palette, msb);
		break;
	case PixelIndexed8: {
		int i = 0;
		for(; i + 4 <= cx; i += 4) {
			t[i] = palette[s[i]];
			t[i + 1] = palette[s[i + 1]];
			t[i + 2] = palette[s[i + 2]];
			t[i + 3] = palette[s[i + 3]];
		}
		for(; i < cx; i++)
			t[i] = palette[s[i]];
		break;
	}
	case PixelIndexed8Alpha:
		for(int i = 0; i < cx; i++, s += 2) {
			// The alpha comes from the second byte of the pair and replaces that of the palette
			// entry, whose colour is taken as straight and so multiplied in place once the row is
			// filled.
			RGBA p = palette[s[0]];
			t[i] = RGBA{p.b, p.g, p.r, s[1]};
		}
		PremultiplyPixels(t, t, cx);
		break;
	case PixelMasked16:
		ReadMasked16(t, s, cx, *this);
		break;
	case PixelBytes24:
		for(int i = 0; i < cx; i++, s += 3)
			t[i] = RGBA{s[bpos], s[gpos], s[rpos], 255};
		break;
	case PixelBytes32:
		if(HasNativeColour(*this)) {
			// The fourth byte may hold anything, so alpha is forced to 255 rather than copied.
			const __m128i alpha = _mm_set1_epi32((int)0xFF000000);
			int i = 0;
			for(; i + 4 <= cx; i += 4)
				_mm_storeu_si128((__m128i *)(t + i), _mm_or_si128(_mm_loadu_si128((const __m128i *)(s + 4 * i)), alpha));
			for(; i < cx; i++)
				t[i] = RGBA{s[4 * i], s[4 * i + 1], s[4 * i + 2], 255};
		}
		else
			for(int i = 0; i < cx; i++, s += 4)
				t[i] = RGBA{s[bpos], s[gpos], s[rpos], 255};
		break;
	case PixelStraight32:
		if(HasNativeColour(*this) && apos == 3)
			PremultiplyPixels(t, (const RGBA *)s, cx);
		else
			for(int i = 0; i < cx; i++, s += 4) {
				// The same weight as in PremultiplyPixelsScalar, so a pixel reads alike in any
				// byte order.
				int a = s[apos], w = a + (a >> 7);
				t[i] = RGBA{(byte)(s[bpos] * w >> 8), (byte)(s[gpos] * w >> 8), (byte)(s[rpos] * w >> 8), (byte)a};
			}
		break;
	case PixelPremultiplied32:
		if(IsNative())
			memcpy(t, s, (size_t)cx * 4);
		else
			for(int i = 0; i < cx; i++, s += 4)
				t[i] = RGBA{s[bpos], s[gpos], s[rpos], s[apos]};
		break;
	default:
		break;
	}
}

namespace {

// An index must fit in BITS, or it spills into its neighbours. Indices 1, 2, 3 at 2 bits make 0x6C
// from the high end and 0x39 from the low end; the unused bits of a last, partial byte are 0.
template <int BITS>
void PackIndices(byte *t, const byte *index, int cx, bool msbFirst)
{
	constexpr int per = 8 / BITS;
	for(int i = 0; i < cx; i += per) {
		int v = 0, n = std::min(per, cx - i);
		for(int j = 0; j < n; j++)
			v |= index[i + j] << (msbFirst ? 8 - BITS - j * BITS : j * BITS);
		*t++ = (byte)v;
	}
}

// The index of each pixel: through the lookup, else a grey level of the kind's depth.
void Indices(byte *index, const RGBA *s, int cx, int kind, const PaletteLookup *lookup)
{
	if(lookup)
		for(int i = 0; i < cx; i++)
			index[i] = lookup->Get(s[i]);
	else
		for(int i = 0; i < cx; i++) {
			const RGBA& p = s[i];
			// The weights add up to 256, so white gives 65280, which becomes 255 at 8 bits and 15
			// at 4. The 1-bit and 2-bit kinds go by green alone: at 1 bit, a green of 128 or more
			// gives 1.
			int grey = 77 * p.r + 151 * p.g + 28 * p.b;
			index[i] = (byte)(kind == PixelIndexed1 ? p.g >> 7 : kind == PixelIndexed2 ? p.g >> 6
			                  : kind == PixelIndexed4 ? grey >> 12 : grey >> 8);
		}
}

} // namespace

// The reverse of Read: takes premultiplied pixels and fills t in this format. t needs room for the
// whole bytes of the row.
void RasterFormat::Write(byte *t, const RGBA *s, int cx, const PaletteLookup *lookup) const
{
	if(cx <= 0)
		return;
	int k = GetKind();
	bool msb = kind & PixelMsbFirst;
	// Relies on the plain index kinds having the lowest values, up to PixelIndexed8. That one is
	// written directly, since its indices are already bytes.
	if(k <= PixelIndexed8) {
		if(k == PixelIndexed8) {
			Indices(t, s, cx, k, lookup);
			return;
		}
		// Indices are made in pieces that fit on the stack. The size must stay a multiple of 8
		// pixels, so that a piece other than the last ends on a byte boundary; otherwise the next
		// would start inside a byte.
		byte index[256];
		for(int i = 0; i < cx; i += 256) {
			int n = std::min(256, cx - i);
			Indices(index, s + i, n, k, lookup);
			if(k == PixelIndexed1)
				PackIndices<1>(t, index, n, msb);
			else if(k == PixelIndexed2)
				PackIndices<2>(t, index, n, msb);
			else
				PackIndices<4>(t, index, n, msb);
			t += (n * GetBpp() + 7) >> 3; // n is 256 but in the last piece
		}
		return;
	}
	switch(k) {
	case PixelMasked16:
		for(int i = 0; i < cx; i++, t += 2) {
			const RGBA& p = s[i];
			// A channel is placed at bits 8 to 15, shifted down to its mask and cut by it. A green
			// of 200 in 5-6-5 is 0xC800 >> 5 = 0x640, which Read turns back into 200; bits below
			// the mask are lost.
			dword w = (((p.r << 8) >> rpos) & rmask) | (((p.g << 8) >> gpos) & gmask) | (((p.b << 8) >> bpos) & bmask);
			t[msb ? 1 : 0] = (byte)w;
			t[msb ? 0 : 1] = (byte)(w >> 8);
		}
		break;
	case PixelBytes24:
		for(int i = 0; i < cx; i++, t += 3) {
			t[rpos] = s[i].r;
			t[gpos] = s[i].g;
			t[bpos] = s[i].b;
		}
		break;
	case PixelBytes32:
		for(int i = 0; i < cx; i++, t += 4) {
			t[rpos] = s[i].r;
			t[gpos] = s[i].g;
			t[bpos] = s[i].b;
		}
		break;
	case PixelStraight32:
		if(HasNativeColour(*this) && apos == 3)
			UnmultiplyPixels((RGBA *)t, s, cx);
		else {
			const int *recip = ReciprocalTable();
			for(int i = 0; i < cx; i++, t += 4) {
				// A reference into s, read again after t is written, so t must not overlap s here.
				const RGBA& p = s[i];
				int f = recip[p.a];
				t[apos] = p.a;
				// Limited for the same reason as in UnmultiplyPixelsScalar: a colour above its
				// alpha can pass 255.
				t[rpos] = (byte)std::min(p.r * f >> 8, 255);
				t[gpos] = (byte)std::min(p.g * f >> 8, 255);
				t[bpos] = (byte)std::min(p.b * f >> 8, 255);
			}
		}
		break;
	case PixelPremultiplied32:
		if(IsNative())
			memcpy(t, s, (size_t)cx * 4);
		else
			for(int i = 0; i < cx; i++, t += 4) {
				t[apos] = s[i].a;
				t[rpos] = s[i].r;
				t[gpos] = s[i].g;
				t[bpos] = s[i].b;
			}
		break;
	default:
		break;
	}
}

} // namespace Qel
