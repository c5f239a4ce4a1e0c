// Character outlines and their cache.
#include "RecordingPainter.h"

#include <gtest/gtest.h>

using namespace Qel;
using namespace QelTest;

TEST(Glyph, OutlineEndsInEvenOddAndFitsTheCell) {
	Font f = StdFont().Height(40);
	RecordingPainter rec;
	PaintCharacter(rec, Pointf(10, 20), 'H', f);
	EXPECT_EQ(rec.log.substr(0, 2), "M ");
	EXPECT_EQ(rec.log.substr(rec.log.size() - 8), "evenodd\n");
	rec.log.clear();
	PaintCharacter(rec, Pointf(0, 0), ' ', f);
	EXPECT_EQ(rec.log, "evenodd\n");

	NilPainter nil;
	BoundsPainter box(nil);
	PaintCharacter(box, Pointf(10, 20), 'H', f);
	Rectf r = box.Get();
	ASSERT_FALSE(r.IsNullInstance());
	// The letter sits in its cell: above the baseline, below the top, within its advance.
	EXPECT_GT(r.left, 10);
	EXPECT_LT(r.right, 10 + f.GetCharWidth('H'));
	EXPECT_GT(r.top, 20);
	EXPECT_NEAR(r.bottom, 20 + f.GetAscent(), 1.5);
}

TEST(Glyph, CacheMakesEachOutlineOnce) {
	ClearGlyphCache();
	Font f = StdFont().Height(30);
	auto a = GetGlyphOutline('A', f, 0.3);
	ASSERT_GT(a->GetCount(), 6);
	EXPECT_EQ((*a)[0], GLYPH_MOVE_CODE);
	EXPECT_EQ(GetGlyphCacheCount(), 1);
	EXPECT_EQ(GetGlyphCacheSize(), 4 * a->GetCount());
	EXPECT_EQ(GetGlyphOutline('A', f, 0.3).get(), a.get());
	EXPECT_EQ(GetGlyphCacheCount(), 1);
	// A finer tolerance is another entry with more lines.
	auto fine = GetGlyphOutline('A', f, 0.01);
	EXPECT_EQ(GetGlyphCacheCount(), 2);
	auto o = GetGlyphOutline('O', f, 0.01), coarse = GetGlyphOutline('O', f, 1);
	EXPECT_GT(o->GetCount(), coarse->GetCount());

	struct Collect : LinearPathConsumer {
		int moves = 0, lines = 0;
		Pointf first;
		void Move(const Pointf& p) override { if(!moves++) first = p; }
		void Line(const Pointf& p) override { lines++; }
	} c;
	EmitGlyphOutline(c, Pointf(100, 200), 'A', f, 0.3);
	EXPECT_GE(c.moves, 1);
	EXPECT_EQ(c.first, Pointf(100 + (*a)[1], 200 + (*a)[2]));
	EXPECT_EQ(2 * c.lines + 3 * c.moves, a->GetCount());
	ClearGlyphCache();
}

// Every count around the blocks of sixteen, from starts off any alignment: the run is filled
// and nothing beside it is touched.
TEST(Glyph, FillDwordsWritesExactlyTheRun) {
	for(int start : { 0, 1, 3, 5 })
		for(int count : { 0, 1, 7, 15, 16, 17, 31, 32, 33, 50 }) {
			dword buf[64];
			for(dword& d : buf)
				d = 0xdeadbeef;
			FillDwords(buf + start, 0x01020304, count);
			for(int i = 0; i < 64; i++)
				ASSERT_EQ(buf[i], i >= start && i < start + count ? 0x01020304u : 0xdeadbeefu)
					<< "start " << start << " count " << count << " at " << i;
		}
}
