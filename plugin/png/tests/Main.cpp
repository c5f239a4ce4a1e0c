// The test program of the PNG codec. Fatal messages go to standard error.
#include <plugin/png/PNG.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
