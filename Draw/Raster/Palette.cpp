// Median-cut palettes and the colour-to-index lookup table.
#include <Draw/Draw.h>

namespace Qel {

namespace {

// Histogram cells: 5 bits red, 6 bits green, 4 bits blue.
inline int HistogramCell(int r, int g, int b) { return r * 1024 + g * 16 + b; }

// A box of histogram cells with half-open level ranges, together with the totals needed to rank it
// and to average its colour. The totals are valid only after Update, which must follow each change
// of the ranges.
struct PaletteBox {
	int   volume = 0;
	int   population = 0; // occupied cells
	int64 weight = 0;     // pixels
	int   gmin = 0, gmax = 64, rmin = 0, rmax = 32, bmin = 0, bmax = 16;
	int64 rsum = 0, gsum = 0, bsum = 0;

	void Update(const int *histogram);
};

void PaletteBox::Update(const int *histogram)
{
	bool rhas[32] = {}, ghas[64] = {}, bhas[16] = {};
	weight = population = 0;
	rsum = gsum = bsum = 0;
	for(int r = rmin; r < rmax; r++)
		for(int g = gmin; g < gmax; g++)
			for(int b = bmin; b < bmax; b++) {
				int n = histogram[HistogramCell(r, g, b)];
				if(n) {
					rhas[r] = ghas[g] = bhas[b] = true;
					weight += n;
					population++;
					// The sums are in histogram levels, not in 0..255; Scaled converts them.
					rsum += (int64)n * r;
					gsum += (int64)n * g;
					bsum += (int64)n * b;
				}
			}
	auto trim = [](const bool *has, int& lo, int& hi) {
		while(lo < hi && !has[lo])
			lo++;
		while(hi > lo && !has[hi - 1])
			hi--;
	};
	// Trimming leaves occupied cells at both ends of each side. A cut across a side longer than 1
	// therefore gives two boxes that both hold pixels, which keeps the weight that Scaled divides
	// by above 0. A box without pixels shrinks to volume 0.
	trim(rhas, rmin, rmax);
	trim(ghas, gmin, gmax);
	trim(bhas, bmin, bmax);
	volume = (rmax - rmin) * (gmax - gmin) * (bmax - bmin);
}

// The histogram of the raster's pixels, alpha ignored; the number of occupied cells.
int MakeHistogram(Raster& raster, int *histogram)
{
	memset(histogram, 0, 32768 * sizeof(int));
	Size sz = raster.GetSize();
	for(int y = 0; y < sz.cy; y++) {
		Raster::Line l = raster.GetLine(y);
		const RGBA *s = l.GetRGBA();
		// A line without RGBA data adds nothing to the histogram.
		if(s)
			for(int x = 0; x < sz.cx; x++)
				histogram[HistogramCell(s[x].r >> 3, s[x].g >> 2, s[x].b >> 4)]++;
	}
	int occupied = 0;
	for(int i = 0; i < 32768; i++)
		occupied += histogram[i] > 0;
	return occupied;
}

byte Scaled(int64 sum, int64 w, int levels)
{
	// The average level stretched to 0..255, with half a level added for rounding. The clamp is
	// needed at the top: two pixels of red level 31 give (62 + 1) * 255 / 62 = 259, stored as 255.
	return (byte)std::clamp<int64>((sum + w / 2) * 255 / (w * levels), 0, 255);
}

void MedianCut(const int *histogram, RGBA *palette, int n)
{
	n = std::min(n, 256);
	if(n <= 0)
		return;
	Vector<PaletteBox> boxes;
	boxes.Add().Update(histogram);
	// Without pixels there is no average to take, so the palette stays untouched.
	if(boxes[0].weight == 0)
		return;
	bool byVolume = false;
	while(boxes.GetCount() < n) {
		// Population picks the box to cut until more than half of n boxes exist, then volume does.
		// With n = 256 the change comes at 129 boxes.
		bool volumeMode = byVolume || 2 * boxes.GetCount() > n;
		int best = -1;
		for(int i = 0; i < boxes.GetCount(); i++) {
			const PaletteBox& b = boxes[i];
			// A single occupied cell cannot be divided further.
			if(b.population <= 1)
				continue;
			if(best < 0 || (volumeMode ? b.volume > boxes[best].volume : b.population > boxes[best].population))
				best = i;
		}
		if(best < 0)
			break;
		PaletteBox& b = boxes[best];
		int g = b.gmax - b.gmin, r = b.rmax - b.rmin, bl = b.bmax - b.bmin;
		// The longest side is cut; green wins a tie with either other colour, and red wins one
		// with blue.
		int side = g < r ? (r < bl ? 2 : 0) : (g < bl ? 2 : 1); // 0 red, 1 green, 2 blue
		int extent = side == 0 ? r : side == 1 ? g : bl;
		if(extent <= 1) {
			if(volumeMode)
				break;
			byVolume = true;
			continue;
		}
		// The copy becomes the upper half and b keeps the lower. Since b refers to an element of
		// boxes, both halves are finished before Add extends the array.
		PaletteBox nb = b;
		int *hi = side == 0 ? &b.rmax : side == 1 ? &b.gmax : &b.bmax;
		int *lo = side == 0 ? &nb.rmin : side == 1 ? &nb.gmin : &nb.bmin;
		int mid = (*lo + *hi) >> 1;
		*hi = mid;
		*lo = mid;
		b.Update(histogram);
		nb.Update(histogram);
		boxes.Add(nb);
	}
	for(int k = 0; k < boxes.GetCount(); k++) {
		const PaletteBox& b = boxes[k];
		palette[k] = RGBA{Scaled(b.bsum, b.weight, 15), Scaled(b.gsum, b.weight, 63), Scaled(b.rsum, b.weight, 31), 255};
	}
}

// The entries of one red-blue plane of the lookup sorted into 16 buckets by their red-blue
// distance (2048 apart, the last open), palette order kept within a bucket.
class PlaneSearch {
public:
	PlaneSearch(const RGBA *palette, int n) : palette(palette), n(n) {}

	void SetPlane(int r, int b);
	int  Nearest(int g) const; // index of the nearest entry to the plane's colour at green g

private:
	// Not copied, so the palette must outlive the search and stay unchanged between SetPlane and
	// Nearest.
	const RGBA *palette;
	int  n;
	byte order[256];
	// The red-blue part of each entry's squared distance, indexed by palette position; Nearest
	// adds only the green part.
	int  part[256];
	int  start[17];
};

void PlaneSearch::SetPlane(int r, int b)
{
	// The levels are stretched so that the highest, red 31 and blue 15, both become 255.
	int pr = r * 255 / 31, pb = b * 17;
	int count[16] = {};
	byte bucket[256];
	for(int i = 0; i < n; i++) {
		int dr = palette[i].r - pr, db = palette[i].b - pb;
		part[i] = dr * dr + db * db;
		bucket[i] = (byte)std::min(part[i] >> 11, 15);
		count[bucket[i]]++;
	}
	start[0] = 0;
	for(int k = 0; k < 16; k++)
		start[k + 1] = start[k] + count[k];
	int fill[16];
	// fill moves on as entries are placed, while start keeps the bucket bounds for Nearest.
	memcpy(fill, start, sizeof(fill));
	for(int i = 0; i < n; i++)
		order[fill[bucket[i]]++] = (byte)i;
}

int PlaneSearch::Nearest(int g) const
{
	int pg = g * 255 / 63;
	int best = 0, bestDistance = INT_MAX;
	for(int k = 0; k < 16; k++) {
		// An entry in bucket k is at least 2048 * k away whatever its green. The comparison is
		// strict so that an equally distant entry with a lower index is still found: a best of
		// 4096 does not stop the scan at bucket 2.
		if(bestDistance < 2048 * k) // no entry of this bucket or beyond can reach it
			break;
		for(int j = start[k]; j < start[k + 1]; j++) {
			int i = order[j];
			int dg = palette[i].g - pg;
			int d = part[i] + dg * dg;
			if(d < bestDistance || (d == bestDistance && i < best)) {
				best = i;
				bestDistance = d;
			}
		}
	}
	return best;
}

// Green levels lo..hi of a plane whose ends have the nearest entries a and b: where the two
// agree every level between has that entry too.
void FillGreen(const PlaneSearch& search, byte *cells, int lo, int a, int hi, int b)
{
	// With red and blue fixed, the difference between two entries' squared distances is linear in
	// green, so the levels nearest to one entry form an unbroken range.
	if(a == b) {
		memset(cells + lo, a, hi - lo + 1);
		return;
	}
	cells[lo] = (byte)a;
	cells[hi] = (byte)b;
	if(hi - lo < 2)
		return;
	// Both halves include mid and write the same m there, so its search is done once.
	int mid = (lo + hi) >> 1;
	int m = search.Nearest(mid);
	FillGreen(search, cells, lo, a, mid, m);
	FillGreen(search, cells, mid, m, hi, b);
}

} // namespace

void CreatePalette(Raster& raster, RGBA *palette, int n)
{
	RawBuffer<int> histogram(32768);
	MakeHistogram(raster, histogram);
	MedianCut(histogram, palette, n);
}

void CreatePaletteLookup(const RGBA *palette, int n, PaletteLookup& lookup)
{
	// Entry 0 is read even when n is 0 or less, so the palette needs at least one entry.
	n = std::clamp(n, 1, 256);
	PlaneSearch search(palette, n);
	for(int r = 0; r < 32; r++)
		for(int b = 0; b < 16; b++) {
			search.SetPlane(r, b);
			// Green varies fastest here, unlike in the histogram, so one plane is 64 adjacent
			// bytes that FillGreen can fill in stretches.
			byte *cells = lookup.cell + r * 1024 + b * 64;
			FillGreen(search, cells, 0, search.Nearest(0), 63, search.Nearest(63));
		}
}

void CreatePaletteAndLookup(Raster& raster, RGBA *palette, int n, PaletteLookup& lookup)
{
	RawBuffer<int> histogram(32768);
	int occupied = MakeHistogram(raster, histogram);
	MedianCut(histogram, palette, n);
	// With nearly half of the 32768 cells occupied, whole planes are filled by FillGreen, which
	// skips searches between equal ends.
	if(occupied >= 15000) {
		CreatePaletteLookup(palette, n, lookup);
		return;
	}
	n = std::clamp(n, 1, 256);
	PlaneSearch search(palette, n);
	for(int r = 0; r < 32; r++)
		for(int b = 0; b < 16; b++) {
			bool prepared = false;
			for(int g = 0; g < 64; g++)
				if(histogram[HistogramCell(r, g, b)]) {
					// The plane is sorted at its first occupied cell, so planes without pixels
					// cost no sorting. Cells of absent colours keep their former contents.
					if(!prepared) {
						search.SetPlane(r, b);
						prepared = true;
					}
					lookup.cell[r * 1024 + b * 64 + g] = (byte)search.Nearest(g);
				}
		}
}

} // namespace Qel
