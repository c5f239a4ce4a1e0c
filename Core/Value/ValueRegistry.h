// The registry of Value types: type number to factory, and type names to numbers and back.
// Registration happens in static initialisers, before other threads start.
#pragma once

namespace Qel {

// Allocates an empty representation of its type with a count of 1; loading fills it.
typedef Value::Void *(*ValueFactory)();

// Keeps the first factory of a number; the name is appended in any case.
void   RegisterValueType(int type, ValueFactory factory, const char *name);
void   RegisterValueTypeName(int type, const char *name);
int    FindValueTypeNo(const char *name);  // the first registration; INT_NULL when none
String FindValueTypeName(int type);        // the first registration; "" when none
ValueFactory FindValueFactory(int type);   // null when none
void   RegisterStdValueTypes();            // once per process

} // namespace Qel
