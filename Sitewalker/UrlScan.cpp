// The URL scan of a page.
#include <Core/Core.h>

#include "UrlScan.h"

namespace Qel {

namespace {

struct UrlCharTable {
	bool is[256] = {};

	UrlCharTable() {
		for(const char *s = ".:%/_"; *s; s++)
			is[(byte)*s] = true;
		for(int c = '0'; c <= '9'; c++)
			is[c] = true;
		for(int c = 'A'; c <= 'Z'; c++)
			is[c] = is[c + 'a' - 'A'] = true;
	}
};

const UrlCharTable sUrlChars;

} // namespace

bool IsUrlChar(int c) { return c >= 0 && c < 256 && sUrlChars.is[c]; }

bool UrlScanner::Next(const char *&url, int& length) {
	// The shortest URL, "http://", has 7 bytes: an 'h' later than end - 7 starts none.
	while(end - p >= 7) {
		const char *h = FindByte(p, end - 6, 'h');
		if(!h)
			break;
		scanned += h - p + 1;
		p = h + 1;
		if(memcmp(h, "http", 4) != 0)
			continue;
		const char *q = h + 4 + (h[4] == 's');
		if(end - q < 3 || memcmp(q, "://", 3) != 0)
			continue;
		const char *e = q + 3;
		while(e < end && sUrlChars.is[(byte)*e])
			e++;
		scanned += e - p;
		url = h;
		length = int(e - h);
		p = e;
		return true;
	}
	scanned += end - p;
	p = end;
	return false;
}

} // namespace Qel
