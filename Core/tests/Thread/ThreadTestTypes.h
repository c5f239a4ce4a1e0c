// Helpers shared by the tests of threads and of the job pool.
#pragma once

#include <atomic>

// Counts live copies, from any thread, so a test sees that a thread or a job dropped its
// function.
struct Alive {
	static inline std::atomic<int> live;
	Alive() { live++; }
	Alive(const Alive&) { live++; }
	~Alive() { live--; }
};
