// Peers on the host beside the test program: servers and tools (python, openssl) run by
// peers/peerctl.py outside Wine, on 127.0.0.1 only, stopped when the program ends.
#pragma once

#include <string>
#include <vector>

namespace QelTest {

struct PeerServer {
	int id = 0;
	int port = 0; // 0 when the server did not start
};

class Peers {
public:
	// The controller, started on first use; a failure to start fails the calling test.
	static Peers& Get();

	// The controller's work folder (every command runs there), as the host and as Wine
	// see it.
	const std::string& HostFolder() const { return hostFolder; }
	std::string        Folder() const;                      // Z:\...
	std::string        File(const std::string& name) const; // Z:\...\name

	// Runs a command to its end; its exit code, and its output when asked.
	int Run(const std::vector<std::string>& argv, std::string *output = nullptr);
	// Starts a server and returns once a line of its output contains ready; "{port}" in
	// an argument becomes a free loopback port.
	PeerServer Start(const std::vector<std::string>& argv, const std::string& ready);
	void       Stop(const PeerServer& server);

private:
	Peers();
	std::string Request(const std::string& json);

	unsigned    control = ~0u;
	std::string hostFolder;
};

// The host path of a script in peers/.
std::string PeerScript(const char *name);

// The contents of a file, or "" when it cannot be read; and writing one.
std::string ReadFileBytes(const std::string& path);
bool        WriteFileBytes(const std::string& path, const std::string& data);

} // namespace QelTest
