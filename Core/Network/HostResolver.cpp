// Host-name lookups: the 128-slot pool of background lookups, each on a detached thread,
// and the blocking lookup in the caller's thread.
#include "NetworkInternal.h"

namespace Qel {

namespace {

const int POOL_SIZE = 128;
const int MAX_HOST  = 1024;
const int MAX_PORT  = 256;

ResolverSlot sPool[POOL_SIZE];
LazyMutex    sLock;

void FillHints(addrinfo& hints, int family) {
	static const int families[] = {AF_UNSPEC, AF_INET, AF_INET6};
	memset(&hints, 0, sizeof(hints));
	hints.ai_family = families[family == 1 || family == 2 ? family : 0];
	hints.ai_socktype = SOCK_STREAM;
	hints.ai_protocol = IPPROTO_TCP;
}

// A raw thread: it copies what it needs while the slot is still its owner's to lend, and
// touches the framework heap not at all.
unsigned long __stdcall LookupThread(void *arg) {
	ResolverSlot& slot = *(ResolverSlot *)arg;
	char host[MAX_HOST + 1];
	char port[MAX_PORT + 1];
	int  family;
	sLock.Enter();
	if(slot.status != ResolverSlot::WORKING) {
		if(slot.status == ResolverSlot::ABANDONED)
			slot.status = ResolverSlot::FREE;
		sLock.Leave();
		return 0;
	}
	strcpy(host, slot.host);
	strcpy(port, slot.port);
	family = slot.family;
	sLock.Leave();

	addrinfo *result = nullptr;
	int       rc = WSAHOST_NOT_FOUND;
	if(*host) {
		addrinfo hints;
		FillHints(hints, family);
		rc = getaddrinfo(host, port, &hints, &result);
	}

	sLock.Enter();
	if(rc == 0 && result && slot.status == ResolverSlot::WORKING) {
		slot.result = result;
		slot.status = ResolverSlot::DONE;
	}
	else {
		if(result)
			freeaddrinfo(result);
		slot.status = slot.status == ResolverSlot::ABANDONED ? ResolverSlot::FREE : ResolverSlot::FAILED;
	}
	sLock.Leave();
	return 0;
}

} // namespace

LazyMutex& ResolverLock() { return sLock; }

int ResolveNow(const char *host, const char *service, int family, addrinfo **result) {
	*result = nullptr;
	if(!host || !*host)
		return WSAHOST_NOT_FOUND;
	InitSocketLibrary();
	addrinfo hints;
	FillHints(hints, family);
	return getaddrinfo(host, service, &hints, result);
}

HostResolver::HostResolver() { InitSocketLibrary(); }

HostResolver::~HostResolver() { Release(); }

void HostResolver::Start(const String& host_, int port_, int family_) {
	Release();
	port = NumberText(port_);
	host = host_;
	family = family_;
	StartLookup();
}

void HostResolver::StartLookup() {
	if(slot)
		return;
	Mutex::Lock __(sLock);
	for(ResolverSlot& s : sPool)
		if(s.status == ResolverSlot::FREE) {
			slot = &s;
			break;
		}
	if(!slot)
		return;
	slot->result = nullptr;
	if(host.GetLength() > MAX_HOST || port.GetLength() > MAX_PORT) {
		slot->status = ResolverSlot::FAILED;
		return;
	}
	slot->status = ResolverSlot::WORKING;
	slot->host = host;
	slot->port = port;
	slot->family = family;
	// A thread that does not start would leave the slot working for ever: the lookup fails.
	if(!StartDetachedThread(LookupThread, slot))
		slot->status = ResolverSlot::FAILED;
}

bool HostResolver::InProgress() {
	if(!slot) {
		StartLookup();
		return true;
	}
	Mutex::Lock __(sLock);
	return slot->status == ResolverSlot::WORKING;
}

addrinfo *HostResolver::GetResult() const {
	if(!slot)
		return nullptr;
	Mutex::Lock __(sLock);
	return slot->result;
}

int HostResolver::GetStatus() const {
	if(!slot)
		return ResolverSlot::FREE;
	Mutex::Lock __(sLock);
	return slot->status;
}

bool HostResolver::Resolve(const String& host_, int port_, int family_) {
	Release();
	host = host_;
	port = NumberText(port_);
	family = family_;
	addrinfo *result = nullptr;
	if(host.IsEmpty())
		WSASetLastError(WSAHOST_NOT_FOUND); // what the caller reports, as for a failed lookup
	else {
		addrinfo hints;
		FillHints(hints, family);
		if(getaddrinfo(host, port, &hints, &result) != 0)
			result = nullptr;
	}
	Mutex::Lock __(sLock);
	slot = &ownSlot;
	ownSlot.result = result;
	ownSlot.status = result ? ResolverSlot::DONE : ResolverSlot::FAILED;
	return result;
}

void HostResolver::Release() {
	if(!slot)
		return;
	Mutex::Lock __(sLock);
	switch(slot->status) {
	case ResolverSlot::DONE:
		if(slot->result)
			freeaddrinfo(slot->result);
		slot->result = nullptr;
		slot->status = ResolverSlot::FREE;
		break;
	case ResolverSlot::WORKING:
		slot->status = ResolverSlot::ABANDONED; // the thread frees it
		break;
	default:
		slot->status = ResolverSlot::FREE;
	}
	slot = nullptr;
}

} // namespace Qel
