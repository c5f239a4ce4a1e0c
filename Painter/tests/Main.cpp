// The test program of the painter. Fatal messages go to standard error.
#include <Painter/Painter.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
