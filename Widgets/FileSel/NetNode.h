// The resources of the Windows network as the file selector browses them: a node with the
// system's NETRESOURCEA layout in front and the texts it owns behind, the three enumerations
// through the multiple-provider router, the display names and the icon kinds.
#pragma once

#include <winnetwk.h>

namespace Qel {

struct NetNode {
	// Laid out as NETRESOURCEA, so that a node can be the parent of an enumeration; each
	// pointer is null or points into the string of the same name below.
	DWORD  dwScope = 0;
	DWORD  dwType = 0;
	DWORD  dwDisplayType = 0;
	DWORD  dwUsage = 0;
	LPSTR  lpLocalName = nullptr;
	LPSTR  lpRemoteName = nullptr;
	LPSTR  lpComment = nullptr;
	LPSTR  lpProvider = nullptr;

	String local, remote, comment, provider; // as the system gave them (ANSI code page)
	String name;                             // the display name, default character set
	String path;                             // a non-container's remote name; empty otherwise

	NetNode() = default;
	NetNode(const NetNode& n)                { Assign(n); }
	NetNode& operator=(const NetNode& n)     { return Assign(n); }

	NetNode& Assign(const NetNode& n);
	void     Serialize(Stream& s);
	void     FixPointers();

	NETRESOURCEA       *Resource()           { return reinterpret_cast<NETRESOURCEA *>(this); }
	const NETRESOURCEA *Resource() const     { return reinterpret_cast<const NETRESOURCEA *>(this); }
};

// Points p at s's text, unless p is null (the system gave no such text).
void FixNetPointer(LPSTR& p, String& s);

typedef DWORD (WINAPI *NetEnumResourceFn)(HANDLE, LPDWORD, LPVOID, LPDWORD);

OwnerArray<NetNode> EnumNetRoot(const NetNode& parent);   // the disk resources below parent
OwnerArray<NetNode> EnumNetContext();                      // those of the current context
OwnerArray<NetNode> EnumNetRemembered();                   // the persistent connections
// Every resource the open enumeration yields, in its order; closes the handle. The reader
// is the system's WNetEnumResourceA unless a test gives its own.
OwnerArray<NetNode> EnumNetNodes(HANDLE h, NetEnumResourceFn read = nullptr);

// Display name of a server: kept when it has a lower-case letter, else in initial caps.
String NetName(const char *text);
// 0 none, 1 network, 2 group, 3 computer, 4 share.
int    NetNodeIconKind(const NetNode& n);

} // namespace Qel
