// The description of a pixel line that is not in the RGBA layout, and the conversions of such
// lines to and from premultiplied RGBA.
#pragma once

namespace Qel {

struct PaletteLookup;

enum {
	PixelIndexed1 = 0,        // 8 indices a byte, first in bit 0 (flag: bit 7)
	PixelIndexed2 = 1,        // 4 indices a byte
	PixelIndexed4 = 2,        // 2 indices a byte, first in the low nibble (flag: high)
	PixelIndexed8 = 3,
	PixelIndexed8Alpha = 4,   // index byte, then straight alpha
	PixelMasked16 = 5,        // a 16-bit word with channel masks (flag: big-endian)
	PixelBytes24 = 6,
	PixelBytes32 = 7,         // the fourth byte ignored: opaque
	PixelStraight32 = 8,
	PixelPremultiplied32 = 9,
	PixelMsbFirst = 0x80,
};

// Fields in their stored order. Kinds 6-9 keep byte offsets in the positions, kind 5 the
// left shifts that bring each masked field's top bit to bit 15.
struct RasterFormat {
	byte  kind = PixelPremultiplied32;
	dword rmask = 0, gmask = 0, bmask = 0;
	byte  rpos = 2, gpos = 1, bpos = 0, apos = 3;

	void Set(int kind);                      // an indexed kind (with or without the flag)
	void SetMasks16(dword r, dword g, dword b);
	void SetMasks16Be(dword r, dword g, dword b);
	void Set24(dword r, dword g, dword b);   // positions from byte masks (0xFF0000 -> 2)
	void Set24Be(dword r, dword g, dword b);
	void Set32(dword r, dword g, dword b, dword a);   // kind 7 without alpha, else 9
	void Set32Be(dword r, dword g, dword b, dword a);
	void SetStraight32(dword r, dword g, dword b, dword a);
	void SetStraight32Be(dword r, dword g, dword b, dword a);
	void SetNative();                        // premultiplied, the RGBA layout
	void SetNativeStraight();

	int  GetKind() const        { return kind & 15; }
	bool IsNative() const;
	bool IsStraight() const     { return GetKind() == PixelStraight32; }
	int  GetBpp() const;
	int  GetByteCount(int cx) const { return (int)(((int64)cx * GetBpp() + 7) >> 3); }
	int  GetColorCount() const;
	int  GetPaletteCount() const;

	void Read(RGBA *t, const byte *line, int cx, const RGBA *palette) const;
	void Write(byte *t, const RGBA *s, int cx, const PaletteLookup *lookup) const;
};

} // namespace Qel
