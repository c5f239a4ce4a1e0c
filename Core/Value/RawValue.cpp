// The interned type names of raw values.
#include <Core/Core.h>

namespace Qel {

int RawValueTypeNo(const char *typeName)
{
	static LazyMutex lock;
	static HashIndex<String> names;
	Mutex::Lock __(lock);
	int q = names.Find(typeName);
	if(q < 0) {
		q = names.GetCount();
		names.Add(typeName);
	}
	return 0x8000000 + q;
}

} // namespace Qel
