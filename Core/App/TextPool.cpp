// The permanent text pool and the name table.
#include <Core/Core.h>

namespace Qel {

const char *CopyTextToPool(const char *text) {
	size_t n = strlen(text) + 1;
	char *p = (char *)MemAllocPermanent(n);
	memcpy(p, text, n);
	return p;
}

int InternName(const char *name) {
	static LazyMutex lock;
	static HashIndex<String> names;
	Mutex::Lock __(lock);
	String s = name ? name : "";
	int i = names.Find(s);
	if(i < 0) {
		i = names.GetCount();
		names.Add(s);
	}
	return i;
}

} // namespace Qel
