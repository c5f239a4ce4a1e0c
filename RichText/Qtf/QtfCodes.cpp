// The tables QTF's reader and writer share: palette colours, size codes, the plain
// characters, and the height of the "g" code.
#include <RichText/RichText.h>

namespace Qel {

// Holds the data that the markup's reader and writer must agree on. The size and colour codes are
// fixed, while the plain-character table and the height of the "g" code are worked out on first
// use and then kept. Both follow one pattern: an acquire load skips the lock once the flag is set,
// and the release store publishes the finished value.
const int QtfSizeCode[10] = { 50, 67, 84, 100, 134, 167, 200, 234, 300, 400 };

Color QtfPaletteColor(int c) {
	switch(c) {
	case '0': case 'k': return Color(0, 0, 0);
	case '1': case 'l': return Color(192, 192, 192);
	case '2':           return Color(255, 255, 255);
	case '3': case 'r': return Color(128, 0, 0);
	case '4': case 'g': return Color(0, 128, 0);
	case '5': case 'b': return Color(0, 0, 128);
	case '6': case 'R': return Color(255, 0, 0);
	case '7': case 'w': case 'L': return Color(224, 224, 224);
	case '8': case 'C': return Color(0, 255, 255);
	case '9': case 'y': return Color(255, 255, 0);
	case 'c':           return Color(0, 128, 128);
	case 'o': case 'O': return Color(128, 128, 0);
	case 'm':           return Color(128, 0, 255);
	case 'B':           return Color(0, 0, 255);
	case 'G':           return Color(0, 255, 0);
	case 'K':           return Color(128, 128, 128);
	case 'M':           return Color(255, 0, 255);
	case 'Y':           return Color(255, 255, 192);
	case 'n': case 'N': return Color();
	}
	if((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
		return Color(255, 255, 255);
	return Color(128, 0, 0);
}

namespace {

LazyMutex sPlainLock;
bool      sPlainDone;
bool      sPlain[128];

LazyMutex sGuiHeightLock;
bool      sGuiHeightDone;
int       sGuiHeight;

} // namespace

const bool *QtfPlainCharClass() {
	if(!__atomic_load_n(&sPlainDone, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(sPlainLock);
		// Tested again under the lock, since another thread may have filled the table while this
		// one waited.
		if(!sPlainDone) {
			for(int c = 0; c < 128; c++)
				sPlain[c] = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
				            (c && strchr(".,;!?%()/<># ", c));
			__atomic_store_n(&sPlainDone, true, __ATOMIC_RELEASE);
		}
	}
	return sPlain;
}

int QtfGuiFontHeight() {
	if(!__atomic_load_n(&sGuiHeightDone, __ATOMIC_ACQUIRE)) {
		Mutex::Lock __(sGuiHeightLock);
		if(!sGuiHeightDone) {
			Zoom z = *RichTextZoomValue();
			Font std;
			int want = std.GetAscent() + std.GetDescent();
			// The fallback, kept when the zoom has no divisor or no height below 1000 matches.
			// Otherwise the smallest height whose zoomed font is as tall as the default font wins.
			int h = 67;
			if(z.d)
				for(int i = 0; i < 1000; i++) {
					Font f = Font(Font::STDFONT, z * i);
					if(f.GetAscent() + f.GetDescent() == want) {
						h = i;
						break;
					}
				}
			sGuiHeight = h;
			__atomic_store_n(&sGuiHeightDone, true, __ATOMIC_RELEASE);
		}
	}
	return sGuiHeight;
}

} // namespace Qel
