// The test program of the walker. Fatal messages go to standard error.
#include <Sitewalker/Sitewalker.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
