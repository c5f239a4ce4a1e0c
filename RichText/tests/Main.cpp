// The test program of rich text. Fatal messages go to standard error.
#include <RichText/RichText.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
