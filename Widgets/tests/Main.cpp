// The test program of the widget library. Fatal messages go to standard error.
#include <Widgets/Widgets.h>
#include <gtest/gtest.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	return RUN_ALL_TESTS();
}
