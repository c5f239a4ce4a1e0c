// The test suites that need thread heaps which start empty; they run in a process of their
// own, started by HeapProcess.HeapSuitesPassInAFreshProcess.
#pragma once

#define QEL_FRESH_HEAP_SUITES "Heap.*:HeapDeathTest.*"
