// The texts of Winsock and resolver error codes, as socket error descriptions show them.
#include "NetworkInternal.h"

namespace Qel {

namespace {

struct ErrorText {
	int         code;
	const char *text;
};

const ErrorText sErrorTexts[] = {
	{10004, "Interrupted function call."},
	{10013, "Permission denied."},
	{10014, "Bad address."},
	{10022, "Invalid argument."},
	{10024, "Too many open files."},
	{10035, "Resource temporarily unavailable."},
	{10036, "Operation now in progress."},
	{10037, "Operation already in progress."},
	{10038, "TcpSocket operation on nonsocket."},
	{10039, "Destination address required."},
	{10040, "Message too long."},
	{10041, "Protocol wrong type for socket."},
	{10042, "Bad protocol option."},
	{10043, "Protocol not supported."},
	{10044, "TcpSocket type not supported."},
	{10045, "Operation not supported."},
	{10046, "Protocol family not supported."},
	{10047, "Address family not supported by protocol family."},
	{10048, "Address already in use."},
	{10049, "Cannot assign requested address."},
	{10050, "Network is down."},
	{10051, "Network is unreachable."},
	{10052, "Network dropped connection on reset."},
	{10053, "Software caused connection abort."},
	{10054, "Connection reset by peer."},
	{10055, "No buffer space available."},
	{10056, "TcpSocket is already connected."},
	{10057, "TcpSocket is not connected."},
	{10058, "Cannot send after socket shutdown."},
	{10060, "Connection timed out."},
	{10061, "Connection refused."},
	{10064, "Host is down."},
	{10065, "No route to host."},
	{10067, "Too many processes."},
	{10091, "Network subsystem is unavailable."},
	{10092, "Winsock.dll version out of range."},
	{10093, "Successful WSAStartup not yet performed."},
	{10101, "Graceful shutdown in progress."},
	{10107, "System call failure."},
	{10109, "Class type not found."},
	{11001, "Host not found."},
	{11002, "Nonauthoritative host not found."},
	{11003, "This is a nonrecoverable error."},
	{11004, "Valid name, no data record of requested type."},
};

} // namespace

// A constant table: nothing to build, so any thread may read it at any time.
const char *SocketErrorText(int code) {
	for(const ErrorText& e : sErrorTexts)
		if(e.code == code)
			return e.text;
	return "Unknown error code.";
}

} // namespace Qel
