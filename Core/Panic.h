// Panic, assertions and the fatal-message hook.
#pragma once

namespace Qel {

bool IsPanicking();
void SetMessageBoxHook(void (*hook)(const char *title, const char *text));
void SetAssertHook(void (*hook)(const char *message));
void ShowFatalMessage(const char *title, const char *text);

} // namespace Qel
