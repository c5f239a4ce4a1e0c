// Stand-ins behind the final names of number formatting until it exists.
#pragma once

namespace Qel {

// The shortest decimal text of up to 15 significant digits; Null (-1e308 and below
// -1e307) gives the empty text, NaN and infinities "?".
String DoubleToString(double x);

// Lower-case hexadecimal digits of v taken as unsigned, padded on the left with fill to at
// least width characters.
String FormatIntHex(int v, int width, char fill);

} // namespace Qel
