// Uuid generation from the thread's random generator, and its text form.
#include <Core/Core.h>

#include <stdio.h>

namespace Qel {

void Uuid::Generate()
{
	do {
		uint64 q[2];
		RandomFill64(q, 2);
		a = (dword)q[0];
		b = (dword)(q[0] >> 32);
		c = (dword)q[1];
		d = (dword)(q[1] >> 32);
	}
	while((a | b | c | d) == 0);
}

String Uuid::ToString() const
{
	char h[40];
	snprintf(h, sizeof(h), "%08X%08X%08X%08X", a, b, c, d);
	return String(h, 32);
}

} // namespace Qel
