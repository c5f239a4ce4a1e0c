// Rows of pixels: fill, copy, premultiply and unmultiply, the alpha-blending rows, channel
// tables, expansion of packed indices and the run-length pixel packing. Every routine takes a
// target, a source and a count; a count of 0 or less does nothing. Colour arithmetic is on
// ints with arithmetic shifts; each stored channel keeps its low 8 bits.
#pragma once

namespace Qel {

enum ImageKind {
	IMAGE_UNKNOWN = 0, // not yet determined
	IMAGE_EMPTY = 1,   // nothing visible (set by producers only)
	IMAGE_ALPHA = 2,   // some pixel is not fully opaque
	IMAGE_MASK = 3,    // alpha only 0 or 255 (set by producers only)
	IMAGE_OPAQUE = 4,  // every alpha is 255
};

void FillPixels(RGBA *t, RGBA value, int count);
void CopyPixels(RGBA *t, const RGBA *s, int count); // the ranges may overlap

// Both return the kind of the alphas seen: IMAGE_OPAQUE, IMAGE_MASK or IMAGE_ALPHA. t may be s.
int PremultiplyPixels(RGBA *t, const RGBA *s, int count);
int UnmultiplyPixels(RGBA *t, const RGBA *s, int count); // channels capped at 255

// Premultiplied s over t: t = (t * w >> 8) + s per channel, w = 256 - a - (a >> 7).
void OverPixels(RGBA *t, const RGBA *s, int count);
void AlphaBlendOpaque(RGBA *t, const RGBA *s, int count);   // the same, alpha 255
// The colour with coverage s.a over t.
void BlendColorOverPixels(RGBA *t, const RGBA *s, int count, Color c);
void AlphaBlendColor(RGBA *t, const RGBA *s, int count, Color c); // the same, alpha 255
// s holds straight colour; the result is opaque.
void BlendStraightOpaque(RGBA *t, const RGBA *s, int count);
void BlendStraightOpacity(RGBA *t, const RGBA *s, int count, int opacity); // 256 = full
// Straight colour on both sides, through StraightBlendTable.
void BlendStraight(RGBA *t, const RGBA *s, int count);
void BlendStraightOverColor(RGBA *pixels, RGBA c, int count); // in place, over c
void BlendColorStraight(RGBA *t, const RGBA *s, int count, Color c);

void ApplyChannelTables(RGBA *t, const RGBA *s, int count, const byte *red, const byte *green,
                        const byte *blue, const byte *alpha);
// Every channel through v -> clamp(a * (2v + 1) / (2b), 0, 255).
void MultiplyChannels(RGBA *t, const RGBA *s, int count, int a, int b);

// count pixels from one byte of packed indices: palette[v & mask], then v >>= shift; and
// palette[(v >> shift) & mask], then v <<= shift2.
void ExpandByteLsbFirst(RGBA *t, byte v, int count, int mask, int shift, const RGBA *palette);
void ExpandByteMsbFirst(RGBA *t, byte v, int count, int shift, int mask, int shift2, const RGBA *palette);

// Runs of at most 63 pixels: literal opaque pixels, one repeated opaque pixel, or
// transparent pixels. Unpacking fills count pixels and zeroes what an end byte leaves.
String PackPixelRuns(const RGBA *s, int count);
void   UnpackPixelRuns(RGBA *t, const byte *data, int count);
void   UnpackPixelRuns(RGBA *t, const String& data, int count); // never reads past data

// 65536 / a for a = 1..255, 0 for 0.
const int *ReciprocalTable();

struct StraightBlendEntry {
	word weight;
	byte alpha;
};
// 256 x 256 entries, indexed by source alpha + 256 x target alpha.
const StraightBlendEntry *StraightBlendTable();

} // namespace Qel
