// Text measurement against GDI in the same program: GetTextSize over 1 MB of mixed text in
// lines, with the caches hot and with a font never used before (every cache level cold),
// against GetTextExtentPoint32W of the same lines; Font::GetCharWidth per character against
// GetCharABCWidthsW of one character.
#include <Draw/Draw.h>
#include <windows.h>
#undef GetCharWidth
#include "Timing.h"

#include <stdio.h>
#include <random>
#include <string>
#include <vector>

using namespace Qel;
using QelBench::MeasurePair;
using QelBench::Now;

namespace {

// Words of Latin, Latin-1, Latin Extended-A, Greek and Cyrillic text, digits and signs: all in
// the standard sans-serif face.
const wchar *WORDS[] = {
	L"the", L"quick", L"brown", L"fox", L"jumps", L"over", L"lazy", L"dog", L"Příliš", L"žluťoučký",
	L"kůň", L"úpěl", L"ďábelské", L"ódy", L"déjà", L"vu", L"naïve", L"façade", L"Straße", L"Größe",
	L"καλημέρα", L"κόσμε", L"съешь", L"же", L"ещё", L"этих", L"мягких", L"булок", L"2024-06-30",
	L"(42)", L"€19.99", L"—", L"«quoted»", L"i", L"WWW", L"łódź", L"Ørsted",
};

// Lines of 30 to 100 characters, 1 MB of UTF-16 in all.
std::vector<std::wstring> MixedText() {
	std::mt19937 rnd(7);
	std::vector<std::wstring> lines;
	size_t total = 0;
	while(total < (1u << 20) / 2) {
		std::wstring line;
		size_t n = 30 + rnd() % 71;
		while(line.size() < n) {
			if(!line.empty())
				line += L' ';
			line += WORDS[rnd() % (sizeof(WORDS) / sizeof(WORDS[0]))];
		}
		total += line.size();
		lines.push_back(line);
	}
	return lines;
}

class GdiText {
public:
	explicit GdiText(int height) {
		font = CreateFontW(-height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
		                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, L"Arial");
		dc = CreateICA("DISPLAY", nullptr, nullptr, nullptr);
		old = SelectObject(dc, font);
	}
	~GdiText() {
		SelectObject(dc, old);
		DeleteDC(dc);
		DeleteObject(font);
	}

	long Width(const std::vector<std::wstring>& lines) const {
		long sum = 0;
		for(const std::wstring& l : lines) {
			SIZE sz;
			GetTextExtentPoint32W(dc, l.data(), (int)l.size(), &sz);
			sum += sz.cx;
		}
		return sum;
	}

	HDC dc;

private:
	HFONT   font;
	HGDIOBJ old;
};

long Width(const std::vector<std::wstring>& lines, Font f) {
	long sum = 0;
	for(const std::wstring& l : lines)
		sum += GetTextSize(l.data(), f, (int)l.size()).cx;
	return sum;
}

volatile long sink;

} // namespace

int main() {
	std::vector<std::wstring> lines = MixedText();

	Font f = Font(Font::SANSSERIF, 13);
	GdiText gdi(13);
	if(Width(lines, f) != gdi.Width(lines))
		printf("GetTextSize and GetTextExtentPoint32W disagree on the text\n");
	double ours, peer;
	MeasurePair([&] { sink = Width(lines, f); }, [&] { sink = gdi.Width(lines); }, ours, peer);
	printf("GetTextSize, 1 MB of mixed text in %d lines, hot caches: %.3gx GetTextExtentPoint32W\n", (int)lines.size(),
	       peer / ours);

	// Every run with a height not used before: handles, pages and glyph caches all miss.
	double coldOurs = 1e9, coldPeer = 1e9;
	for(int run = 0; run < 5; run++) {
		int height = 40 + run;
		double t = Now();
		sink = Width(lines, Font(Font::SANSSERIF, height));
		coldOurs = std::min(coldOurs, Now() - t);
		t = Now();
		{
			GdiText fresh(height + 20);
			sink = fresh.Width(lines);
		}
		coldPeer = std::min(coldPeer, Now() - t);
	}
	printf("GetTextSize, 1 MB of mixed text, cold caches (a new font): %.3gx GetTextExtentPoint32W with a new font\n",
	       coldPeer / coldOurs);

	// Per character: the mixed text's characters (a few of them share a slot of the 512-entry
	// per-thread cache and go to the process-wide one in turns), and ASCII text, all hits.
	std::vector<int> mixed, ascii;
	for(const std::wstring& l : lines)
		for(wchar c : l) {
			mixed.push_back(c);
			ascii.push_back(32 + c % 95);
		}
	for(const std::vector<int> *codes : {&ascii, &mixed}) {
		MeasurePair(
			[&] {
				long sum = 0;
				for(int c : *codes)
					sum += f.GetCharWidth(c);
				sink = sum;
			},
			[&] {
				long sum = 0;
				for(int c : *codes) {
					ABC abc;
					GetCharABCWidthsW(gdi.dc, c, c, &abc);
					sum += abc.abcA + abc.abcB + abc.abcC;
				}
				sink = sum;
			},
			ours, peer);
		printf("Font::GetCharWidth, %s: %.2f ns a character, %.3gx GetCharABCWidthsW of one character\n",
		       codes == &ascii ? "ASCII text (every lookup a hit)" : "the mixed text", ours * 1e9 / codes->size(), peer / ours);
	}
	return 0;
}
