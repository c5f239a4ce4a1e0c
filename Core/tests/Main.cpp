// The test program of Core. Fatal messages go to standard error: no message box is installed.
#include <Core/Core.h>
#include <gtest/gtest.h>

#include "Heap/FreshHeap.h"

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	// Unless a filter was asked for, the heap's suites and the translation caches' suite are
	// left to their own processes.
	if(testing::GTEST_FLAG(filter) == "*")
		testing::GTEST_FLAG(filter) = "*-" QEL_FRESH_HEAP_SUITES ":TranslationCaches.*";
	return RUN_ALL_TESTS();
}
