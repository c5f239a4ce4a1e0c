// The log file record pointed at a test's own file.
#include "LogFixture.h"

namespace QelTest {

using namespace Qel;

LogFileScope::LogFileScope(dword o, const String& p, int limit) {
	LogFile& f = GetLogFile();
	options = f.options;
	sizeLimit = f.sizeLimit;
	memcpy(path, f.path, sizeof(path));
	wasOpen = f.IsOpen();
	file = f.file;
	f.Close();
	f.file = nullptr; // never opened: the setup opens it whatever happened before
	f.previousTick = 0;
	LogSetup(o, p, limit);
}

LogFileScope::~LogFileScope() {
	LogFile& f = GetLogFile();
	f.Close();
	memcpy(f.path, path, sizeof(path));
	f.sizeLimit = sizeLimit;
	if(wasOpen) {
		f.options = options | LOG_APPEND; // the process's log goes on where it was
		f.Open(true);
	}
	else
		f.file = file;
	f.options = options;
}

} // namespace QelTest
