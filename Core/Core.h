// The core library: what users of the framework include.
#pragma once

#include "Defs.h"
#include "Mt.h"
#include "Heap.h"
#include "Panic.h"
#include "String.h"
#include "Exc.h"
#include "Function.h"
#include "Pte.h"
#include "Utf.h"
#include "Unicode.h"
#include "CharFilter.h"
#include "StringUtil.h"
#include "System.h"
#include "StandIn.h"
