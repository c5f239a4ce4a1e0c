// SocketWaitSet: one select over the handles of many sockets.
#include "NetworkInternal.h"

namespace Qel {

namespace {

// A handle goes into a set once, and only while the set has room.
template <class S>
void AddHandle(S& set, dword handle) {
	for(dword i = 0; i < set.count; i++)
		if(set.handle[i] == handle)
			return;
	if(set.count < 64)
		set.handle[set.count++] = handle;
}

} // namespace

int SocketWaitSet::Wait(int ms) {
	static_assert(sizeof(HandleSet) == sizeof(fd_set) && FD_SETSIZE == 64);
	readSet.count = writeSet.count = exceptSet.count = 0;
	int top = -1;
	for(const Entry& e : entries) {
		if(e.socket < 0)
			continue;
		if(e.events & READ)
			AddHandle(readSet, e.socket);
		if(e.events & WRITE)
			AddHandle(writeSet, e.socket);
		AddHandle(exceptSet, e.socket);
		if(e.socket > top)
			top = e.socket;
	}
	timeval tv = {ms / 1000, ms % 1000 * 1000};
	return select(top + 1, (fd_set *)&readSet, (fd_set *)&writeSet, (fd_set *)&exceptSet,
	              ms == NO_TIME ? nullptr : &tv);
}

int SocketWaitSet::Get(int i) const {
	SOCKET h = (SOCKET)entries[i].socket;
	if(entries[i].socket < 0)
		return 0;
	return (FD_ISSET(h, (fd_set *)&readSet) ? READ : 0) | (FD_ISSET(h, (fd_set *)&writeSet) ? WRITE : 0) |
	       (FD_ISSET(h, (fd_set *)&exceptSet) ? EXCEPTION : 0);
}

} // namespace Qel
