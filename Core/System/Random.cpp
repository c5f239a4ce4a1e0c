// The per-thread xoshiro256** generator, its entropy seeding and bounded draws.
#include <Core/Core.h>
#include <Core/Heap/ThreadSlot.h>

#include <windows.h>
#include <objbase.h>

namespace Qel {

namespace {
struct RandomState {
	uint64 s[4];
};
}

// The storage lives in thread_local memory; a thread-block slot points at it once the
// thread's generator exists, so a draw costs one slot read and no emulated-TLS call.
static thread_local RandomState threadRandom;
static dword randomSlot;

static dword RandomSlot()
{
	dword slot = __atomic_load_n(&randomSlot, __ATOMIC_ACQUIRE);
	if(slot)
		return slot;
	dword fresh = AllocThreadSlot();
	if(__atomic_compare_exchange_n(&randomSlot, &slot, fresh, false, __ATOMIC_ACQ_REL, __ATOMIC_ACQUIRE))
		return fresh;
	TlsFree((fresh - 0xE10) / 4); // another thread was first
	return slot;
}

static dword Fold(uint64 v)
{
	return (dword)v * 0xACF34CE7u ^ (dword)(v >> 32);
}

static void MixEntropy(uint64 *s)
{
	for(int pass = 0; pass < 4; pass++)
		for(int i = 0; i < 4; i++) {
			SYSTEMTIME st;
			FILETIME ft;
			GetLocalTime(&st);
			SystemTimeToFileTime(&st, &ft); // local time; its epoch does not matter here
			uint64 seconds = (((uint64)ft.dwHighDateTime << 32) | ft.dwLowDateTime) / 10000000;
			GUID g[2];
			CoCreateGuid(&g[0]);
			CoCreateGuid(&g[1]);
			uint64 halves[4];
			memcpy(halves, g, sizeof(halves));
			dword h = Fold(seconds);
			h = h * 0xACF34CE7u ^ Fold((uint64)GetElapsedMicroseconds(0));
			h = h * 0xACF34CE7u ^ (dword)GetTickCount();
			for(uint64 v : halves)
				h = h * 0xACF34CE7u ^ Fold(v);
			s[i] ^= h;
		}
}

static_assert(sizeof(GUID) == 16);

static uint64 *CreateRandom(dword slot)
{
	uint64 *s = threadRandom.s;
	WriteThreadSlot(slot, s);
	MixEntropy(s);
	return s;
}

static inline uint64 *Random()
{
	dword slot = RandomSlot();
	uint64 *s = (uint64 *)ReadThreadSlot(slot);
	return s ? s : CreateRandom(slot);
}

static inline uint64 Rotl(uint64 x, int k)
{
	return (x << k) | (x >> (64 - k));
}

static inline uint64 Next(uint64 *s)
{
	uint64 r = Rotl(s[1] * 5, 7) * 9;
	uint64 t = s[1] << 17;
	s[2] ^= s[0];
	s[3] ^= s[1];
	s[1] ^= s[2];
	s[0] ^= s[3];
	s[2] ^= t;
	s[3] = Rotl(s[3], 45);
	return r;
}

dword  RandomUInt32() { return (dword)Next(Random()); }
uint64 RandomUInt64() { return Next(Random()); }

void RandomFill64(uint64 *t, int count)
{
	if(count <= 0)
		return;
	uint64 *s = Random();
	for(int i = 0; i < count; i++)
		t[i] = Next(s);
}

// Masking to the bound's bit width and rejecting what lies above keeps every value
// equally likely; on average fewer than two draws.
dword RandomBelow(dword n)
{
	ASSERT(n >= 1);
	dword mask = n >> 31 ? 0xFFFFFFFFu : (2u << (31 - __builtin_clz(n))) - 1;
	uint64 *s = Random();
	for(;;) {
		dword x = (dword)Next(s) & mask;
		if(x < n)
			return x;
	}
}

uint64 RandomBelow64(uint64 n)
{
	ASSERT(n >= 1);
	uint64 mask = n >> 63 ? ~(uint64)0 : ((uint64)2 << (63 - __builtin_clzll(n))) - 1;
	uint64 *s = Random();
	for(;;) {
		uint64 x = Next(s) & mask;
		if(x < n)
			return x;
	}
}

double RandomDouble()
{
	return (double)(Next(Random()) >> 11) * 0x1.0p-53;
}

void SeedRandom(dword seed)
{
	uint64 *s = Random();
	dword s0 = seed + 12345678;
	for(int i = 0; i < 4; i++)
		s[i] = (dword)(s0 + i);
}

void ReseedRandom()
{
	MixEntropy(Random());
}

} // namespace Qel
