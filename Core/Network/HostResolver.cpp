// Host-name lookups: the 128-slot pool of background lookups, each on a detached thread,
// and the blocking lookup in the caller's thread; names answered in the last minute are
// answered again from a cache, as curl does, without a thread or a query.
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
	TellLookupEnded();
	return 0;
}

// The cache of answers (under sLock): copies of the address lists of names (not of
// addresses, which getaddrinfo reads without asking anyone), kept for a minute. A walk opens
// many connections to few hosts, and a lookup thread costs more than most of its page.
const int   CACHE_SIZE = 256;
const dword CACHE_TTL = 60000; // ms

struct CachedAnswer : Moveable<CachedAnswer> {
	String    key;
	dword     time;
	addrinfo *list;
};

addrinfo *CopyAddressList(const addrinfo *a) {
	addrinfo *head = nullptr, **tail = &head;
	for(; a; a = a->ai_next) {
		int name = a->ai_canonname ? (int)strlen(a->ai_canonname) + 1 : 0;
		byte *m = new byte[sizeof(addrinfo) + a->ai_addrlen + name];
		addrinfo *c = (addrinfo *)m;
		*c = *a;
		c->ai_addr = (sockaddr *)(m + sizeof(addrinfo));
		memcpy(c->ai_addr, a->ai_addr, a->ai_addrlen);
		c->ai_canonname = name ? (char *)memcpy(m + sizeof(addrinfo) + a->ai_addrlen, a->ai_canonname, name) : nullptr;
		c->ai_next = nullptr;
		*tail = c;
		tail = &c->ai_next;
	}
	return head;
}

void FreeAddressList(addrinfo *a) {
	while(a) {
		addrinfo *next = a->ai_next;
		delete[] (byte *)a;
		a = next;
	}
}

Vector<CachedAnswer>& Answers() {
	static Vector<CachedAnswer> *answers = new Vector<CachedAnswer>; // for lookups during exit
	return *answers;
}

// A fresh copy of the answer for key, null when there is none; under sLock.
addrinfo *CachedList(const String& key) {
	dword now = GetTickCount();
	for(const CachedAnswer& a : Answers())
		if(a.key == key && now - a.time < CACHE_TTL)
			return CopyAddressList(a.list);
	return nullptr;
}

void Remember(const String& key, const addrinfo *list) {
	Vector<CachedAnswer>& answers = Answers();
	dword now = GetTickCount();
	for(int i = answers.GetCount() - 1; i >= 0; i--)
		if(answers[i].key == key || now - answers[i].time >= CACHE_TTL) {
			FreeAddressList(answers[i].list);
			answers.Remove(i);
		}
	if(answers.GetCount() >= CACHE_SIZE) {
		FreeAddressList(answers[0].list);
		answers.Remove(0);
	}
	CachedAnswer& a = answers.Add();
	a.key = key;
	a.time = now;
	a.list = CopyAddressList(list);
}

bool IsNumericHost(const String& host) {
	byte a[16];
	return inet_pton(AF_INET, host, a) == 1 || inet_pton(AF_INET6, host, a) == 1;
}

// The one-entry list getaddrinfo gives for an address in standard form (with the hints of
// FillHints), made without it, in the form of a copy; null for anything else, which
// getaddrinfo then reads (a name, or an address in another form).
addrinfo *NumericList(const String& host, int port, int family) {
	addrinfo entry = {};
	sockaddr_in  a4 = {};
	sockaddr_in6 a6 = {};
	if(family != 2 && inet_pton(AF_INET, host, &a4.sin_addr) == 1) {
		a4.sin_family = AF_INET;
		a4.sin_port = htons((u_short)port);
		entry.ai_family = AF_INET;
		entry.ai_addr = (sockaddr *)&a4;
		entry.ai_addrlen = sizeof(a4);
	}
	else if(family != 1 && host.Find('%') < 0 && inet_pton(AF_INET6, host, &a6.sin6_addr) == 1) {
		a6.sin6_family = AF_INET6;
		a6.sin6_port = htons((u_short)port);
		entry.ai_family = AF_INET6;
		entry.ai_addr = (sockaddr *)&a6;
		entry.ai_addrlen = sizeof(a6);
	}
	else
		return nullptr;
	entry.ai_socktype = SOCK_STREAM;
	entry.ai_protocol = IPPROTO_TCP;
	return CopyAddressList(&entry);
}

} // namespace

LazyMutex& ResolverLock() { return sLock; }

// Empty for what is not cached: addresses, and names a lookup would refuse.
String HostResolver::CacheKey() const {
	if(host.IsEmpty() || host.GetLength() > MAX_HOST || port.GetLength() > MAX_PORT || IsNumericHost(host))
		return String();
	return host + '\n' + port + '\n' + FormatIntDecimal(family);
}

// Takes the cached answer as the result of a finished lookup; under sLock.
bool HostResolver::FromCache() {
	String key = CacheKey();
	addrinfo *list = key.IsEmpty() ? nullptr : CachedList(key);
	if(!list)
		return false;
	slot = &ownSlot;
	ownSlot.result = list;
	ownSlot.copy = true;
	ownSlot.status = ResolverSlot::DONE;
	remembered = true;
	return true;
}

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
	if(FromCache())
		return;
	for(ResolverSlot& s : sPool)
		if(s.status == ResolverSlot::FREE) {
			slot = &s;
			break;
		}
	if(!slot)
		return;
	slot->result = nullptr;
	slot->copy = false;
	remembered = false;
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
		if(!slot)
			return true;
	}
	Mutex::Lock __(sLock);
	if(slot->status == ResolverSlot::WORKING)
		return true;
	if(slot->status == ResolverSlot::DONE && !remembered) {
		String key = CacheKey();
		if(!key.IsEmpty())
			Remember(key, slot->result);
		remembered = true;
	}
	return false;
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
	// An address needs no lookup: a connection per request to one would pay for a
	// getaddrinfo each time.
	addrinfo *list = port_ >= 0 && port_ <= 65535 ? NumericList(host, port_, family) : nullptr;
	{
		Mutex::Lock __(sLock);
		if(list) {
			slot = &ownSlot;
			ownSlot.result = list;
			ownSlot.copy = true;
			ownSlot.status = ResolverSlot::DONE;
			remembered = true;
			return true;
		}
		if(FromCache())
			return true;
	}
	addrinfo *result = nullptr;
	if(host.IsEmpty())
		WSASetLastError(WSAHOST_NOT_FOUND); // what the caller reports, as for a failed lookup
	else {
		addrinfo hints;
		FillHints(hints, family);
		if(getaddrinfo(host, port, &hints, &result) != 0)
			result = nullptr;
	}
	String key = result ? CacheKey() : String();
	Mutex::Lock __(sLock);
	if(!key.IsEmpty())
		Remember(key, result);
	remembered = true;
	slot = &ownSlot;
	ownSlot.result = result;
	ownSlot.copy = false;
	ownSlot.status = result ? ResolverSlot::DONE : ResolverSlot::FAILED;
	return result;
}

void HostResolver::Release() {
	if(!slot)
		return;
	Mutex::Lock __(sLock);
	switch(slot->status) {
	case ResolverSlot::DONE:
		if(slot->copy)
			FreeAddressList(slot->result);
		else if(slot->result)
			freeaddrinfo(slot->result);
		slot->result = nullptr;
		slot->copy = false;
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
