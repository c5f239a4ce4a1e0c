// HttpRequest's tracing: the three process-wide switches ("HttpRequest_Trace",
// "HttpRequest_TraceBody", "HttpRequest_TraceShort") and the one place trace lines go to the
// standard log, where the values of credential and cookie fields are left out.
#pragma once

namespace Qel {

bool HttpTraceMain();  // every step, the request head and the answer header
bool HttpTraceBody();  // the request body
bool HttpTraceShort(); // one line per request and answer, errors and retries

// The line and CR LF to the standard log, redacted.
void HttpTrace(const String& line);

// Every line of text that holds an Authorization, Proxy-Authorization, Cookie or Set-Cookie
// field (the name in any letter case) keeps the name and its colon and loses the value.
String RedactHttpSecrets(const String& text);

} // namespace Qel
