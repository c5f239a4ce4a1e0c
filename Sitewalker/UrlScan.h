// The absolute URLs of a page: "http://" or "https://" and the URL characters after it,
// found by one forward pass over the bytes, so that a page costs time linear in its length.
#pragma once

namespace Qel {

// True for the bytes a URL may hold: '.', ':', '%', '/', '_', digits and ASCII letters.
// Every other byte ends a URL, so a URL stops before a query, a fragment or a hyphen.
bool IsUrlChar(int c);

// Walks the URLs of a text in order. Both schemes are sought in the same pass: a search
// resumes where the last URL ended and never reads a byte twice, whatever the mix of
// schemes (a text of links of one scheme would otherwise rescan its rest for the other).
class UrlScanner {
public:
	UrlScanner(const char *begin, const char *end) : p(begin), end(end) {}
	explicit UrlScanner(const String& text) : UrlScanner(text.Begin(), text.End()) {}

	// The next URL as its first byte and its length; false after the last one.
	bool Next(const char *&url, int& length);

	// The bytes the searches have read so far.
	int64 GetScanned() const { return scanned; }

private:
	const char *p;
	const char *end;
	int64       scanned = 0;
};

} // namespace Qel
