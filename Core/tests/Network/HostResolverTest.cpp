/*
 * These tests drive background host lookups, which share a pool of 128 slots and run on threads
 * made by a replaceable creator. By swapping the creator, a test holds lookup threads suspended or
 * refuses them, and so decides when a slot is busy, abandoned or free. The pool, the creator and
 * the held threads are shared by the whole process, so a test that holds threads must run them
 * before it ends, or their slots stay taken for the tests after it.
 */
#include "NetFixtures.h"

#include <windows.h>

#include <vector>

using namespace Qel;

namespace {

// Thread creation the tests hold in their hands: lookups start suspended (or not at all)
// until a test lets them run.
std::vector<HANDLE> sHeld;
// Counts the attempts since the latest CreatorScope began, refused ones included.
int                 sCreated;

void *CreateSuspended(void *, size_t stack, RawThreadRoutine start, void *arg, dword flags, dword *id) {
	sCreated++;
	HANDLE h = CreateThread(nullptr, stack, start, arg, flags | CREATE_SUSPENDED, (DWORD *)id);
	// The caller gets h and may close it at any time, so the tests wait on and close a handle of
	// their own.
	HANDLE copy;
	DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS);
	sHeld.push_back(copy);
	return h;
}

// A null handle tells the resolver that the thread could not be created.
void *CreateNothing(void *, size_t, RawThreadRoutine, void *, dword, dword *) {
	sCreated++;
	return nullptr;
}

// Installs a creator and puts the previous one back at the end, so scopes can nest. A nested scope
// also sets sCreated to 0, so a test has to read its count before calling ExpectWholePoolFree.
// Held threads outlast the scope.
struct CreatorScope {
	explicit CreatorScope(ThreadCreator__ c) { sCreated = 0; previous = SetThreadCreator__(c); }
	~CreatorScope() { SetThreadCreator__(previous); }
	ThreadCreator__ previous;
};

// Lets every held lookup thread run and waits for its end.
void RunHeldThreads() {
	for(HANDLE h : sHeld) {
		ResumeThread(h);
		WaitForSingleObject(h, 30000);
		CloseHandle(h);
	}
	sHeld.clear();
}

// Polling does more than watch: for a lookup that found the pool full, InProgress is also what
// tries for a slot again.
bool WaitForLookup(HostResolver& r) {
	for(int i = 0; i < 30000 && r.InProgress(); i++)
		Sleep(1);
	return !r.InProgress();
}

// Every one of the 128 slots can be taken: none has leaked.
void ExpectWholePoolFree() {
	// Suspended threads cannot finish and hand a slot back during the loop, so 128 lookups working
	// at once need 128 different slots.
	CreatorScope scope(CreateSuspended);
	std::vector<HostResolver> all(128);
	int held = 0;
	for(HostResolver& r : all) {
		r.Start("127.0.0.1", 80);
		held += r.GetStatus() == ResolverSlot::WORKING;
	}
	EXPECT_EQ(held, 128);
	for(HostResolver& r : all)
		r.Release();
	// Releasing is not enough: an abandoned slot is freed by its thread, which has yet to run.
	RunHeldThreads();
}

} // namespace

TEST(HostResolver, BackgroundLookupGivesTheAddressList) {
	HostResolver r;
	r.Start("127.0.0.1", 8080);
	ASSERT_TRUE(WaitForLookup(r));
	ASSERT_EQ(r.GetStatus(), ResolverSlot::DONE);
	const addrinfo *a = r.GetResult();
	ASSERT_TRUE(a);
	EXPECT_EQ(a->ai_family, AF_INET);
	EXPECT_EQ(ntohs(((sockaddr_in *)a->ai_addr)->sin_port), 8080);
	EXPECT_EQ(r.GetPort(), "8080");
	r.Release();
	EXPECT_EQ(r.GetResult(), nullptr);
}

// Family 0 takes either kind of address, 1 only IPv4 and 2 only IPv6. The blocking and the
// background lookup must agree on every case.
TEST(HostResolver, FamiliesAndFailures) {
	struct Case {
		const char *host;
		int         family;
		int         expect; // the address family found, 0 for none
	} cases[] = {
		{"127.0.0.1", 0, AF_INET}, {"127.0.0.1", 1, AF_INET}, {"127.0.0.1", 2, 0},
		{"::1", 0, AF_INET6},      {"::1", 2, AF_INET6},      {"::1", 1, 0},
		{"localhost", 1, AF_INET}, {"", 0, 0},
	};
	for(const Case& c : cases) {
		SCOPED_TRACE(std::string(c.host) + " family " + std::to_string(c.family));
		HostResolver blocking;
		EXPECT_EQ(blocking.Resolve(c.host, 80, c.family), c.expect != 0);
		EXPECT_EQ(blocking.GetStatus(), c.expect ? ResolverSlot::DONE : ResolverSlot::FAILED);
		HostResolver background;
		background.Start(c.host, 80, c.family);
		ASSERT_TRUE(WaitForLookup(background));
		EXPECT_EQ(background.GetStatus(), c.expect ? ResolverSlot::DONE : ResolverSlot::FAILED);
		for(const addrinfo *a : {blocking.GetResult(), background.GetResult()})
			if(c.expect) {
				ASSERT_TRUE(a);
				for(; a; a = a->ai_next)
					EXPECT_EQ(a->ai_family, c.expect);
			}
			else
				EXPECT_EQ(a, nullptr);
	}
	// Starting from a pointer that is not null shows that a failed lookup sets the list to null
	// itself.
	addrinfo *list = (addrinfo *)1;
	EXPECT_EQ(ResolveNow(nullptr, "80", 0, &list), 11001);
	EXPECT_EQ(ResolveNow("", "80", 0, &list), 11001);
	EXPECT_EQ(list, nullptr);
}

TEST(HostResolver, OverlongNamesFailWithoutAThread) {
	CreatorScope scope(CreateSuspended);
	HostResolver r;
	r.Start(String(std::string(1025, 'a').c_str()), 80);
	EXPECT_EQ(r.GetStatus(), ResolverSlot::FAILED);
	EXPECT_FALSE(r.InProgress());
	EXPECT_EQ(sCreated, 0);
	// 1024 characters is the longest name accepted, one less than the name refused above. The same
	// resolver can be started again after a failure.
	r.Start(String(std::string(1024, 'a').c_str()), 80);
	EXPECT_EQ(r.GetStatus(), ResolverSlot::WORKING);
	EXPECT_EQ(sCreated, 1);
	r.Release();
	RunHeldThreads();
	ExpectWholePoolFree();
}

TEST(HostResolver, AFullPoolIsRetriedUntilASlotFrees) {
	CreatorScope scope(CreateSuspended);
	std::vector<HostResolver> pending(128);
	for(HostResolver& r : pending)
		r.Start("127.0.0.1", 80);
	HostResolver late;
	late.Start("127.0.0.1", 80);
	// A lookup waiting for a slot reports FREE and is still in progress, so the status alone does
	// not tell that it is over.
	EXPECT_EQ(late.GetStatus(), ResolverSlot::FREE); // holds no slot
	EXPECT_TRUE(late.InProgress());
	EXPECT_TRUE(late.InProgress());
	pending[5].Release(); // abandoned: its thread frees the slot when it runs
	EXPECT_TRUE(late.InProgress());
	EXPECT_EQ(late.GetStatus(), ResolverSlot::FREE);
	// Threads are held in the order of the starts, and late has none yet, so index 5 belongs to
	// pending[5]. It leaves the list before it runs, or RunHeldThreads would use its closed handle
	// again.
	HANDLE fifth = sHeld[5];
	sHeld.erase(sHeld.begin() + 5);
	ResumeThread(fifth);
	WaitForSingleObject(fifth, 30000);
	CloseHandle(fifth);
	// This call itself takes the slot and creates the thread; until then nothing had been started
	// for late.
	EXPECT_TRUE(late.InProgress()); // takes the freed slot now
	EXPECT_EQ(late.GetStatus(), ResolverSlot::WORKING);
	for(HostResolver& r : pending)
		r.Release();
	late.Release();
	RunHeldThreads();
	ExpectWholePoolFree();
}

TEST(HostResolver, DestroyedOwnerLeavesTheSlotToItsThread) {
	{
		// Declared before the resolver, the scope is destroyed after it, so the resolver goes
		// while its thread is still suspended. The thread then runs without an owner and has to
		// free the slot.
		CreatorScope scope(CreateSuspended);
		HostResolver r;
		r.Start("127.0.0.1", 80);
		EXPECT_EQ(r.GetStatus(), ResolverSlot::WORKING);
	} // released before its thread ran
	RunHeldThreads();
	ExpectWholePoolFree();
}

TEST(HostResolver, AThreadThatCannotStartFailsTheLookupAndFreesItsSlot) {
	{
		CreatorScope scope(CreateNothing);
		HostResolver r;
		// If a failed start kept its slot, the pool would be full after 128 rounds and the next
		// lookup would stay in progress, waiting.
		for(int i = 0; i < 200; i++) { // more than the pool holds
			r.Start("127.0.0.1", 80);
			ASSERT_FALSE(r.InProgress()) << "lookup " << i;
			EXPECT_EQ(r.GetResult(), nullptr);
		}
		EXPECT_EQ(sCreated, 200);
	}
	HostResolver r;
	r.Start("127.0.0.1", 80);
	ASSERT_TRUE(WaitForLookup(r));
	EXPECT_TRUE(r.GetResult());
}

TEST(HostResolver, ANameAnsweredOnceIsAnsweredAgainWithoutAThread) {
	HostResolver first;
	first.Start("localhost", 8123);
	ASSERT_TRUE(WaitForLookup(first));
	ASSERT_TRUE(first.GetResult());
	// The new scope starts the count at 0, so the first lookup's thread is not in it.
	CreatorScope scope(CreateNothing); // a lookup thread now would fail the lookup
	HostResolver again, blocking;
	again.Start("localhost", 8123);
	EXPECT_FALSE(again.InProgress());
	EXPECT_TRUE(blocking.Resolve("localhost", 8123));
	first.Release(); // each holds a list of its own
	for(const addrinfo *a : {again.GetResult(), blocking.GetResult()}) {
		ASSERT_TRUE(a);
		EXPECT_EQ(ntohs(((sockaddr_in *)a->ai_addr)->sin_port), 8123);
	}
	// Another port or family is another question; an address is never cached.
	HostResolver other, address;
	other.Start("localhost", 8124);
	EXPECT_FALSE(other.InProgress());
	EXPECT_EQ(other.GetResult(), nullptr);
	address.Start("127.0.0.1", 8123);
	EXPECT_EQ(address.GetResult(), nullptr);
	// One attempt each for the other port and the address; the repeated lookups made none.
	EXPECT_EQ(sCreated, 2);
}

// An address is read without getaddrinfo: the list is the one getaddrinfo gives for it.
TEST(HostResolver, AnAddressGivesWhatGetaddrinfoGives) {
	for(const char *host : {"127.0.0.1", "192.0.2.7", "::1", "2001:db8::5", "::ffff:127.0.0.1", "127.1"}) {
		for(int family : {0, 1, 2}) {
			SCOPED_TRACE(std::string(host) + " family " + std::to_string(family));
			HostResolver r;
			addrinfo *expect = nullptr;
			int rc = ResolveNow(host, "8443", family, &expect);
			EXPECT_EQ(r.Resolve(host, 8443, family), rc == 0);
			const addrinfo *a = r.GetResult(), *e = expect;
			for(; a && e; a = a->ai_next, e = e->ai_next) {
				EXPECT_EQ(a->ai_family, e->ai_family);
				EXPECT_EQ(a->ai_socktype, e->ai_socktype);
				EXPECT_EQ(a->ai_protocol, e->ai_protocol);
				// The lengths must match before the bytes are compared, since memcmp reads that
				// many from both addresses.
				ASSERT_EQ(a->ai_addrlen, e->ai_addrlen);
				EXPECT_EQ(memcmp(a->ai_addr, e->ai_addr, a->ai_addrlen), 0);
			}
			// The loop stops at the end of the shorter list, so an entry left over on either side
			// means the lengths differ.
			EXPECT_FALSE(a || e);
			if(expect)
				freeaddrinfo(expect);
		}
	}
}
