// Tracking pointers: the links between tracked objects and their handles, under one lock.
#include <Core/Core.h>

namespace Qel {

static_assert(sizeof(PteLink) == 8);

// The heap's 8-byte size class.
static const int PTE_LINK_CLASS = 17;

// Guards every link pointer, every link's object pointer, and making and freeing links.
static LazyMutex linkLock;

PteLink *PteBase::GetLink() {
	Mutex::Lock __(linkLock);
	if(link) {
		link->count.fetch_add(1);
		return link;
	}
	PteLink *l = new(MemAllocateClass(PTE_LINK_CLASS)) PteLink;
	l->object = this;
	l->count.store(1);
	link = l;
	return l;
}

void PteLink::Release(PteLink *link) {
	if(!link)
		return;
	Mutex::Lock __(linkLock);
	if(link->count.fetch_sub(1) == 1) {
		// The object, if still alive, is untracked again: a later handle makes a new link.
		if(link->object)
			link->object->link = nullptr;
		link->~PteLink();
		MemReleaseClass(PTE_LINK_CLASS, link);
	}
}

void PteBase::DetachLink() {
	Mutex::Lock __(linkLock);
	if(link) {
		// Handles read null from here on; the last of them frees the link.
		link->object = nullptr;
		link = nullptr;
	}
}

} // namespace Qel
