// The core library: what users of the framework include.
#pragma once

#include "Defs.h"
#include "Heap.h"
#include "Panic.h"
#include "Unicode.h"
#include "CharFilter.h"
