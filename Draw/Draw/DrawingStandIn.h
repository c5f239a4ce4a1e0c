// Stand-ins behind the final names of the recorded drawing and painting values until they
// land: the parts the drawing interface passes along (the size, the op or command stream and
// its values), without their binary forms, playback or Value kinds.
#pragma once

namespace Qel {

class Drawing {
public:
	Drawing() = default;
	Drawing(Size size, const String& data, const ValueArray& val) : size(size), data(data), val(val) {}

	Size              GetSize() const { return size; }
	const String&     GetData() const { return data; }
	const ValueArray& GetValues() const { return val; }
	bool              IsEmpty() const { return data.IsEmpty(); }

private:
	Size       size;
	String     data;
	ValueArray val;
};

class Painting {
public:
	Painting() = default;
	Painting(Sizef size, const String& cmd, const ValueArray& data) : size(size), cmd(cmd), data(data) {}

	Sizef             GetSize() const { return size; }
	const String&     GetCommands() const { return cmd; }
	const ValueArray& GetValues() const { return data; }
	bool              IsEmpty() const { return cmd.IsEmpty(); }

private:
	Sizef      size;
	String     cmd;
	ValueArray data;
};

} // namespace Qel
