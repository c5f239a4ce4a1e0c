// The test program of the BMP decoder. Fatal messages go to standard error.
#include <plugin/bmp/BMP.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
