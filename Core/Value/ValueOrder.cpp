/*
 * Turns a three-way comparison into an order; equal Values give false.
 */
#include <Core/Core.h>

namespace Qel {

bool StdValueOrder::operator()(const Value& a, const Value& b) const {
	return CompareValuesFast(a, b, GetLanguageInfo(language)) < 0;
}

} // namespace Qel
