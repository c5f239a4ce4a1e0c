// Shared by the network sources: Winsock, and the tick arithmetic of their time-outs.
#pragma once

#include <winsock2.h>
#include <ws2tcpip.h>

#include <Core/Core.h>

namespace Qel {

const int NO_TIME  = INT_MIN; // the integer Null: no limit, no tick count
const int NO_END   = INT_MAX; // an end time that never comes
const int CONNECT_GRACE = 20000;
const int SSL_HANDSHAKE_LIMIT = 20001; // ms from the start of TLS

inline int TickNow()                   { return GetElapsedTicks(0); }
// Signed distance from now to end; ticks wrap, so never compare them directly.
inline int TicksUntil(int end)         { return (int)((dword)end - (dword)TickNow()); }
inline int TickAdd(int tick, int ms)   { return (int)((dword)tick + (dword)ms); }

// The resolver pool's lock, also taken by readers of a resolver's result.
LazyMutex& ResolverLock();

// Tells every SocketWatch that a background lookup ended; called by the lookup thread.
void TellLookupEnded();

// Decimal text of a number.
String NumberText(int64 n);

} // namespace Qel
