// Characters as outlines: one character added to a painter's path, and the process-wide cache
// of character outlines already flattened into lines, which the software renderer reads.
#pragma once

#include <memory>

namespace Qel {

// Adds the outline of ch (its cell's top-left corner at p) to the painter's path: from the
// font itself, from the replacement face the font names, or as a base letter and an accent
// split by a divide. Ends with even-odd filling set.
void PaintCharacter(Painter& sw, const Pointf& p, int ch, Font font);

// A flattened outline: GLYPH_MOVE_CODE, x, y starts a sub-path; any other pair is a line.
// Coordinates are relative to the cell's top-left corner, in the font's pixels.
constexpr float GLYPH_MOVE_CODE = 1e31f;

// Collects the outline of characters into a flattened float vector.
class GlyphPainter : public NilPainter, public LinearPathConsumer {
public:
	Vector<float> glyph;
	double        tolerance = 0.3;

	void DoMove(const Pointf& p, bool rel) override   { Move(p); }
	void DoLine(const Pointf& p, bool rel) override   { Line(p); }
	void DoQuadratic(const Pointf& p1, const Pointf& p, bool rel) override;
	void DoCubic(const Pointf& p1, const Pointf& p2, const Pointf& p, bool rel) override;
	void DoClose() override;

	void Move(const Pointf& p) override;
	void Line(const Pointf& p) override;

	using Painter::DoArc;
	using Painter::DoLine;
	using Painter::DoText;

private:
	Pointf pos = Pointf(DOUBLE_NULL, DOUBLE_NULL);
	Pointf move = Pointf(DOUBLE_NULL, DOUBLE_NULL);
};

// The outline of ch from the cache (made on a miss), offset by at, sent to the consumer.
void EmitGlyphOutline(LinearPathConsumer& sw, const Pointf& at, int ch, Font font, double tolerance);

// The cached outline itself (shared, never changed once made).
std::shared_ptr<const Vector<float>> GetGlyphOutline(int ch, Font font, double tolerance);

// Cache state, for tests: entries and their bytes; and emptying it.
int  GetGlyphCacheCount();
int  GetGlyphCacheSize();
void ClearGlyphCache();

// Writes value count times, sixteen at a time and then the rest.
void FillDwords(dword *t, dword value, int count);

} // namespace Qel
