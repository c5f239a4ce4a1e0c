// A step of a request over TLS reads what TLS already holds: records taken from the socket
// in one read leave the socket with nothing to tell, so an owner that steps a request only
// when its socket is ready would otherwise never see them.
#include "NetFixtures.h"
#include "SslFixtures.h"

using namespace Qel;
using namespace QelTest;

TEST(HttpsStep, AStepReadsEveryRecordTlsHasReceived) {
	TcpSocket listener, server;
	ASSERT_TRUE(ListenLocal(listener));
	HttpRequest r(("https://localhost:" + std::to_string(LocalPort(listener)) + "/").c_str());
	r.SetTimeout(0);
	server.SetTimeout(0);
	// The client's steps and the server's handshake in turns, until the request has gone.
	bool accepted = false;
	String request;
	for(int start = (int)GetTickCount(); (int)GetTickCount() - start < 10000 && request.Find("\r\n\r\n") < 0;) {
		r.Step();
		if(!accepted) {
			if((accepted = server.Accept(listener))) {
				server.SetCertificate(Der("good"), Key("good"), true);
				ASSERT_TRUE(server.StartSSL()) << server.GetErrorDesc().Begin();
			}
		}
		else if(!server.SslHandshake())
			request.Cat(server.Get(1000));
		Sleep(1);
	}
	ASSERT_EQ(r.GetPhase(), HttpRequest::HEADER) << r.GetErrorText().Begin();
	// The answer in many small records, all sent before the client reads any.
	std::string body;
	for(int i = 0; i < 40; i++)
		body += "record " + std::to_string(100 + i) + "\n";
	server.SetTimeout(5000);
	ASSERT_TRUE(server.PutAll("HTTP/1.1 200 OK\r\nContent-Length: " + String(std::to_string(body.size()).c_str()) +
	                          "\r\n\r\n"));
	for(size_t i = 0; i < body.size(); i += 11)
		ASSERT_TRUE(server.PutAll(body.data() + i, (int)std::min<size_t>(11, body.size() - i)));
	SocketWaitSet set;
	set.Add(r.GetSocket(), SocketWaitSet::READ);
	ASSERT_EQ(set.Wait(5000), 1);
	Sleep(100); // the last records too
	r.Step();
	EXPECT_EQ(r.GetPhase(), HttpRequest::FINISHED) << "one step, " << r.GetPhaseName();
	EXPECT_EQ(Text(r.GetBody()), body);
}
