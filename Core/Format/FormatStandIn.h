// Stand-ins behind the final names of functions whose own parts of the core come later;
// each owner replaces its declaration here and its definition in StandIn.cpp.
#pragma once

struct _FILETIME;

namespace Qel {

// Number formatting: the shortest decimal text of up to 15 significant digits; Null
// (-1e308 and below -1e307) gives the empty text, NaN and infinities "?".
String DoubleToString(double x);

// Number formatting: lower-case hexadecimal digits of v taken as unsigned, padded on the
// left with fill to at least width characters.
String FormatIntHex(int v, int width, char fill);

// Dates and times: the fields in their final order; the default value is Null (year -32768).
struct Time {
	byte  day = 0, month = 0;
	short year = -32768;
	byte  hour = 0, minute = 0, second = 0;

	Time() = default;
	Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
	: day((byte)day), month((byte)month), year((short)year), hour((byte)hour), minute((byte)minute),
	  second((byte)second) {}

	bool IsNull() const { return year == -32768; }
	bool operator==(const Time& b) const = default;
};

// Dates and times: a FILETIME (UTC) as local time.
Time TimeFromFileTime(const ::_FILETIME& t);

// Application paths: the application's configuration file, its title with ".cfg", next
// to the executable.
String DefaultConfigFilePath();

// Values: a failed value conversion; the real one also carries the value and the type.
class ValueTypeError : public Exc {
public:
	ValueTypeError(const String& message) : Exc(message) {}
};

// Translations: the text of key for the current language; for now the key itself.
const char *TranslateText(const char *key);

// The log stream for all diagnostics; until the log exists it only counts what it is given.
Stream& GetStdLog();

// Diagnostics: the "Memory at" line, then the violation line or up to maximum bytes in
// hexadecimal, to the stream.
void DumpMemorySafe(Stream& s, const void *address, int size, int maximum);

} // namespace Qel
