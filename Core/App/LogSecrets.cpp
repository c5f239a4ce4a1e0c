// Redaction of credentials and cookies in header texts before they are logged.
#include <Core/Core.h>

namespace Qel {

// The length of the field name and colon when the line is a secret field, else 0.
static int sSecretFieldLength(const char *s, const char *e) {
	static const char *const names[] = {"authorization:", "proxy-authorization:", "cookie:",
	                                    "set-cookie:"};
	for(const char *name : names) {
		int n = (int)strlen(name);
		if(e - s >= n && CompareBytesNoCase(s, name, n) == 0)
			return n;
	}
	return 0;
}

String RedactLogSecrets(const String& text) {
	StringBuffer r;
	const char *s = text.Begin(), *e = text.End();
	bool inSecret = false; // folded lines (starting with a blank or tab) continue the field
	while(s < e) {
		const char *lf = FindByte(s, e, '\n');
		const char *end = lf ? lf : e;
		const char *content = end > s && end[-1] == '\r' ? end - 1 : end;
		const char *p = s;
		while(p < content && (*p == ' ' || *p == '\t'))
			p++;
		bool folded = p > s;
		int name = sSecretFieldLength(p, content);
		if(name) {
			r.Cat(s, int(p - s) + name);
			r.Cat(" <redacted>");
			inSecret = true;
		}
		else if(inSecret && folded && p < content) {
			s = lf ? lf + 1 : e; // the whole folded line goes
			continue;
		}
		else {
			r.Cat(s, int(content - s));
			inSecret = false;
		}
		r.Cat(content, int(end - content));
		if(lf)
			r.Cat('\n');
		s = lf ? lf + 1 : e;
	}
	return String(r);
}

} // namespace Qel
