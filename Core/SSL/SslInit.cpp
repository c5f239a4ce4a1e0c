// The one-time set-up of OpenSSL: its allocations on the framework heap, its start, the
// clean-up of its configuration at exit, and the socket's TLS factory.
#include "SslInternal.h"

namespace Qel {

namespace {

// What OpenSSL holds through the hooks, in bytes.
int64 sSslMemory;

// Each block starts with an 8-byte header: the block's usable size, header included.
const size_t HEADER = 8;

void *SslAlloc(size_t n, const char *, int) {
	size_t size = n + HEADER;
	byte *block = (byte *)MemAllocateSized(size);
	*(uint64 *)block = size;
	__atomic_fetch_add(&sSslMemory, (int64)size, __ATOMIC_RELAXED);
	return block + HEADER;
}

void SslFree(void *p, const char *, int) {
	if(!p)
		return;
	byte *block = (byte *)p - HEADER;
	__atomic_fetch_sub(&sSslMemory, (int64) * (uint64 *)block, __ATOMIC_RELAXED);
	MemRelease(block);
}

void *SslRealloc(void *p, size_t n, const char *file, int line) {
	if(!p)
		return SslAlloc(n, file, line);
	if(n == 0) { // as OpenSSL's own reallocation: the block is freed
		SslFree(p, file, line);
		return nullptr;
	}
	size_t old = (size_t) * (uint64 *)((byte *)p - HEADER);
	if(old >= n + HEADER) // blocks never shrink
		return p;
	void *q = SslAlloc(n, file, line);
	if(!q)
		return nullptr;
	memcpy(q, p, old - HEADER < n ? old - HEADER : n);
	SslFree(p, file, line);
	return q;
}

void UnloadConfiguration() { CONF_modules_unload(1); }

} // namespace

void InitSslLibrary() {
	static bool done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	if(done)
		return;
	InitSocketLibrary();
	CRYPTO_set_mem_functions(SslAlloc, SslRealloc, SslFree);
	OPENSSL_init_ssl(0, nullptr);
	OPENSSL_init_ssl(OPENSSL_INIT_LOAD_SSL_STRINGS | OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr);
	// Registered after OpenSSL's own exit handler, so it runs before it.
	atexit(UnloadConfiguration);
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

void InstallSslFactory() {
	static bool done;
	static LazyMutex lock;
	if(__atomic_load_n(&done, __ATOMIC_ACQUIRE))
		return;
	Mutex::Lock __(lock);
	SslFactoryHook = CreateSslImp;
	__atomic_store_n(&done, true, __ATOMIC_RELEASE);
}

} // namespace Qel
