/*
 * Turns what the Windows network enumeration reports into nodes that own their texts. The three
 * entry points open an enumeration by scope, EnumNetNodes reads it in blocks and closes it, and
 * BuildNode copies each entry and derives its display name. Since a node begins with the system's
 * own structure, it can be passed back as the parent of the next level. That needs its pointers to
 * lead into its own strings, so whatever changes the strings calls FixPointers afterwards.
 */
#include <Widgets/Widgets.h>

namespace Qel {

static_assert(offsetof(NetNode, dwScope) == offsetof(NETRESOURCEA, dwScope));
static_assert(offsetof(NetNode, dwUsage) == offsetof(NETRESOURCEA, dwUsage));
static_assert(offsetof(NetNode, lpLocalName) == offsetof(NETRESOURCEA, lpLocalName));
static_assert(offsetof(NetNode, lpProvider) == offsetof(NETRESOURCEA, lpProvider));
// The strings must begin behind the system's structure, or the memcpy into Resource() would
// overwrite them.
static_assert(offsetof(NetNode, local) >= sizeof(NETRESOURCEA));

void FixNetPointer(LPSTR& p, String& s)
{
	if(p)
		p = const_cast<char *>(s.Begin());
}

void NetNode::FixPointers()
{
	FixNetPointer(lpLocalName, local);
	FixNetPointer(lpRemoteName, remote);
	FixNetPointer(lpComment, comment);
	FixNetPointer(lpProvider, provider);
}

NetNode& NetNode::Assign(const NetNode& n)
{
	if(this != &n) {
		// This also copies n's pointers, which lead into n's strings until FixPointers turns them
		// to this node's own.
		memcpy(Resource(), n.Resource(), sizeof(NETRESOURCEA));
		local = n.local;
		remote = n.remote;
		comment = n.comment;
		provider = n.provider;
		name = n.name;
		path = n.path;
	}
	FixPointers();
	return *this;
}

void NetNode::Serialize(Stream& s)
{
	for(DWORD *v : { &dwScope, &dwType, &dwDisplayType, &dwUsage })
		s.SerializeRaw(v, 4); // little-endian, as the machine holds them
	s.SerializeString(local);
	s.SerializeString(remote);
	s.SerializeString(comment);
	s.SerializeString(provider);
	s.SerializeString(name);
	s.SerializeString(path);
	FixPointers();
}

// The names are bytes of the ANSI code page, read with the Latin-1 letter classes, so that
// no byte is lost on the way through a wider set.
static bool IsNetLower(byte c)  { return (c >= 'a' && c <= 'z') || (c >= 0xDF && c != 0xF7); }
// 0xD7 and 0xF7 are the signs for times and divide, not letters. The capitals lie 32 below their
// small letters, which NetName relies on.
static bool IsNetUpper(byte c)  { return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7); }
static bool IsNetAlnum(byte c)  { return IsNetLower(c) || IsNetUpper(c) || (c >= '0' && c <= '9'); }

// One lower-case letter anywhere keeps the text as it is. Otherwise a letter stays capital only at
// the start or after a character that is neither letter nor digit: "FILE-SERVER2" gives
// "File-Server2".
String NetName(const char *text)
{
	for(const char *s = text; *s; s++)
		if(IsNetLower((byte)*s))
			return text;
	String r;
	bool wordStart = true;
	for(const char *s = text; *s; s++) {
		byte c = *s;
		r.Cat(!wordStart && IsNetUpper(c) ? c + 32 : c);
		wordStart = !IsNetAlnum(c);
	}
	return r;
}

int NetNodeIconKind(const NetNode& n)
{
	static const int kind[12] = { 0, 2, 3, 4, 0, 2, 1, 0, 4, 4, 2, 2 };
	// The display type is the index, so type 2 gives 3, a computer; types past the table give 0.
	return n.dwDisplayType < 12 ? kind[n.dwDisplayType] : 0;
}

static String Text(LPCSTR p)
{
	return p ? String(p) : String();
}

// The entry's texts lie in the read buffer, which the next read overwrites, so they are copied
// before the pointers are set.
static void BuildNode(NetNode& n, const NETRESOURCEA& r)
{
	memcpy(n.Resource(), &r, sizeof(NETRESOURCEA));
	n.local = Text(r.lpLocalName);
	n.remote = Text(r.lpRemoteName);
	n.comment = Text(r.lpComment);
	n.provider = Text(r.lpProvider);
	n.FixPointers();
	// For a name starting with two backslashes only the last part is shown: "\\SERVER\DATA" gives
	// "Data".
	if(r.lpRemoteName)
		n.name = r.lpRemoteName[0] == '\\' && r.lpRemoteName[1] == '\\'
		         ? FromAnsiCodePage(NetName(GetFileNamePart(r.lpRemoteName)))
		         : FromAnsiCodePage(n.remote);
	// The comment comes first, with the name in brackets: "Main files (Data)".
	if(r.lpComment && *r.lpComment) {
		String c = FromAnsiCodePage(n.comment);
		n.name = n.name.IsEmpty() ? c : c + " (" + n.name + ")";
	}
	if(!(r.dwUsage & RESOURCEUSAGE_CONTAINER))
		n.path = FromAnsiCodePage(n.remote);
}

OwnerArray<NetNode> EnumNetNodes(HANDLE h, NetEnumResourceFn read)
{
	if(!read)
		read = WNetEnumResourceA;
	OwnerArray<NetNode> nodes;
	const int bufferSize = 512 * 1024;
	RawBuffer<byte> buffer(bufferSize);
	// Asks for as many entries as fit; the call replaces it with the number read. Any status but
	// NO_ERROR ends the loop, and the nodes read so far are returned.
	DWORD count = (DWORD)-1;
	DWORD size = 16384;
	try {
		// Each call asks for as many entries as the one before read.
		while(read(h, &count, buffer, &size) == NO_ERROR) {
			const NETRESOURCEA *r = reinterpret_cast<const NETRESOURCEA *>(buffer.Get());
			for(DWORD i = 0; i < count; i++)
				BuildNode(nodes.Add(), r[i]);
		}
	}
	catch(...) {
		// The handle is closed here too when adding a node throws.
		WNetCloseEnum(h);
		throw;
	}
	WNetCloseEnum(h);
	return nodes;
}

static OwnerArray<NetNode> EnumNet(DWORD scope, NETRESOURCEA *parent)
{
	HANDLE h;
	// A failed open gives an empty list, which callers cannot tell from a level without resources.
	if(WNetOpenEnumA(scope, RESOURCETYPE_DISK, 0, parent, &h) != NO_ERROR)
		return OwnerArray<NetNode>();
	return EnumNetNodes(h);
}

OwnerArray<NetNode> EnumNetRoot(const NetNode& parent)
{
	return EnumNet(RESOURCE_GLOBALNET, const_cast<NETRESOURCEA *>(parent.Resource()));
}

OwnerArray<NetNode> EnumNetContext()
{
	return EnumNet(RESOURCE_CONTEXT, nullptr);
}

OwnerArray<NetNode> EnumNetRemembered()
{
	return EnumNet(RESOURCE_REMEMBERED, nullptr);
}

} // namespace Qel
