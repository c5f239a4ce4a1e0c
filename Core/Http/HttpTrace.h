// HttpRequest's tracing: the three process-wide INI switches ("HttpRequest_Trace",
// "HttpRequest_TraceBody", "HttpRequest_TraceShort") and the one place trace lines go to the
// standard log, through the log's redaction of credentials and cookies.
#pragma once

namespace Qel {

bool HttpTraceMain();  // every step, the request head and the answer header
bool HttpTraceBody();  // the request body
bool HttpTraceShort(); // one line per request and answer, errors and retries

// The line, redacted, and CR LF to the standard log.
void HttpTrace(const String& line);

} // namespace Qel
