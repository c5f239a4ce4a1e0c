// SocketWatch: the event of a watch and the process-wide list of watches that lookup threads
// signal when a lookup ends.
#include "NetworkInternal.h"

namespace Qel {

struct SocketWatchList {
	static LazyMutex& Lock() { // lookup threads read the list
		static LazyMutex lock;
		return lock;
	}
	static SocketWatch *&Head() {
		static SocketWatch *head;
		return head;
	}
	static void Signal() {
		Mutex::Lock __(Lock().Get());
		for(SocketWatch *w = Head(); w; w = w->next)
			SetEvent((HANDLE)w->event);
	}
};

void TellLookupEnded() { SocketWatchList::Signal(); }

SocketWatch::SocketWatch() {
	InitSocketLibrary();
	event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
	Mutex::Lock __(SocketWatchList::Lock().Get());
	next = SocketWatchList::Head();
	SocketWatchList::Head() = this;
}

SocketWatch::~SocketWatch() {
	{
		Mutex::Lock __(SocketWatchList::Lock().Get());
		for(SocketWatch **w = &SocketWatchList::Head(); *w; w = &(*w)->next)
			if(*w == this) {
				*w = next;
				break;
			}
	}
	if(event)
		CloseHandle((HANDLE)event);
}

// Only the events waited for: under Wine a select on the socket signals FD_WRITE and
// FD_CONNECT again while they hold, so a thread that looks and then sleeps would never sleep.
bool SocketWatch::Watch(int socket, dword events) {
	long mask = FD_CLOSE | (events & SocketWaitSet::READ ? FD_READ : 0) |
	            (events & SocketWaitSet::WRITE ? FD_WRITE | FD_CONNECT : 0);
	return event && socket >= 0 && WSAEventSelect((SOCKET)socket, (HANDLE)event, mask) == 0;
}

bool SocketWatch::Wait(int ms) { return event && WaitForSingleObject((HANDLE)event, ms) == WAIT_OBJECT_0; }

void SocketWatch::Reset() {
	if(event)
		ResetEvent((HANDLE)event);
}

} // namespace Qel
