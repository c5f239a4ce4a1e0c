// Basic types, the Moveable marker and the assertion macro shared by the whole framework.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <string.h>
#include <limits.h>
#include <new>
#include <utility>
#include <type_traits>

namespace Qel {

typedef unsigned char  byte;
typedef unsigned short word;
typedef uint32_t       dword;
typedef int64_t        int64;
typedef uint64_t       uint64;
typedef uint64_t       qword;
typedef wchar_t        wchar; // a UTF-16 code unit on Windows

static_assert(sizeof(void *) == 4, "Qel is built for 32-bit Windows");
static_assert(sizeof(wchar) == 2);

// Ends base-class chains of the empty marker classes.
struct EmptyClass {};

// Marker base: T may be moved by copying its bytes. Containers move only such elements,
// and never call constructors or destructors to do it. The typedef is how they tell;
// a class derived from a marked one is not marked unless it derives from Moveable too.
template <class T, class B = EmptyClass>
struct Moveable : B {
	typedef T QelMoveableType;
};

template <class T>
concept MoveableByMark = requires { typename T::QelMoveableType; } &&
                         std::is_same_v<typename T::QelMoveableType, T>;

// Types whose bytes may be moved: marked classes, and plain data.
template <class T>
inline constexpr bool IsMoveable = std::is_trivially_copyable_v<T> || MoveableByMark<T>;

// Classes that own resources and must not be copied.
struct NoCopy {
	NoCopy() = default;
	NoCopy(const NoCopy&) = delete;
	NoCopy& operator=(const NoCopy&) = delete;
};

// Ends the process; returns only when a fatal end is already under way.
void Panic(const char *text);
// Panic for callers that cannot go on (a length that would wrap): it ends the process
// also while another fatal end is under way.
[[noreturn]] void PanicAndEnd(const char *text);
void AssertFailed(const char *file, int line, const char *condition);

#ifdef NDEBUG
#define ASSERT(x) ((void)0)
#else
#define ASSERT(x) ((x) ? (void)0 : ::Qel::AssertFailed(__FILE__, __LINE__, #x))
#endif

template <class T>
inline void Swap(T& a, T& b) { T t = std::move(a); a = std::move(b); b = std::move(t); }

} // namespace Qel
