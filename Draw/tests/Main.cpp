// The test program of the drawing layer. Fatal messages go to standard error.
#include <Draw/Draw.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
