// Comma-separated values: quoting a field and reading one logical line of fields.
#include <Core/Core.h>

namespace Qel {

// Writes a field in double quotes with each inner quote doubled, and reads one logical line back
// by following the quotes byte by byte and converting each finished field to the default set.
String CsvQuote(const String& s) {
	StringBuffer b;
	b.Cat('\"');
	for(const char *p = s.Begin(), *e = s.End(); p < e; p++) {
		if(*p == '\"')
			b.Cat('\"');
		b.Cat(*p);
	}
	b.Cat('\"');
	return String(b);
}

Vector<String> GetCsvLine(Stream& s, int separator, byte charset) {
	Vector<String> r;
	StringBuffer field;
	bool quoted = false;
	auto take = [&] {
		String f(field);
		field.Clear();
		r.Add(ConvertCharset(f, CHARSET_DEFAULT, charset, CHARSET_UNMAPPED));
	};
	for(;;) {
		int c = s.Get();
		if(c < 0 || (c == '\n' && !quoted))
			break;
		if(c == '\r')
			continue;
		if(c == '\"') {
			// Inside quotes a doubled quote stands for one: "a""b" gives a"b. Peek leaves a
			// different next byte unread.
			if(quoted && s.Peek() == '\"') {
				s.Get();
				field.Cat('\"');
			}
			else
				quoted = !quoted;
			continue;
		}
		if(c == separator && !quoted) {
			take();
			continue;
		}
		field.Cat(c);
	}
	if(!field.IsEmpty())
		take();
	return r;
}

} // namespace Qel
