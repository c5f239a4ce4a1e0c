// The peer controller's client: plain blocking Winsock, independent of the sockets tested.
#include "Peers.h"

#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>

#include <gtest/gtest.h>
#include <stdio.h>

namespace QelTest {

namespace {

const char *PYTHON = "Z:\\usr\\bin\\python3";

std::string Quote(const std::string& s) {
	std::string r = "\"";
	for(char c : s) {
		if(c == '"' || c == '\\')
			r += '\\';
		if((unsigned char)c < 32) {
			char b[8];
			snprintf(b, sizeof(b), "\\u%04x", c);
			r += b;
		}
		else
			r += c;
	}
	return r + "\"";
}

std::string ArgvJson(const std::vector<std::string>& argv) {
	std::string r = "[";
	for(size_t i = 0; i < argv.size(); i++)
		r += (i ? ", " : "") + Quote(argv[i]);
	return r + "]";
}

std::string Unhex(const std::string& hex) {
	std::string r;
	for(size_t i = 0; i + 1 < hex.size(); i += 2)
		r += (char)std::stoi(hex.substr(i, 2), nullptr, 16);
	return r;
}

} // namespace

std::string PeerScript(const char *name) { return std::string(QEL_TEST_PEERS "/") + name; }

Peers& Peers::Get() {
	static Peers peers;
	EXPECT_NE(peers.control, ~0u) << "the peer controller did not start";
	return peers;
}

Peers::Peers() {
	WSADATA data;
	WSAStartup(0x0202, &data);
	SOCKET listener = socket(AF_INET, SOCK_STREAM, 0);
	sockaddr_in a = {};
	a.sin_family = AF_INET;
	a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	int len = sizeof(a);
	bind(listener, (sockaddr *)&a, sizeof(a));
	listen(listener, 1);
	getsockname(listener, (sockaddr *)&a, &len);
	// Wine starts a host program for a Z: path; its process handle cannot be waited on.
	std::string cmd = std::string(PYTHON) + " " + PeerScript("peerctl.py") + " " + std::to_string(ntohs(a.sin_port));
	STARTUPINFOA si = {};
	si.cb = sizeof(si);
	PROCESS_INFORMATION pi;
	if(CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
		CloseHandle(pi.hThread);
		CloseHandle(pi.hProcess);
		fd_set rd;
		FD_ZERO(&rd);
		FD_SET(listener, &rd);
		timeval tv = {60, 0};
		if(select(0, &rd, nullptr, nullptr, &tv) == 1)
			control = (unsigned)accept(listener, nullptr, nullptr);
	}
	closesocket(listener);
	if(control != ~0u) {
		std::string r = Request("{\"op\": \"dir\"}");
		if(r.rfind("ok ", 0) == 0)
			hostFolder = r.substr(3);
	}
}

std::string Peers::Request(const std::string& json) {
	if(control == ~0u)
		return "error no controller";
	std::string line = json + "\n";
	send(control, line.data(), (int)line.size(), 0);
	// One answer line per request, nothing after it: read in blocks up to its end.
	std::string answer;
	char block[65536];
	for(int n; (answer.empty() || answer.back() != '\n') && (n = recv(control, block, sizeof(block), 0)) > 0;)
		answer.append(block, n);
	if(!answer.empty() && answer.back() == '\n')
		answer.pop_back();
	return answer;
}

std::string Peers::Folder() const {
	std::string r = "Z:" + hostFolder;
	for(char& c : r)
		if(c == '/')
			c = '\\';
	return r;
}

std::string Peers::File(const std::string& name) const { return Folder() + "\\" + name; }

int Peers::Run(const std::vector<std::string>& argv, std::string *output) {
	std::string r = Request("{\"op\": \"run\", \"argv\": " + ArgvJson(argv) + "}");
	int code = -1;
	char hex[2];
	if(sscanf(r.c_str(), "ok %d %1s", &code, hex) >= 1 && output) {
		size_t at = r.find(' ', 3);
		*output = at == std::string::npos ? "" : Unhex(r.substr(at + 1));
	}
	if(r.rfind("ok ", 0) != 0)
		ADD_FAILURE() << "peer run failed: " << r;
	return code;
}

PeerServer Peers::Start(const std::vector<std::string>& argv, const std::string& ready) {
	std::string r = Request("{\"op\": \"start\", \"argv\": " + ArgvJson(argv) + ", \"ready\": " + Quote(ready) + "}");
	PeerServer server;
	if(sscanf(r.c_str(), "ok %d %d", &server.id, &server.port) != 2) {
		ADD_FAILURE() << "peer server did not start: " << r;
		server.port = 0;
	}
	return server;
}

void Peers::Stop(const PeerServer& server) {
	if(server.port)
		Request("{\"op\": \"stop\", \"id\": " + std::to_string(server.id) + "}");
}

std::string ReadFileBytes(const std::string& path) {
	std::string r;
	FILE *f = fopen(path.c_str(), "rb");
	if(!f)
		return r;
	char b[4096];
	size_t n;
	while((n = fread(b, 1, sizeof(b), f)) > 0)
		r.append(b, n);
	fclose(f);
	return r;
}

bool WriteFileBytes(const std::string& path, const std::string& data) {
	FILE *f = fopen(path.c_str(), "wb");
	if(!f)
		return false;
	bool ok = fwrite(data.data(), 1, data.size(), f) == data.size();
	return fclose(f) == 0 && ok;
}

} // namespace QelTest
