// The test program of the window core. Fatal messages go to standard error.
#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
