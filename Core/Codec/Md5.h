// MD5 (RFC 1321): the digest stream, its state, and the one-shot functions.
#pragma once

namespace Qel {

// The chaining words, the bit count (low word first) and the partial block.
struct Md5State {
	dword hash[4];
	dword count[2];
	byte  block[64];

	void Init();
	void Update(const void *data, size_t size);
	void Final(byte *digest); // 16 bytes; the state is zeroed afterwards
	void Wipe();
};

// Every byte written enters the digest; Finish flushes the stream's buffer first.
class Md5Stream : public OutStream {
public:
	Md5Stream()                    { state.Init(); }
	~Md5Stream();

	void   Finish(byte *digest);   // 16 bytes; the state is zeroed: Reset before reuse
	String FinishString();         // 32 lower-case hex digits
	String FinishStringS();        // the same, a blank after every 4 bytes
	void   Reset()                 { state.Init(); }

protected:
	void   Out(const void *data, dword size) override;

private:
	Md5State state;
};

void   Md5Digest(byte *digest, const void *data, int size);
void   Md5Digest(byte *digest, const String& data);
String Md5Hex(const void *data, int size);
String Md5Hex(const String& data);
String Md5HexSpaced(const void *data, int size);
String Md5HexSpaced(const String& data);

} // namespace Qel
