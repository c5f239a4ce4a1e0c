// Orders of single values, as tables and lists sort by them.
#pragma once

namespace Qel {

// Whether a goes before b. Sorts may call it from several threads at once: an order must not
// change itself while it compares.
class ValueOrder {
public:
	virtual bool operator()(const Value& a, const Value& b) const = 0;
	virtual ~ValueOrder() {}
};

// CompareValuesFast under the language's collation (0: the current language).
class StdValueOrder : public ValueOrder {
public:
	StdValueOrder(int language = 0) : language(language) {}

	bool operator()(const Value& a, const Value& b) const override;

private:
	int language;
};

// A three-way comparison function; a negative result puts a first.
class FnValueOrder : public ValueOrder {
public:
	typedef int (*Fn)(const Value& a, const Value& b);

	FnValueOrder(Fn fn) : fn(fn) {}

	bool operator()(const Value& a, const Value& b) const override { return fn(a, b) < 0; }

private:
	Fn fn;
};

} // namespace Qel
