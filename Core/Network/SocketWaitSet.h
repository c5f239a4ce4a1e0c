// SocketWaitSet: one select over the raw handles of many sockets, each with the events it
// waits for; afterwards each entry tells what became ready.
#pragma once

namespace Qel {

class SocketWaitSet {
public:
	enum { READ = 1, WRITE = 2, EXCEPTION = 4 };

	SocketWaitSet() = default;

	// Entries keep their index for Get; negative handles are skipped.
	void Add(int socket, dword events) { entries.Add(Entry{socket, (int)events}); }
	void Clear()                       { entries.Clear(); }
	int  GetCount() const              { return entries.GetCount(); }

	// The result of select: the ready handles, 0 after the time-out, negative on an error
	// (an empty set is one). ms INT_MIN waits without limit. Each set holds at most 64
	// handles; further ones are not waited on.
	int Wait(int ms);
	// READ, WRITE and EXCEPTION bits of entry i after Wait.
	int Get(int i) const;

private:
	struct Entry {
		int socket;
		int events;
	};
	struct HandleSet { // the layout of Winsock's fd_set
		dword count = 0;
		dword handle[64];
	};

	Vector<Entry> entries;
	HandleSet     readSet;
	HandleSet     writeSet;
	HandleSet     exceptSet;
};

} // namespace Qel
