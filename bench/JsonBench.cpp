// ParseJson and AsJson against nlohmann::json and RapidJSON's DOM (header-only, compiled
// here with the same compiler) on the same documents: a 20 MB array of objects, a deeply
// nested 1 MB document and a number-heavy 10 MB one. Each figure is a speed ratio (our MB/s
// over the peer's) measured in one run, then the heap the parsed document holds against theirs
// (nlohmann::json allocates from the same heap; RapidJSON's figure is its pool's capacity).
#include <Core/Core.h>

#include "Timing.h"

#include <nlohmann/json.hpp>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <stdio.h>
#include <string>

using namespace Qel;
using QelBench::MeasurePair;

namespace {

dword seed = 1;
dword Next() { return seed = seed * 1103515245 + 12345; }

String Objects(int size) {
	String s = "[";
	for(int i = 0; s.GetLength() < size; i++) {
		if(i)
			s.Cat(",\n");
		s.Cat(Sprintf("{\"id\":%d,\"name\":\"item %d\",\"tags\":[\"a\",\"b\\u00e9\",\"c\"],\"price\":%d.%02d,"
		              "\"active\":%s,\"owner\":{\"first\":\"Ada\",\"last\":\"Lovelace\",\"age\":%d},\"note\":null}",
		              i, Next() % 100000, Next() % 1000, Next() % 100, Next() & 1 ? "true" : "false", Next() % 90));
	}
	s.Cat("]");
	return s;
}

// Runs of arrays and objects nested 400 deep, one after another.
String Nested(int size) {
	String s = "[";
	while(s.GetLength() < size) {
		if(s.GetLength() > 1)
			s.Cat(",");
		for(int d = 0; d < 400; d++)
			s.Cat(d & 1 ? "{\"k\":" : "[");
		s.Cat("1");
		for(int d = 399; d >= 0; d--)
			s.Cat(d & 1 ? "}" : "]");
	}
	s.Cat("]");
	return s;
}

String Numbers(int size) {
	String s = "[";
	for(int i = 0; s.GetLength() < size; i++) {
		if(i)
			s.Cat(",");
		dword a = Next(), b = Next();
		switch(i % 3) {
		case 0: s.Cat(FormatIntDecimal((int)a)); break;
		case 1: s.Cat(Sprintf("%.17g", (double)a / (b | 1))); break;
		default: s.Cat(Sprintf("%.6e", (double)a * 1e-20 * (b % 1000))); break;
		}
	}
	s.Cat("]");
	return s;
}

volatile size_t sink;

void Run(const char *name, const String& text) {
	double mb = text.GetLength() / 1048576.0;
	std::string copy(text.Begin(), text.GetLength());
	double ours, nl, rj;
	MeasurePair([&] { sink = ParseJson(text).GetCount(); },
	            [&] { sink = nlohmann::json::parse(copy).size(); }, ours, nl, 3);
	MeasurePair([&] { sink = ParseJson(text).GetCount(); },
	            [&] {
		            rapidjson::Document d;
		            d.Parse(copy.c_str(), copy.size());
		            sink = d.Size();
	            }, ours, rj, 3);
	printf("ParseJson %s (%.0f MB, %.0f MB/s): %.2fx nlohmann::json, %.2fx RapidJSON\n", name, mb, mb / ours,
	       nl / ours, rj / ours);
	int kb = MemoryUsedKb();
	Value v = ParseJson(text);
	int oursKb = MemoryUsedKb() - kb;
	kb = MemoryUsedKb();
	nlohmann::json n = nlohmann::json::parse(copy);
	int nlKb = MemoryUsedKb() - kb;
	rapidjson::Document d;
	d.Parse(copy.c_str(), copy.size());
	int rjKb = (int)(d.GetAllocator().Capacity() / 1024);
	printf("ParseJson %s, heap held: %d KB, %.2fx nlohmann::json (%d KB), %.2fx RapidJSON (%d KB)\n", name,
	       oursKb, (double)nlKb / oursKb, nlKb, (double)rjKb / oursKb, rjKb);
	MeasurePair([&] { sink = AsJson(v).GetLength(); }, [&] { sink = n.dump().size(); }, ours, nl, 3);
	MeasurePair([&] { sink = AsJson(v).GetLength(); },
	            [&] {
		            rapidjson::StringBuffer b;
		            rapidjson::Writer<rapidjson::StringBuffer> w(b);
		            d.Accept(w);
		            sink = b.GetSize();
	            }, ours, rj, 3);
	printf("AsJson %s (%.0f MB/s): %.2fx nlohmann::json, %.2fx RapidJSON\n", name, mb / ours, nl / ours, rj / ours);
}

} // namespace

int main() {
	Run("objects", Objects(20 << 20));
	Run("nested", Nested(1 << 20));
	Run("numbers", Numbers(10 << 20));
	return 0;
}
