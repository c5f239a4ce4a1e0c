// The server side's answer: a response head and the body, written to a connected socket.
#pragma once

namespace Qel {

class TcpSocket;

// gateway: the head starts with "Status: " (an SCGI answer through a web server) instead of
// the status line. A null phrase writes none; a null content type no Content-Type line; an
// empty body no Content-Length line; a null server "Qel based server". gzip announces a
// body the caller has compressed. Every answer closes the connection. True when the head and
// the body went out completely.
bool SendHttpResponse(TcpSocket& socket, bool gateway, int code, const char *phrase,
                      const char *contentType, const String& body, const char *server = nullptr,
                      bool gzip = false);

} // namespace Qel
