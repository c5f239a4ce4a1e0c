// Network nodes built from synthetic NETRESOURCEA buffers, as a provider would hand them out
// in batches: display names, paths, copies and the stored form. Wine lists no network.
#include "WidgetFixtures.h"

#include <string>
#include <vector>

using namespace Qel;

namespace {

struct Resource {
	DWORD usage, displayType;
	const char *remote, *comment; // null: the system gives no such text
};

// The provider: each call fills the buffer with the next batch, records first, their texts
// behind them, and notes the entry count it was asked for.
struct FakeProvider {
	std::vector<std::vector<Resource>> batches;
	std::vector<DWORD> asked;
	size_t next = 0;
} sProvider;

DWORD WINAPI FakeEnum(HANDLE, LPDWORD count, LPVOID buffer, LPDWORD size)
{
	sProvider.asked.push_back(*count);
	if(sProvider.next >= sProvider.batches.size())
		return ERROR_NO_MORE_ITEMS;
	const std::vector<Resource>& batch = sProvider.batches[sProvider.next++];
	NETRESOURCEA *r = (NETRESOURCEA *)buffer;
	char *text = (char *)(r + batch.size());
	auto place = [&](const char *s) -> LPSTR {
		if(!s)
			return nullptr;
		LPSTR p = text;
		strcpy(p, s);
		text += strlen(s) + 1;
		return p;
	};
	for(const Resource& x : batch) {
		*r = NETRESOURCEA();
		r->dwScope = RESOURCE_GLOBALNET;
		r->dwType = RESOURCETYPE_DISK;
		r->dwDisplayType = x.displayType;
		r->dwUsage = x.usage;
		r->lpRemoteName = place(x.remote);
		r->lpComment = place(x.comment);
		r->lpProvider = place("Microsoft Windows Network");
		r++;
	}
	*count = (DWORD)batch.size();
	(void)size;
	return NO_ERROR;
}

OwnerArray<NetNode> Enumerate(std::vector<std::vector<Resource>> batches)
{
	sProvider = FakeProvider();
	sProvider.batches = std::move(batches);
	return EnumNetNodes(nullptr, FakeEnum);
}

const DWORD CONTAINER = RESOURCEUSAGE_CONTAINER, CONNECTABLE = RESOURCEUSAGE_CONNECTABLE;

} // namespace

TEST(NetNode, NamesAndPathsOfTheResources)
{
	struct Case {
		Resource r;
		const char *name, *path;
	} cases[] = {
		{ { CONTAINER, 2, "\\\\SERVER01", nullptr }, "Server01", "" },
		{ { CONTAINER, 2, "\\\\Big-Box", nullptr }, "Big-Box", "" },               // kept as written
		{ { CONTAINER, 2, "\\\\MY-2ND-PC", nullptr }, "My-2nd-Pc", "" },           // a letter after a digit
		{ { CONTAINER, 2, "\\\\\xC9" "COLE", nullptr }, "\xC3\x89" "cole", "" },   // ANSI code page bytes
		{ { CONNECTABLE, 3, "\\\\SRV\\DOCS", "Team files" }, "Team files (Docs)", "\\\\SRV\\DOCS" },
		{ { CONNECTABLE, 3, "\\\\srv\\pub", "" }, "pub", "\\\\srv\\pub" },         // an empty comment
		{ { CONTAINER, 3, "\\\\SRV\\PUB", nullptr }, "Pub", "" },                  // containers get no path
		{ { CONNECTABLE, 4, nullptr, "Printer room" }, "Printer room", "" },       // comment alone
		{ { CONTAINER, 6, "Microsoft Windows NETWORK", nullptr }, "Microsoft Windows NETWORK", "" },
		{ { CONTAINER, 1, "WORKGROUP", nullptr }, "WORKGROUP", "" },               // not a server path
	};
	std::vector<Resource> batch;
	for(const Case& c : cases)
		batch.push_back(c.r);
	OwnerArray<NetNode> nodes = Enumerate({ batch });
	ASSERT_EQ(nodes.GetCount(), (int)std::size(cases));
	for(int i = 0; i < nodes.GetCount(); i++) {
		const Case& c = cases[i];
		const NetNode& n = nodes[i];
		EXPECT_EQ(std::string(n.name.Begin()), c.name) << i;
		EXPECT_EQ(std::string(n.path.Begin()), c.path) << i;
		EXPECT_EQ(n.remote, String(c.r.remote ? c.r.remote : "")) << i;
		EXPECT_EQ(n.dwDisplayType, c.r.displayType);
		EXPECT_EQ(n.lpRemoteName == nullptr, c.r.remote == nullptr) << i;
		EXPECT_EQ(n.lpComment == nullptr, c.r.comment == nullptr) << i;
		if(n.lpRemoteName) {
			EXPECT_EQ(n.lpRemoteName, n.remote.Begin()) << i; // its own text, not the buffer's
		}
		EXPECT_EQ(n.lpLocalName, nullptr);
	}
}

TEST(NetNode, BatchesAreReadUntilTheProviderStops)
{
	OwnerArray<NetNode> nodes = Enumerate({
		{ { CONTAINER, 2, "\\\\A", nullptr }, { CONTAINER, 2, "\\\\B", nullptr } },
		{ { CONTAINER, 2, "\\\\C", nullptr } },
	});
	ASSERT_EQ(nodes.GetCount(), 3);
	EXPECT_EQ(nodes[2].name, "C");
	// As many as fit at first, then each call asks for the count the one before read.
	EXPECT_EQ(sProvider.asked, (std::vector<DWORD>{ (DWORD)-1, 2, 1 }));
}

TEST(NetNode, CopiesAndTheStoredFormOwnTheirTexts)
{
	OwnerArray<NetNode> nodes = Enumerate({ { { CONNECTABLE, 3, "\\\\SRV\\DOCS", nullptr } } });
	ASSERT_EQ(nodes.GetCount(), 1);
	NetNode copy = nodes[0];
	EXPECT_EQ(copy.lpRemoteName, copy.remote.Begin());
	EXPECT_NE(copy.lpRemoteName, nodes[0].lpRemoteName);
	EXPECT_EQ(copy.lpComment, nullptr);                 // the system gave none
	EXPECT_EQ(copy.lpProvider, copy.provider.Begin());
	copy = copy;
	EXPECT_EQ(copy.remote, "\\\\SRV\\DOCS");

	StringStream out;
	copy.Serialize(out);
	String data = out.GetResult();
	EXPECT_EQ(data.GetLength() > 16 && data[8] == 3, true); // dwDisplayType, little-endian
	StringStream in(data);
	NetNode loaded;
	loaded.lpRemoteName = (LPSTR)"x";                   // a pointer the loaded text replaces
	loaded.Serialize(in);
	EXPECT_FALSE(in.IsError());
	EXPECT_EQ(loaded.name, "Docs");
	EXPECT_EQ(loaded.path, "\\\\SRV\\DOCS");
	EXPECT_EQ(loaded.dwUsage, CONNECTABLE);
	EXPECT_EQ(loaded.lpRemoteName, loaded.remote.Begin());
	EXPECT_EQ(loaded.lpComment, nullptr);
}

TEST(NetNode, IconKindsAndTheSystemsEmptyNetwork)
{
	const int kinds[13] = { 0, 2, 3, 4, 0, 2, 1, 0, 4, 4, 2, 2, 0 };
	NetNode n;
	for(DWORD t = 0; t < 13; t++) {
		n.dwDisplayType = t;
		EXPECT_EQ(NetNodeIconKind(n), kinds[t]) << t;
	}
	// Wine has no network providers: every level is empty, without an error.
	EXPECT_EQ(EnumNetContext().GetCount(), 0);
	EXPECT_EQ(EnumNetRemembered().GetCount(), 0);
	EXPECT_EQ(EnumNetRoot(NetNode()).GetCount(), 0);
}
