// Stand-in behind the final name of the value conversion error until the values exist.
#pragma once

namespace Qel {

// A failed value conversion; the real one also carries the value and the type.
class ValueTypeError : public Exc {
public:
	ValueTypeError(const String& message) : Exc(message) {}
};

} // namespace Qel
