// Rich text: unpacking stored paragraphs through the cache of unpacked paragraphs against
// decoding them every time, and reading and writing QTF against pugixml parsing and saving
// the same text marked up as XHTML-like XML (cross-built from Debian's source). Each figure
// is a speed ratio, above 1 when ours is faster.
#include <RichText/RichText.h>

#include "Timing.h"

#include <pugixml.hpp>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

String& operator<<(String& s, const char *t) {
	s.Cat(t);
	return s;
}

String& operator<<(String& s, const String& t) {
	s.Cat(t);
	return s;
}

dword seed = 12345;
int Next() {
	seed = seed * 1103515245 + 12345;
	return (seed >> 8) & 0x7FFFFF;
}

// The same document twice: as QTF and as XML, paragraphs of runs with a few formats.
void MakeTexts(int paragraphs, String& qtf, String& xml) {
	static const char *words[] = { "rich", "text", "paragraph", "format", "markup", "table", "style", "run" };
	qtf.Clear();
	xml = "<doc>\n";
	for(int i = 0; i < paragraphs; i++) {
		xml.Cat("<p align=\"left\">");
		for(int r = 0; r < 6; r++) {
			String run;
			for(int w = 0; w < 4; w++)
				run << words[Next() % 8] << " ";
			switch(r % 3) {
			case 0:
				qtf << run;
				xml << run;
				break;
			case 1:
				qtf << "[* " << run << "]";
				xml << "<b>" << run << "</b>";
				break;
			case 2:
				qtf << "[/@6 " << run << "]";
				xml << "<i color=\"red\">" << run << "</i>";
				break;
			}
		}
		qtf.Cat("&\r\n");
		xml.Cat("</p>\n");
	}
	xml.Cat("</doc>\n");
}

} // namespace

int main() {
	String qtf, xml;
	MakeTexts(20000, qtf, xml);
	double mb = qtf.GetLength() / 1e6;
	volatile int sink = 0;
	double ours, peer;

	auto pugi_parse = [&] {
		pugi::xml_document d;
		sink = d.load_buffer(xml.Begin(), xml.GetLength()) ? 1 : 0;
	};
	MeasurePair([&] { sink = ParseQtf(qtf).GetPartCount(); }, pugi_parse, ours, peer, 3);
	printf("ParseQtf (%.1f MB, %.1f MB/s): %.2fx pugixml's parse of the same text as XML\n", mb, mb / ours,
	       peer / ours);

	RichText doc = ParseQtf(qtf);
	pugi::xml_document d;
	d.load_buffer(xml.Begin(), xml.GetLength());
	struct Out : pugi::xml_writer {
		size_t n = 0;
		void write(const void *, size_t size) override { n += size; }
	};
	MeasurePair([&] { sink = WriteQtf(doc).GetLength(); },
	            [&] { Out o; d.save(o); sink = (int)o.n; }, ours, peer, 3);
	printf("WriteQtf (%.1f MB/s): %.2fx pugixml's save\n", mb / ours, peer / ours);

	// Within the cache's limits (65 paragraphs), as a view unpacks them for every paint.
	RichText small = ParseQtf(qtf.Mid(0, qtf.Find("&", 60 * 200)));
	int n = std::min(small.GetPartCount(), 60);
	const RichStyleMap& styles = small.GetStyles();
	auto unpack = [&](bool cache) {
		int total = 0;
		for(int k = 0; k < 200; k++)
			for(int i = 0; i < n; i++)
				total += small.GetParaCached(i, styles, cache).GetLength();
		sink = total;
	};
	MeasurePair([&] { unpack(true); }, [&] { unpack(false); }, ours, peer, 5);
	printf("Unpack through the paragraph cache (%d paragraphs): %.2fx decoding every time\n", n, peer / ours);
	return 0;
}
