// The log file record pointed at a test's own file for the length of a test, then put back.
#pragma once

#include <Core/Core.h>

namespace QelTest {

class LogFileScope {
public:
	LogFileScope(Qel::dword options, const Qel::String& path, int sizeLimit = 10485760);
	~LogFileScope();
	LogFileScope(const LogFileScope&) = delete;
	LogFileScope& operator=(const LogFileScope&) = delete;

private:
	Qel::dword options;
	int        sizeLimit;
	char       path[512];
	bool       wasOpen;
	void      *file;
};

} // namespace QelTest
