// Character outlines and their cache.
#include <Painter/Painter.h>

namespace Qel {

namespace {

// Glyph outline callbacks in absolute painter coordinates.
class PaintCharPath : public FontGlyphConsumer {
public:
	explicit PaintCharPath(Painter& sw) : sw(sw) {}

	void Move(Pointf p) override                      { sw.DoMove(p, false); }
	void Line(Pointf p) override                      { sw.DoLine(p, false); }
	void Quadratic(Pointf p1, Pointf p) override      { sw.DoQuadratic(p1, p, false); }
	void Cubic(Pointf p1, Pointf p2, Pointf p) override { sw.DoCubic(p1, p2, p, false); }
	void Close() override                             { sw.DoClose(); }

private:
	Painter& sw;
};

} // namespace

void PaintCharacter(Painter& sw, const Pointf& p, int ch, Font font)
{
	// The metrics decide the route. A character that is neither normal, replaced nor composed adds
	// no outline, and only the fill rule is set.
	GlyphInfo gi = GetGlyphMetricsCached(font, ch);
	PaintCharPath pw(sw);
	if(gi.IsNormal())
		font.RenderGlyph(pw, p.x, p.y, ch);
	else if(gi.IsReplaced()) {
		Font f = font;
		// For a replaced glyph the two bearing fields carry the face and the height of the
		// substitute font.
		f.Face(gi.leftBearing);
		f.Height(gi.rightBearing);
		// The difference of the ascents puts both fonts on one baseline: with ascents 20 and 16
		// the substitute starts 4 lower.
		f.RenderGlyph(pw, p.x, p.y + font.GetAscent() - f.GetAscent(), ch);
	}
	else if(gi.IsComposed()) {
		ComposedGlyph cg;
		if(GetComposedGlyph(font, ch, cg)) {
			font.RenderGlyph(pw, p.x, p.y, cg.basic);
			sw.DoDivide();
			cg.markFont.RenderGlyph(pw, p.x + cg.mark_x, p.y + cg.mark_y, cg.mark);
		}
	}
	sw.DoEvenOdd(true);
}

void GlyphPainter::Line(const Pointf& p)
{
	// Stored as two floats; pos keeps the full double value, from which the next curve starts.
	glyph.Add((float)p.x);
	glyph.Add((float)p.y);
	pos = p;
}

void GlyphPainter::Move(const Pointf& p)
{
	// The code goes in before the pair that Line appends, so a move takes three floats and a line
	// two.
	glyph.Add(GLYPH_MOVE_CODE);
	Line(p);
	move = pos;
}

void GlyphPainter::DoQuadratic(const Pointf& p1, const Pointf& p, bool rel)
{
	FlattenQuadratic(*this, pos, p1, p, tolerance);
	pos = p;
}

void GlyphPainter::DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel)
{
	FlattenCubic(*this, pos, p1, p2, p, tolerance);
	pos = p;
}

void GlyphPainter::DoClose()
{
	// Closes with an explicit line, as the float format has no close code. Nothing is added before
	// the first move or when the outline already ends where it began.
	if(!IsNull(move.x) && move != pos)
		Line(move);
}

namespace {

typedef std::shared_ptr<const Vector<float>> Outline;

// The key: the font's 8 bytes, the character and the tolerance.
struct GlyphKey : Moveable<GlyphKey> {
	uint64 font;
	int    ch;
	double tolerance;

	bool  operator==(const GlyphKey& b) const { return font == b.font && ch == b.ch && tolerance == b.tolerance; }
	dword GetHashValue() const {
		dword h = 0;
		// Mixes the font value in four 16-bit pieces, lowest first.
		for(int i = 0; i < 4; i++)
			h = CombineHash(h, (dword)(font >> (16 * i)) & 0xffff);
		uint64 t;
		// The bits of the tolerance are hashed, so nearly equal tolerances are separate entries,
		// as in operator==.
		memcpy(&t, &tolerance, 8);
		h = CombineHash(CombineHash(h, ch), (dword)t ^ (dword)(t >> 32));
		return h * 0xACF34CE7u;
	}
};

struct GlyphMaker : LRUCache<Outline, GlyphKey>::Maker {
	Font   font;
	int    ch;
	double tolerance;

	GlyphKey Key() const override {
		GlyphKey k;
		k.font = font.AsInt64();
		k.ch = ch;
		k.tolerance = tolerance;
		return k;
	}
	int Make(Outline& out) const override {
		GlyphPainter gp;
		gp.tolerance = tolerance;
		PaintCharacter(gp, Pointf(0, 0), ch, font);
		// Four bytes for each float. The count must be read before the vector is moved out on the
		// next line.
		int cost = 4 * gp.glyph.GetCount();
		out = std::make_shared<const Vector<float>>(std::move(gp.glyph));
		return cost;
	}
};

struct GlyphCacheStore {
	Mutex lock;
	LRUCache<Outline, GlyphKey> cache;
};

GlyphCacheStore& Store()
{
	static GlyphCacheStore s;
	return s;
}

struct Locked {
	GlyphCacheStore& s;
	// Holds the store's mutex for the lifetime of the object, so early returns and exceptions
	// release it too.
	Locked() : s(Store()) { s.lock.Enter(); }
	~Locked() { s.lock.Leave(); }
};

} // namespace

Outline GetGlyphOutline(int ch, Font font, double tolerance)
{
	Locked l;
	// Trimming comes before the lookup, so the entry made below is not counted until the next
	// call.
	l.s.cache.Shrink(500000, 30000);
	GlyphMaker m;
	m.font = font;
	m.ch = ch;
	m.tolerance = tolerance;
	// The maker runs under the lock, so an outline is made once for all threads.
	return l.s.cache.Get(m);
}

void EmitGlyphOutline(LinearPathConsumer& sw, const Pointf& at, int ch, Font font, double tolerance)
{
	// The shared pointer keeps the outline alive after the lock is released, even if another
	// thread empties the cache meanwhile.
	Outline o = GetGlyphOutline(ch, font, tolerance);
	const Vector<float>& v = *o;
	int n = v.GetCount();
	for(int i = 0; i < n;) {
		if(v[i] > 1e30f) {
			if(i + 2 >= n)
				break;
			sw.Move(Pointf(at.x + v[i + 1], at.y + v[i + 2]));
			i += 3;
		}
		else {
			if(i + 1 >= n)
				break;
			sw.Line(Pointf(at.x + v[i], at.y + v[i + 1]));
			i += 2;
		}
	}
}

int GetGlyphCacheCount()
{
	Locked l;
	return l.s.cache.GetCount();
}

int GetGlyphCacheSize()
{
	Locked l;
	return l.s.cache.GetSize();
}

void ClearGlyphCache()
{
	Locked l;
	l.s.cache.Clear();
}

void FillDwords(dword *t, dword value, int count)
{
	// A count of 37 takes two blocks of sixteen and leaves five for the loop below; zero or a
	// negative count writes nothing.
	while(count >= 16) {
		for(int i = 0; i < 16; i++)
			t[i] = value;
		t += 16;
		count -= 16;
	}
	while(count-- > 0)
		*t++ = value;
}

} // namespace Qel
