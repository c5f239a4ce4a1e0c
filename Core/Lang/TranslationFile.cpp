// Translation files: the writer of the registered texts of a language and the reader.
#include <Core/Core.h>

namespace Qel {

void WriteTranslationFile(Stream& out, int lang, int reference) {
	out << "LANGUAGE " << CStringLiteral(LanguageToText(lang)) << ";\r\n";
	WalkTranslationKeys__(
		[&](const String& module) { out << "// " << module << "\r\n"; },
		[&](const char *key) {
			// A reference text that wraps keeps every line a comment, so the reader never
			// takes its continuation into the next key.
			if(reference)
				out << "// " << CStringLiteral(GetTranslation(reference, key), 60, "//\t",
				                               CLITERAL_WRAP_AT_SPACE) << "\r\n";
			out << CStringLiteral(key, 70) << ",\r\n\t"
			    << CStringLiteral(GetTranslation(lang, key), 60, "\t", CLITERAL_WRAP_AT_SPACE)
			    << ";\r\n\r\n";
		});
}

bool LoadTranslationFile(const char *path) {
	String text = LoadFile(path);
	try {
		CParser p(text, path);
		while(!p.IsEof()) {
			p.PassId("LANGUAGE");
			int lang = LanguageFromText(p.ReadString());
			if(!lang)
				return false;
			p.PassChar(';');
			while(p.IsString()) {
				String key = p.ReadString();
				p.PassChar(',');
				String translation = p.ReadString();
				AddTranslation(key, lang, translation, false);
				p.PassChar(';');
			}
		}
	}
	catch(CParser::Error&) {
		return false;
	}
	return true;
}

} // namespace Qel
