// Tests of the heap's text reports.
#include "Fixtures.h"
#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace Qel;

namespace {

// Live small, large and huge blocks are counted before their release, so the large and huge
// patterns can demand a count that starts with 1 to 9.
TEST(HeapReport, StatisticsReport) {
	void *small = MemAllocate(40), *large = MemAllocate(5000), *huge = MemAllocate(200000);
	// At 280 KB the record is itself a huge block, and the statistics taken next count it too.
	MemoryProfile *mp = new MemoryProfile;
	MemGetStatistics(*mp);
	std::string text = DumpMemoryStatistics(*mp).Begin();
	MemRelease(small);
	MemRelease(large);
	MemRelease(huge);
	EXPECT_TRUE(std::regex_search(text, std::regex("^Memory peak: \\d+ KB, current: \\d+KB \n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\n  48 B, +\\d+ allocated \\( *\\d+ KB\\), +\\d+ fragments \\( *\\d+ KB\\)\n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\n TOTAL, +\\d+ allocated \\( *\\d+ KB\\), +\\d+ fragments \\( *\\d+ KB\\)\n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\nEmpty 4KB pages \\d+ \\(\\d+ KB\\)\n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\nLarge block count [1-9]\\d*, total size \\d+ KB\n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\nHuge block count [1-9]\\d*, total size \\d+ KB\n")));
	EXPECT_TRUE(std::regex_search(text, std::regex("\nSys block count \\d+, total size \\d+ KB\n16MB master blocks \\d+\n")));
	// Large blocks are measured in 256-byte units, so 3 units read 0.75 KB; huge runs are whole 4
	// KB pages and need no decimals. Either list may be empty, and nothing may follow the second.
	EXPECT_TRUE(std::regex_search(text, std::regex("\nLarge fragments:\n(\\d+(\\.\\d+)? KB: \\d+\n)*\nHuge fragments:\n(\\d+ KB: \\d+\n)*$")));
	// A size with free blocks but none handed out has no line.
	for(int s = 0; s < 1024; s++) {
		// Index s stands for blocks of s * 4 bytes: s = 12 looks for "  48 B," right after a line
		// break.
		if(!mp->allocated[s] && mp->fragments[s]) {
			EXPECT_EQ(text.find("\n" + std::string(FormatIntPadded(s * 4, 4)) + " B,"), std::string::npos);
		}
	}
	delete mp;
}

} // namespace
