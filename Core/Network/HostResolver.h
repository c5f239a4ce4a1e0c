// HostResolver: getaddrinfo for a host and port, blocking or on a detached thread whose
// state lives in a process-wide pool of 128 slots, so that the owner polls for the result
// and may let go at any time, even while the lookup runs.
#pragma once

struct addrinfo;

namespace Qel {

// One lookup. A slot in states 1 and 2 belongs to its thread, in 3 and 4 to its owner;
// status, result and the string pointers change only under the resolver lock.
struct ResolverSlot {
	enum { FREE, WORKING, ABANDONED, DONE, FAILED };

	const char *host = nullptr; // the owner's texts, read by the thread only while WORKING
	const char *port = nullptr;
	int         family = 0;
	int         status = FREE;
	addrinfo   *result = nullptr;
	bool        copy = false;       // the result is a copy from the cache of answers
};

class HostResolver : NoCopy {
public:
	HostResolver();
	~HostResolver();

	// family: 1 IPv4 only, 2 IPv6 only, anything else either.
	void Start(const String& host, int port, int family = 0);
	void StartLookup();
	// While the lookup runs; also while no slot was free, in which case it tries again.
	bool InProgress();
	// The address list, valid until Release; null while running or after a failure.
	addrinfo *GetResult() const;
	// Looks the name up in the calling thread; whether there is a result.
	bool Resolve(const String& host, int port, int family = 0);
	void Release();

	const String& GetHost() const { return host; }
	const String& GetPort() const { return port; }
	int           GetFamily() const { return family; }
	int           GetStatus() const; // of the slot held, FREE without one

private:
	String        host;
	String        port;
	int           family = 0;
	ResolverSlot *slot = nullptr;
	ResolverSlot  ownSlot;
	bool          remembered = false; // the answer is in the cache

	String CacheKey() const;
	bool   FromCache();
};

// getaddrinfo with the resolver's hints; its result code, 11001 (host not found) for a
// null or empty host without asking.
int ResolveNow(const char *host, const char *service, int family, addrinfo **result);

} // namespace Qel
