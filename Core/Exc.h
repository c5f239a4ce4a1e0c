// The framework's exceptions: Exc, a String holding the message, and the empty ExitExc.
#pragma once

namespace Qel {

// No virtual operations: the message is the String itself.
class Exc : public String {
public:
	Exc() {}
	Exc(const String& message) : String(message) {}
	Exc(const char *message) : String(message) {}
};

// Ends the application from anywhere; the exit code travels separately.
class ExitExc {};

// The user cancelled a long operation; the message is the translated "Aborted by user.".
class UserAbortExc : public Exc {
public:
	UserAbortExc();
};

} // namespace Qel
