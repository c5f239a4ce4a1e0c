// SHA-1 (FIPS 180-1, RFC 3174): the digest stream, its state, the one-shot functions, and
// HMAC-SHA1 (RFC 2104).
#pragma once

namespace Qel {

// The chaining words, the bit count (low word first) and the partial block.
struct Sha1State {
	dword hash[5];
	dword count[2];
	byte  block[64];

	void Init();
	void Update(const void *data, size_t size);
	void Final(byte *digest); // 20 bytes; the state is zeroed afterwards
	void Wipe();
};

// Every byte written enters the digest; Finish flushes the stream's buffer first.
class Sha1Stream : public OutStream {
public:
	Sha1Stream()                   { state.Init(); }
	~Sha1Stream();

	void   Finish(byte *digest);   // 20 bytes; the state is zeroed: Reset before reuse
	String FinishString();         // 40 lower-case hex digits
	String FinishStringS();        // the same, a blank after every 4 bytes
	void   Reset()                 { state.Init(); }

protected:
	void   Out(const void *data, dword size) override;

private:
	Sha1State state;
};

void   Sha1Digest(byte *digest, const void *data, int size);
void   Sha1Digest(byte *digest, const String& data);
String Sha1Hex(const void *data, int size);
String Sha1Hex(const String& data);
String Sha1HexSpaced(const void *data, int size);
String Sha1HexSpaced(const String& data);

void   HmacSha1(const void *message, int size, const void *key, int keySize, byte *digest);
String HmacSha1Digest(const String& message, const String& key); // 20 bytes
String HmacSha1Hex(const String& message, const String& key);    // 40 hex digits

} // namespace Qel
