// SocketWatch: one event object that Winsock signals whenever a watched socket has something
// new (WSAEventSelect), and that a background host-name lookup signals when it ends, so that
// a thread sleeps until one of many sockets or lookups has something to do, also together
// with window input (MsgWaitForMultipleObjects). Which sockets are ready then, one select
// without a wait tells (SocketWaitSet::Wait with 0).
#pragma once

namespace Qel {

class SocketWatch : NoCopy {
public:
	SocketWatch();
	~SocketWatch();

	// Signals the event from now on when the socket becomes ready for what events holds
	// (SocketWaitSet::READ, WRITE: also a connect that ends), or is closed; a socket has one
	// watch, which a new call replaces. What happened before is not signalled, so look
	// (select) after watching. The watch ends when the socket is closed. False when Winsock
	// refuses.
	bool Watch(int socket, dword events);

	// The event (a HANDLE), and waiting for it alone; true when it was signalled.
	void *GetEvent() const { return event; }
	bool  Wait(int ms);
	// Readies the event for the next wait. Reset it before looking at what is ready, so
	// that nothing that happens after the look is missed.
	void  Reset();

private:
	friend struct SocketWatchList;

	void        *event = nullptr;
	SocketWatch *next = nullptr; // the process-wide list that lookup threads signal
};

} // namespace Qel
