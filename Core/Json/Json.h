// JSON text and Value trees: ParseJson reads (leniently: comments, trailing commas, joined
// literals, a leading "+"), AsJson writes compact or indented; dates travel as "\/Date(ms)\/".
#pragma once

namespace Qel {

// The exception of the JSON code: the mappings' failed loads, and the writer's refusal of a
// tree nested too deeply.
class JsonizeError : public Exc {
public:
	JsonizeError(const char *message) : Exc(message) {}
	JsonizeError(const String& message) : Exc(message) {}
};

// Arrays and objects nested deeper than this are an error of the reader, the writer and the
// mapping, well before the 512 KB stacks of the lookup threads run out.
enum { JSON_MAX_DEPTH = 1000 };

// One value at the lexer's cursor; throws CParser::Error. Leaves "\u" escapes switched on.
Value  ParseJson(CParser& p);
// The value of the text; an error Value with "(line,col): " and the message when malformed.
Value  ParseJson(const char *text);

String AsJson(const Value& v, const String& indent, bool pretty = false);
String AsJson(const Value& v, bool pretty = false);
String AsJson(const Time& t);
String AsJson(const Date& d);

class JsonObjectBuilder {
public:
	JsonObjectBuilder& Add(const char *key, const String& json);
	const String& GetText() const           { return text; }

private:
	String text; // the members so far, without the braces
};

class JsonArrayBuilder {
public:
	JsonArrayBuilder& Add(const String& json);
	const String& GetText() const           { return text; }

private:
	String text;
};

// The file name, or the configuration file named after the program with ".json".
String JsonFilePath(const char *file = nullptr);

} // namespace Qel
