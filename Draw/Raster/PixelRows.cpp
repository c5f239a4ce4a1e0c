// The blending rows, channel tables, index expansion, the run-length pixel packing and the
// two tables the rows share.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Blends, remaps, expands and packs rows of pixels. The blends move each target channel toward the
// source by a weight out of 256. Over an opaque target that weight comes straight from the alpha;
// with straight colour on both sides, weight and resulting alpha come from a table built on first
// use. Packed runs start with a code byte whose upper bits choose the kind of run and whose lower
// bits give its length, and both unpacking overloads share one loop.
struct Reciprocals {
	int value[256] = {};

	constexpr Reciprocals() {
		for(int a = 1; a < 256; a++)
			value[a] = 65536 / a;
	}
};

// Computed at compile time, so it can be read during static initialization as well.
constexpr Reciprocals reciprocals;

} // namespace

const int *ReciprocalTable()
{
	return reciprocals.value;
}

const StraightBlendEntry *StraightBlendTable()
{
	static LazyMutex lock;
	static StraightBlendEntry *table; // published with release order, never freed
	// The acquire load pairs with the release store below: a thread that sees the pointer also
	// sees the filled entries.
	StraightBlendEntry *t = __atomic_load_n(&table, __ATOMIC_ACQUIRE);
	if(t)
		return t;
	Mutex::Lock __(lock);
	// Another thread may have built the table while this one waited for the lock.
	if(table)
		return table;
	t = (StraightBlendEntry *)MemAllocPermanent(256 * 256 * sizeof(StraightBlendEntry));
	for(int ta = 0; ta < 256; ta++)
		for(int sa = 0; sa < 256; sa++) {
			double s = sa / 255.0, d = ta / 255.0;
			// The combined coverage of both alphas. Source 128 over target 255 gives e = 1, alpha
			// 255 and weight 129; an opaque source gives weight 256, which is why weight is wider
			// than a byte.
			double e = s + d - s * d;
			StraightBlendEntry& x = t[sa + 256 * ta];
			x.alpha = (byte)std::clamp((int)(e * 255 + 0.5), 0, 255);
			// Only two zero alphas fall below the threshold, as the next smallest e is 1 / 255;
			// the test keeps the division from meeting 0.
			x.weight = (word)(e > 0.001 ? (int)(s * 256 / e + 0.5) : 0);
		}
	__atomic_store_n(&table, t, __ATOMIC_RELEASE);
	return t;
}

namespace {

// c moved towards x by weight / 256, the shift arithmetic.
inline byte Towards(int c, int x, int weight) { return (byte)(c + ((x - c) * weight >> 8)); }

} // namespace

namespace {

// The colour with coverage s.a over t; the result's alpha from the coverage, or opaque.
void BlendColor(RGBA *t, const RGBA *s, int count, Color c, bool opaque)
{
	int r = c.GetR(), g = c.GetG(), b = c.GetB();
	for(int i = 0; i < count; i++) {
		// Stretches 0..255 to 0..256, so that full coverage replaces the colour exactly: 255
		// becomes 256, 128 becomes 129, 127 stays.
		int w = s[i].a + (s[i].a >> 7);
		RGBA& p = t[i];
		p.b = Towards(p.b, b, w);
		p.g = Towards(p.g, g, w);
		p.r = Towards(p.r, r, w);
		// The shift can lose a step: coverage 128 over alpha 255 gives 128 + (255 * 127 >> 8) =
		// 254. The opaque form stores 255 instead.
		p.a = opaque ? 255 : (byte)(s[i].a + (p.a * (256 - w) >> 8));
	}
}

} // namespace

void BlendColorOverPixels(RGBA *t, const RGBA *s, int count, Color c)
{
	BlendColor(t, s, count, c, false);
}

void AlphaBlendColor(RGBA *t, const RGBA *s, int count, Color c)
{
	BlendColor(t, s, count, c, true);
}

namespace {

inline void StraightOpaque(RGBA& p, RGBA s, int w)
{
	p.b = Towards(p.b, s.b, w);
	p.g = Towards(p.g, s.g, w);
	p.r = Towards(p.r, s.r, w);
	p.a = 255;
}

} // namespace

void BlendStraightOpaque(RGBA *t, const RGBA *s, int count)
{
	for(int i = 0; i < count; i++)
		StraightOpaque(t[i], s[i], s[i].a + (s[i].a >> 7));
}

void BlendStraightOpacity(RGBA *t, const RGBA *s, int count, int opacity)
{
	if(opacity >= 256) {
		BlendStraightOpaque(t, s, count);
		return;
	}
	// 258 rather than 256 makes up for alpha ending at 255: alpha 255 at opacity 128 gives 255 *
	// 33024 >> 16 = 128.
	int o = opacity * 258;
	for(int i = 0; i < count; i++)
		StraightOpaque(t[i], s[i], s[i].a * o >> 16);
}

void BlendStraight(RGBA *t, const RGBA *s, int count)
{
	// An empty row does not build the table, and the loop then never touches the null pointer.
	const StraightBlendEntry *table = count > 0 ? StraightBlendTable() : nullptr;
	for(int i = 0; i < count; i++) {
		RGBA& p = t[i];
		const StraightBlendEntry& e = table[s[i].a + 256 * p.a];
		p.b = Towards(p.b, s[i].b, e.weight);
		p.g = Towards(p.g, s[i].g, e.weight);
		p.r = Towards(p.r, s[i].r, e.weight);
		p.a = e.alpha;
	}
}

void BlendStraightOverColor(RGBA *pixels, RGBA c, int count)
{
	const StraightBlendEntry *table = count > 0 ? StraightBlendTable() : nullptr;
	for(int i = 0; i < count; i++) {
		RGBA& p = pixels[i];
		const StraightBlendEntry& e = table[p.a + 256 * c.a];
		// The pixel is the source here and c the target, so the blend starts from c and the result
		// replaces the source pixel.
		p.b = Towards(c.b, p.b, e.weight);
		p.g = Towards(c.g, p.g, e.weight);
		p.r = Towards(c.r, p.r, e.weight);
		p.a = e.alpha;
	}
}

void BlendColorStraight(RGBA *t, const RGBA *s, int count, Color c)
{
	const StraightBlendEntry *table = count > 0 ? StraightBlendTable() : nullptr;
	int r = c.GetR(), g = c.GetG(), b = c.GetB();
	for(int i = 0; i < count; i++) {
		RGBA& p = t[i];
		// Only the alpha of s is used, as coverage for the one colour c.
		const StraightBlendEntry& e = table[s[i].a + 256 * p.a];
		p.b = Towards(p.b, b, e.weight);
		p.g = Towards(p.g, g, e.weight);
		p.r = Towards(p.r, r, e.weight);
		p.a = e.alpha;
	}
}

void ApplyChannelTables(RGBA *t, const RGBA *s, int count, const byte *red, const byte *green,
                        const byte *blue, const byte *alpha)
{
	for(int i = 0; i < count; i++) {
		// The pixel is copied before the write, so t may be the same row as s.
		RGBA p = s[i];
		t[i] = RGBA{blue[p.b], green[p.g], red[p.r], alpha[p.a]};
	}
}

void MultiplyChannels(RGBA *t, const RGBA *s, int count, int a, int b)
{
	if(count <= 0)
		return;
	if(b == 0) { // no scale to apply
		CopyPixels(t, s, count);
		return;
	}
	byte table[256];
	// The factor is applied to v + 1/2, in 64 bits because a * 511 can exceed an int. Equal a and
	// b give back v, and a = 1, b = 2 takes 255 to 511 / 4 = 127.
	for(int v = 0; v < 256; v++)
		table[v] = (byte)std::clamp((int)((int64)a * (2 * v + 1) / (2 * (int64)b)), 0, 255);
	ApplyChannelTables(t, s, count, table, table, table, table);
}

void ExpandByteLsbFirst(RGBA *t, byte v, int count, int mask, int shift, const RGBA *palette)
{
	int x = v;
	for(int i = 0; i < count; i++) {
		// With mask 3 and shift 2, the byte 0xE4 gives the indices 0, 1, 2, 3.
		t[i] = palette[x & mask];
		x >>= shift;
	}
}

void ExpandByteMsbFirst(RGBA *t, byte v, int count, int shift, int mask, int shift2, const RGBA *palette)
{
	int x = v;
	for(int i = 0; i < count; i++) {
		// Bits shifted up past the byte stay in the int, and the mask drops them. With shift 6,
		// mask 3 and shift2 2, the byte 0x1B gives the indices 0, 1, 2, 3.
		t[i] = palette[(x >> shift) & mask];
		x <<= shift2;
	}
}

String PackPixelRuns(const RGBA *s, int count)
{
	StringBuffer out;
	auto same = [&](int i) { return i + 1 < count && s[i] == s[i + 1]; };
	for(int i = 0; i < count;) {
		int n = 1;
		// Transparent pixels are grouped whatever their colour, which is not stored; they unpack
		// as all zeros.
		if(s[i].a == 0) {
			while(i + n < count && n < 63 && s[i + n].a == 0)
				n++;
			out.Cat(0xC0 + n);
		}
		else if(same(i)) {
			while(i + n < count && n < 63 && s[i + n] == s[i])
				n++;
			// Alpha is not stored either, so a translucent pixel comes back opaque.
			out.Cat(0x80 + n);
			out.Cat(s[i].b);
			out.Cat(s[i].g);
			out.Cat(s[i].r);
		}
		else {
			// A literal run stops before a transparent pixel or a repeated pair, so that the next
			// run can take it: A B B B packs as one literal A and a run of three B.
			while(i + n < count && n < 63 && s[i + n].a != 0 && !same(i + n))
				n++;
			out.Cat(n);
			for(int j = i; j < i + n; j++) {
				out.Cat(s[j].b);
				out.Cat(s[j].g);
				out.Cat(s[j].r);
			}
		}
		i += n;
	}
	return String(out);
}

namespace {

// end null: the data is trusted to hold every run that count needs.
void UnpackRuns(RGBA *t, const byte *s, const byte *end, int count)
{
	RGBA *e = t + std::max(count, 0);
	auto left = [&](int n) { return !end || end - s >= n; };
	while(t < e && left(1)) {
		int code = *s++;
		int n = code & 0x3F;
		// Either code ends the data early, and the pixels still missing are zeroed below. 0xC0 is
		// merely an empty transparent run and reading goes on.
		if(code == 0 || code == 0x80)
			break;
		if(code < 0x80) { // literal opaque pixels; the whole 7-bit count is honoured
			n = std::min(code, (int)(e - t));
			int i = 0;
			// Only whole pixels are taken; data that ends inside one stops the unpacking.
			for(; i < n && left(3); i++, s += 3)
				*t++ = RGBA{s[0], s[1], s[2], 255};
			if(i < n)
				break;
		}
		else if(code < 0xC0) {
			if(!left(3))
				break;
			RGBA p{s[0], s[1], s[2], 255};
			s += 3;
			// A run longer than the row is cut at its end, so nothing is written past count
			// pixels.
			n = std::min(n, (int)(e - t));
			FillPixels(t, p, n);
			t += n;
		}
		else {
			n = std::min(n, (int)(e - t));
			FillPixels(t, RGBA{0, 0, 0, 0}, n);
			t += n;
		}
	}
	if(t < e)
		FillPixels(t, RGBA{0, 0, 0, 0}, (int)(e - t));
}

} // namespace

void UnpackPixelRuns(RGBA *t, const byte *data, int count)
{
	UnpackRuns(t, data, nullptr, count);
}

void UnpackPixelRuns(RGBA *t, const String& data, int count)
{
	const byte *s = (const byte *)data.Begin();
	UnpackRuns(t, s, s + data.GetLength(), count);
}

} // namespace Qel
