// Composing and sending a response head.
#include <Core/Core.h>

namespace Qel {

// Builds the whole response head in memory, sends it and then the body, and returns false as soon
// as either send fails; the socket stays open here, though the head announces its closing.
bool SendHttpResponse(TcpSocket& socket, bool gateway, int code, const char *phrase,
                      const char *contentType, const String& body, const char *server, bool gzip)
{
	char h[32];
	StringBuffer head;
	// A CGI gateway takes the status as a header field, not as a status line.
	head.Cat(gateway ? "Status: " : "HTTP/1.1 ");
	head.Cat(h, snprintf(h, sizeof(h), "%d ", code));
	if(phrase)
		head.Cat(phrase);
	head.Cat("\r\nDate: ");
	head.Cat(FormatWebTime(CurrentTime()));
	head.Cat("\r\nServer: ");
	head.Cat(server ? server : "Qel based server");
	head.Cat("\r\nConnection: close\r\n");
	if(!body.IsEmpty()) {
		head.Cat("Content-Length: ");
		head.Cat(h, snprintf(h, sizeof(h), "%d\r\n", body.GetLength()));
	}
	if(contentType) {
		head.Cat("Content-Type: ");
		head.Cat(contentType);
		head.Cat("\r\n");
	}
	// Only labels the body: the caller passes it already compressed, so Content-Length counts
	// compressed bytes.
	if(gzip)
		head.Cat("Content-Encoding: gzip\r\n");
	head.Cat("\r\n");
	if(!socket.PutAll(String(head)))
		return false;
	return body.IsEmpty() || socket.PutAll(body);
}

} // namespace Qel
