// The core library: what users of the framework include.
#pragma once

#include "Defs.h"
#include "Heap.h"
#include "Panic.h"
#include "Vector.h"
#include "Containers.h"
#include "BitVector.h"
#include "ChunkBuffer.h"
#include "Hash.h"
