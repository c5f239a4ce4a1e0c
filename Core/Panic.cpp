// Panic and assertion failures: log, show (hook or standard error) and abort.
#include "Core.h"

#include <stdio.h>
#include <stdlib.h>
#include <io.h>

namespace Qel {

// Panic and AssertFailed set this flag, pass their text to ShowFatalMessage and abort. Nothing
// clears it, so a failure raised while a hook runs returns to its caller at once instead of
// recursing. The hooks start out null.
static bool panicking;
static void (*messageBoxHook)(const char *title, const char *text);
static void (*assertHook)(const char *message);

bool IsPanicking()                                     { return panicking; }
void SetMessageBoxHook(void (*hook)(const char *, const char *)) { messageBoxHook = hook; }
void SetAssertHook(void (*hook)(const char *))         { assertHook = hook; }

void ShowFatalMessage(const char *title, const char *text) {
	panicking = true;
	if(messageBoxHook) {
		messageBoxHook(title, text);
		return;
	}
	// Descriptor 2 is written without stdio's buffers, so nothing waits for a flush when the
	// caller aborts.
	_write(2, text, (unsigned)strlen(text));
	_write(2, "\n", 1);
}

void Panic(const char *text) {
	if(panicking)
		return;
	panicking = true;
	ShowFatalMessage("Fatal error", text);
	abort();
}

void AssertFailed(const char *file, int line, const char *condition) {
	if(panicking)
		return;
	panicking = true;
	char message[2048];
	// Text beyond 2047 characters is cut off.
	snprintf(message, sizeof(message), "Assertion failed in %s, line %d\n%s\n", file, line, condition);
	if(assertHook)
		assertHook(message);
	ShowFatalMessage("Fatal error", message);
	abort();
}

} // namespace Qel
