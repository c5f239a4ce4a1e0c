// HttpRequest's tracing switches and the writing of its trace lines.
#include <Core/Core.h>

namespace Qel {

// Three INI switches hold the tracing state: the getters read them, the setters overwrite them,
// and HttpTrace writes its line without looking at them, so the decision to trace is the caller's.
INI_BOOL(HttpRequest_Trace, false, "Activates HTTP requests tracing");
INI_BOOL(HttpRequest_TraceBody, false, "Activates HTTP requests body tracing");
INI_BOOL(HttpRequest_TraceShort, false, "Activates HTTP requests short tracing");

bool HttpTraceMain() { return HttpRequest_Trace; }
bool HttpTraceBody() { return HttpRequest_TraceBody; }
bool HttpTraceShort() { return HttpRequest_TraceShort; }

// Leaves the short switch alone: after SetTrace(false), short tracing goes on if it was on.
void HttpRequest::SetTrace(bool b) {
	HttpRequest_Trace.Set(b);
	HttpRequest_TraceBody.Set(b);
}

void HttpRequest::SetTraceMain(bool b) { HttpRequest_Trace.Set(b); }
void HttpRequest::SetTraceBody(bool b) { HttpRequest_TraceBody.Set(b); }
void HttpRequest::SetTraceShort(bool b) { HttpRequest_TraceShort.Set(b); }

void HttpTrace(const String& line) {
	String s = RedactLogSecrets(line);
	s.Cat("\r\n");
	GetStdLog().Put(s);
}

} // namespace Qel
