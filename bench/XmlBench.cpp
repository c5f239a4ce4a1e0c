// XmlReader and ParseXmlTree against pugixml's DOM parse (cross-built from Debian's source)
// on one 20 MB document, and WriteXmlTree against pugixml's save. Each figure is a speed
// ratio (our MB/s over the peer's) measured in one run.
#include <Core/Core.h>

#include "Timing.h"

#include <pugixml.hpp>
#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

// Generates one catalog document in memory, then times a token walk, a tree parse and a tree save
// against pugixml on the same bytes. The seed starts from a constant and advances only while the
// document is built, so the text repeats from run to run. Both saves work on trees parsed once
// outside the timing.
dword seed = 1;
dword Next() { return seed = seed * 1103515245 + 12345; }

String Document(int size) {
	String s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<catalog version=\"2\">\n";
	// The size is tested only between books, so the last book is always complete and the result
	// exceeds size by less than one book plus the closing tag.
	for(int i = 0; s.GetLength() < size; i++) {
		s.Cat(Sprintf("  <book id=\"b%d\" lang=\"en\" year=\"%d\">\n", i, 1900 + Next() % 120));
		s.Cat(Sprintf("    <title>Title number %d &amp; more</title>\n", Next() % 100000));
		s.Cat("    <author first=\"Ada\" last=\"Lovelace\"/>\n");
		s.Cat(Sprintf("    <price currency=\"EUR\">%d.%02d</price>\n", Next() % 100, Next() % 100));
		s.Cat("    <!-- a comment -->\n");
		s.Cat("    <description>Some text that runs on for a while, with <b>bold</b> words and "
		      "<i>italic</i> ones, as descriptions do.</description>\n");
		s.Cat("  </book>\n");
	}
	s.Cat("</catalog>\n");
	return s;
}

volatile size_t sink;

// Each pass either reads a tag or skips one other item, so the loop advances to the end of the
// text. The summed tag lengths give the caller a result that depends on the whole walk.
size_t WalkTokens(const String& text) {
	XmlReader r(text);
	r.SetFlat();
	size_t n = 0;
	while(!r.IsEof()) {
		if(r.IsTag())
			n += r.ReadTag().GetLength();
		else
			r.Skip();
	}
	return n;
}

} // namespace

int main() {
	String text = Document(20 << 20);
	double mb = text.GetLength() / 1048576.0;
	std::string copy(text.Begin(), text.GetLength());
	double ours, peer;
	// The document lives inside the callback, so freeing its tree is part of the peer's time. With
	// pugixml's default flags the XML declaration makes no node: the first child is catalog, its
	// first child is book, and the sink receives 'b'.
	auto pugi = [&] {
		pugi::xml_document d;
		d.load_buffer(copy.data(), copy.size());
		sink = (size_t)d.first_child().first_child().name()[0];
	};
	MeasurePair([&] { sink = WalkTokens(text); }, pugi, ours, peer, 3);
	printf("XmlReader (%.0f MB, %.0f MB/s): %.2fx pugixml's DOM parse\n", mb, mb / ours, peer / ours);
	MeasurePair([&] { sink = ParseXmlTree(text).GetCount(); }, pugi, ours, peer, 3);
	printf("ParseXmlTree (%.0f MB/s): %.2fx pugixml's DOM parse\n", mb / ours, peer / ours);
	XmlTreeNode tree = ParseXmlTree(text);
	pugi::xml_document d;
	d.load_buffer(copy.data(), copy.size());
	// Counts the bytes pugixml hands over and stores none of them, whereas the other side of this
	// pair builds a complete string.
	struct Out : pugi::xml_writer {
		size_t n = 0;
		void write(const void *, size_t size) override { n += size; }
	};
	MeasurePair([&] { sink = XmlTreeToString(tree, 7).GetLength(); },
	            [&] {
		            Out o;
		            d.save(o, "\t");
		            sink = o.n;
	            }, ours, peer, 3);
	printf("WriteXmlTree (%.0f MB/s): %.2fx pugixml's save\n", mb / ours, peer / ours);
	return 0;
}
