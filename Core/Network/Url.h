// URLs: UrlInfo takes one apart into its parts and query parameters; UrlEncode and
// UrlDecode do the %-escaping of form values.
#pragma once

namespace Qel {

// After Parse: the user part and the host as written; the other parts %-decoded.
struct UrlInfo {
	String url;
	String scheme;
	String host;
	String port;
	String username;
	String password;
	String path;     // from the first '/' after the host on
	String query;    // after the last '?'
	String fragment; // after the last '#'
	HashMap<String, String>         parameters;       // the last value of a name wins
	HashMap<String, Vector<String>> array_parameters; // names written "name[]", less the "[]"

	// Accepts every text: parts that are not there stay empty.
	void Parse(const String& url);

	String                operator[](const char *name) const;  // empty when absent
	const Vector<String>& GetArray(const char *name) const;    // an empty vector when absent
};

// Letters, digits, '-', '.' and '_' stay; a blank becomes '+'; the rest is %XX.
String UrlEncode(const char *begin, const char *end);
String UrlEncode(const char *s, int length);
String UrlEncode(const String& s);
// %XX and %uXXXX (a UTF-16 unit, in the default character set) and '+'; whatever does not
// decode is copied.
String UrlDecode(const char *begin, const char *end);
String UrlDecode(const char *s, int length);
String UrlDecode(const String& s);

} // namespace Qel
