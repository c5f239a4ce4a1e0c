// HttpRequest's tracing switches and the writing of its trace lines.
#include <Core/Core.h>

namespace Qel {

// Read by every request in every thread without a lock: a change is seen by later reads.
static bool sTraceMain, sTraceBody, sTraceShort;

static bool sLoad(const bool& b) { return __atomic_load_n(&b, __ATOMIC_RELAXED); }
static void sStore(bool& b, bool v) { __atomic_store_n(&b, v, __ATOMIC_RELAXED); }

bool HttpTraceMain() { return sLoad(sTraceMain); }
bool HttpTraceBody() { return sLoad(sTraceBody); }
bool HttpTraceShort() { return sLoad(sTraceShort); }

void HttpRequest::SetTrace(bool b) {
	sStore(sTraceMain, b);
	sStore(sTraceBody, b);
}

void HttpRequest::SetTraceMain(bool b) { sStore(sTraceMain, b); }
void HttpRequest::SetTraceBody(bool b) { sStore(sTraceBody, b); }
void HttpRequest::SetTraceShort(bool b) { sStore(sTraceShort, b); }

static bool sIsSecretField(const char *s, int n) {
	static const char *const names[] = {"authorization:", "proxy-authorization:", "cookie:",
	                                    "set-cookie:"};
	for(const char *name : names) {
		int len = (int)strlen(name);
		if(n >= len && CompareBytesNoCase(s, name, len) == 0)
			return true;
	}
	return false;
}

String RedactHttpSecrets(const String& text) {
	StringBuffer r;
	const char *s = text.Begin(), *e = text.End();
	while(s < e) {
		const char *lf = (const char *)memchr(s, '\n', e - s);
		const char *end = lf ? lf : e;
		if(sIsSecretField(s, int(end - s))) {
			const char *colon = (const char *)memchr(s, ':', end - s);
			r.Cat(s, int(colon + 1 - s));
			if(end > s && end[-1] == '\r')
				r.Cat('\r');
		}
		else
			r.Cat(s, int(end - s));
		if(lf)
			r.Cat('\n');
		s = lf ? lf + 1 : e;
	}
	return String(r);
}

void HttpTrace(const String& line) {
	String s = RedactHttpSecrets(line);
	s.Cat("\r\n");
	GetStdLog().Put(s.Begin(), s.GetLength());
}

} // namespace Qel
