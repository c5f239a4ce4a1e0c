// UTF-8 to UTF-16 and back on 10 MB of mixed text, against MultiByteToWideChar and
// WideCharToMultiByte (CP_UTF8) in the same run. Both sides size the output first, then convert.
#include <Core/Core.h>

#include "Timing.h"

#include <windows.h>
#include <stdio.h>
#include <string>
#include <vector>

using namespace Qel;
using namespace QelBench;

// Converts one generated text to UTF-16 and back, timing each direction as a pair of callbacks
// that run in turns with the system's converter. The generator's seed is fixed, so each run of the
// program sees the same bytes. The first pair fills the UTF-16 buffer that both sides of the
// second pair read, so the two must stay in this order. The figures are printed only after the
// outputs have been compared.
static std::string MixedText(size_t size) {
	static const char *pieces[] = {
		"The quick brown fox jumps over the lazy dog. ",
		"<a href=\"https://example.com/path?q=1\">link</a>\n",
		"Grüße aus Zürich, Ærøskøbing und Łódź; façade, naïve, señor. ",
		"Съешь же ещё этих мягких французских булок, да выпей чаю. ",
		"日本語のテキストと中文的文本，한국어 텍스트도 있습니다。",
		"Emoji 😀🎉👍🏽🚀 and more ",
		"0123456789, 3.14159, 2.71828; ",
	};
	std::string s;
	dword seed = 1;
	while(s.size() < size) {
		seed = seed * 1103515245 + 12345;
		// The index comes from bits 16 and up because the low bits of such a generator repeat with
		// short periods. The last piece is added whole, so the text can end slightly longer than
		// size.
		s += pieces[(seed >> 16) % (sizeof(pieces) / sizeof(pieces[0]))];
	}
	return s;
}

int main() {
	std::string utf8 = MixedText(10 * 1024 * 1024);
	int n8 = (int)utf8.size();
	int n16 = Utf16LengthOfUtf8(utf8.data(), n8);
	std::vector<wchar> w(n16), wpeer(n16);
	std::vector<char> back(n8), backpeer(n8);

	volatile int sink = 0;
	double ours16, peer16, ours8, peer8;
	MeasurePair([&] {
		int n = Utf16LengthOfUtf8(utf8.data(), n8);
		sink = sink + Utf8ToUtf16Buffer(utf8.data(), n8, w.data()) + n;
	}, [&] {
		int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n8, NULL, 0);
		sink = sink + MultiByteToWideChar(CP_UTF8, 0, utf8.data(), n8, wpeer.data(), n) + n;
	}, ours16, peer16, 15);
	MeasurePair([&] {
		int n = Utf8LengthOfUtf16(w.data(), n16);
		sink = sink + Utf16ToUtf8Buffer(w.data(), n16, back.data()) + n;
	}, [&] {
		int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), n16, NULL, 0, NULL, NULL);
		sink = sink + WideCharToMultiByte(CP_UTF8, 0, w.data(), n16, backpeer.data(), n, NULL, NULL) + n;
	}, ours8, peer8, 15);

	// Agreement with the peer alone would not prove a lossless round trip, hence the third test
	// against the source text.
	if(w != wpeer || back != backpeer || std::string(back.begin(), back.end()) != utf8) {
		printf("utf: results differ from the peer\n");
		return 1;
	}
	double mb = n8 / 1048576.0;
	printf("utf-8 -> utf-16, %.0f MB mixed text: %.2fx MultiByteToWideChar (%.0f vs %.0f MB/s)\n",
	       mb, peer16 / ours16, mb / ours16, mb / peer16);
	printf("utf-16 -> utf-8, %.0f MB mixed text: %.2fx WideCharToMultiByte (%.0f vs %.0f MB/s)\n",
	       mb, peer8 / ours8, mb / ours8, mb / peer8);
	return 0;
}
