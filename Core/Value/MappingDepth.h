// The nesting depth of Value::Xmlize and Value::Jsonize on the calling thread: arrays and maps
// bind their elements through them, so a tree deeper than the limit is an error E rather
// than a stack overflow. Private to the package; sources include it after Core.h.
#pragma once

#include <Core/Heap/ThreadSlot.h>

namespace Qel {

inline dword ValueMappingDepthSlot() {
	static dword slot = AllocThreadSlot();
	return slot;
}

template <class E>
class ValueMappingDepth : NoCopy {
public:
	ValueMappingDepth(int limit) : slot(ValueMappingDepthSlot()) {
		depth = (int)(intptr_t)ReadThreadSlot(slot);
		if(depth >= limit)
			throw E("Values are nested too deeply");
		WriteThreadSlot(slot, (void *)(intptr_t)(depth + 1));
	}
	~ValueMappingDepth() { WriteThreadSlot(slot, (void *)(intptr_t)depth); }

private:
	dword slot;
	int   depth;
};

} // namespace Qel
