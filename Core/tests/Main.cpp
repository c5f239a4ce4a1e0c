// The test program of Core. Fatal messages go to standard error: no message box is installed.
#include <Core/Core.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
