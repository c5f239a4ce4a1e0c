// HttpRequest: reading the answer. The header block (also the tunnel answer and a chunked
// body's trailer), a plain or chunked body, gzip decoding as it arrives, the limits and the
// delivery of the body.
#include <Core/Network/NetworkInternal.h>

namespace Qel {

// The connection ended early: a failure, unless the owner aborted it (Step reports that).
// True: the stage stays where it is.
bool HttpRequest::Truncated(const char *what) {
	if(!is_abort)
		SetError(String("connection closed before the end of the ") + what);
	return true;
}

// The block ends with an empty line: CR LF, or a bare LF as RFC 9112 lets a recipient read
// it; an empty block is that line alone.
static bool sEndsBlock(const String& d) {
	int n = d.GetLength();
	if(n == 1 || d[n - 2] == '\n')
		return true;
	return d[n - 2] == '\r' && (n == 2 || d[n - 3] == '\n');
}

bool HttpRequest::ReadHeader() {
	for(;;) {
		int c = Get();
		if(c < 0) {
			if(!IsEof())
				return true;
			if(phase == TRAILER && !is_abort && !is_error) // the content is all there
				return false;
			return Truncated("header");
		}
		data.Cat(c);
		if(c == '\n' && sEndsBlock(data))
			return false;
		if(data.GetLength() > max_header_size) {
			SetError("HTTP header exceeded " + NumberText(max_header_size));
			return true;
		}
	}
}

void HttpRequest::OnHeader() {
	if(HttpTraceMain())
		HttpTrace("HTTP Header received: " + data);
	header.Clear();
	if(!header.Parse(data)) {
		SetError("invalid HTTP header");
		return;
	}
	if(!header.Response(protocol, status_code, reason_phrase)) {
		SetError("invalid HTTP response");
		return;
	}
	if(HttpTraceMain())
		HttpTrace("HTTP status code: " + NumberText(status_code));
	if(status_code >= 100 && status_code < 200 && status_code != 101) {
		// An interim answer ("100 Continue"): the final one follows.
		header.Clear();
		protocol.Clear();
		reason_phrase.Clear();
		status_code = 0;
		data.Clear();
		return;
	}
	count = content_length = header.GetContentLength();
	has_content_length = header.HasContentLength();
	if(method == METHOD_HEAD) {
		phase = FINISHED;
		return;
	}
	chunked = header["transfer-encoding"] == "chunked";
	if(chunked) { // the chunks frame the body, whatever a Content-Length says (RFC 9112)
		count = content_length = 0;
		has_content_length = false;
		StartPhase(CHUNK_HEADER);
	}
	else
		StartPhase(BODY);
	body.Clear();
	gzip = header["content-encoding"] == "gzip";
	if(gzip) {
		z.WhenOut = [this](const void *p, int n) { Out(p, n); };
		z.ChunkSize(chunk);
		z.GZip();
		z.Decompress();
	}
}

bool HttpRequest::ReadBody() {
	if(HttpTraceMain())
		HttpTrace("HTTP reading body " + NumberText(count));
	if(has_content_length && content_length == 0)
		return false;
	bool known = has_content_length || chunked; // count is what remains
	int  n = known ? (int)std::min<int64>(chunk, count) : chunk;
	// Bytes the socket has buffered are handed on from its buffer, without a copy.
	String      s;
	const char *p = ptr;
	int         got = std::min(n, int(end - ptr));
	if(got > 0)
		ptr += got;
	else {
		s = Get(n);
		p = s.Begin();
		got = s.GetLength();
	}
	if(got > 0) {
		if(gzip) {
			z.Put(p, got);
			if(z.IsError())
				SetError("gzip format error");
		}
		else
			Out(p, got);
		if(phase == FAILED)
			return true;
		if(!known)
			return !IsEof();
		count -= got;
		if(count <= 0)
			return false;
	}
	if(!IsEof())
		return true;
	return known ? Truncated("content") : false;
}

// The size of a chunk-size line in hexadecimal (extensions after it ignored), -1 when it has
// no digits or overflows.
static int64 sChunkSize(const String& line) {
	const char *s = line.Begin();
	while(*s && (byte)*s <= ' ')
		s++;
	int64 size = 0;
	int   digits = 0;
	for(;; s++) {
		int c = *s;
		int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10
		      : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
		if(d < 0)
			break;
		if(size >> 58)
			return -1;
		size = size * 16 + d;
		digits++;
	}
	return digits ? size : -1;
}

void HttpRequest::ReadChunkHeader() {
	for(;;) {
		int c = Get();
		if(c < 0) {
			if(IsEof())
				Truncated("content");
			return;
		}
		if(c == '\r')
			continue;
		if(c != '\n') {
			data.Cat(c);
			if(data.GetLength() > max_header_size)
				SetError("invalid chunk header");
			else
				continue;
			return;
		}
		int64 size = sChunkSize(data);
		if(HttpTraceMain())
			HttpTrace("HTTP Chunk header: 0x" + data + " = " + NumberText(size));
		if(size == 0)
			StartPhase(TRAILER);
		else if(size < 0)
			SetError("invalid chunk header");
		else {
			count += size;
			StartPhase(CHUNK_BODY);
			chunk_crlf.Clear();
		}
		return;
	}
}

void HttpRequest::ReadChunkEnd() {
	if(chunk_crlf.GetLength() < 2)
		chunk_crlf.Cat(Get(2 - chunk_crlf.GetLength()));
	if(chunk_crlf.GetLength() < 2) {
		if(IsEof())
			Truncated("content");
		return;
	}
	if(chunk_crlf == "\r\n")
		StartPhase(CHUNK_HEADER);
	else
		SetError("missing ending CRLF in chunked transfer");
}

// The trailer holds fields only: read after a placeholder status line, so that its first
// field is kept as a field.
void HttpRequest::ReadTrailer() {
	HttpHeaderInfo trailer;
	trailer.Parse("-\r\n" + data);
	for(int i = 0; i < trailer.fields.GetCount(); i++)
		header.Add(trailer.fields.GetKey(i), trailer.fields[i]);
}

void HttpRequest::Out(const void *p, int length) {
	if(HttpTraceMain())
		HttpTrace("HTTP Out " + NumberText(length));
	if(phase == FAILED)
		return;
	if(gzip && z.IsError()) {
		SetError("gzip format error");
		return;
	}
	// The limit binds what is kept: a body handed to WhenContent is the callback's business.
	if(WhenContent && ((status_code >= 200 && status_code < 300) || all_content))
		WhenContent(p, length);
	else if((int64)body.GetLength() + length > max_content_size)
		SetError("content length exceeded " + NumberText(max_content_size));
	else
		body.Cat((const char *)p, length);
}

} // namespace Qel
