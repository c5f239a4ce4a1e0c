// ValueGen: a generator of Values, such as the defaults of new table rows.
#pragma once

namespace Qel {

class ValueGen {
public:
	virtual Value Get() = 0;
	virtual ~ValueGen() {}
};

} // namespace Qel
