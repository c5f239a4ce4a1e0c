// The per-thread random generator (xoshiro256**), seeded from system entropy on first use
// in each thread. It is fast and statistically good but not cryptographic: never use it
// for keys, passwords, tokens or anything else an attacker must not predict.
#pragma once

namespace Qel {

dword  RandomUInt32();
uint64 RandomUInt64();
void   RandomFill64(uint64 *t, int count);
// A uniform value in 0 .. n - 1; n must be at least 1.
dword  RandomBelow(dword n);
uint64 RandomBelow64(uint64 n);
double RandomDouble(); // in [0, 1)

// Makes the calling thread's sequence reproducible.
void SeedRandom(dword seed);
// Mixes fresh entropy into the calling thread's state.
void ReseedRandom();

} // namespace Qel
