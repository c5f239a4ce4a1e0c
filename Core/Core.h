// The core library: what users of the framework include.
#pragma once

#include "Defs.h"
#include "Heap.h"
#include "Panic.h"
#include "String.h"
#include "Exc.h"
#include "StringUtil.h"
#include "StandIn.h"
