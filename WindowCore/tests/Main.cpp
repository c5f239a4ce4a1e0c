// The test program of the window core. Fatal messages go to standard error.
#include <WindowCore/WindowCore.h>
#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

int main(int argc, char **argv) {
	testing::InitGoogleTest(&argc, argv);
	int rc = RUN_ALL_TESTS();
	// Run inside a desktop of its own (tools/wine-desktop), whose starter does not pass the
	// exit code on: it is left in a file.
	if(const char *path = getenv("QEL_EXIT_CODE_FILE"))
		if(FILE *f = fopen(path, "w")) {
			fprintf(f, "%d\n", rc);
			fclose(f);
		}
	return rc;
}
