#include <gtest/gtest.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/component.h"
#include "platform/net/http_client.h"
#include "platform/net/http_request.h"
#include "tests/support/http_engine_fixture.h"
#include "tests/support/local_http_server.h"

namespace jg {
namespace {

using testing::LocalHttpServer;
using testing::RawTcpServer;

HttpOptions QuickOptions() {
  HttpOptions options;
  options.connectTimeoutSeconds = 1.0;
  options.timeoutSeconds = 1.0;
  options.maxBodyBytes = 64 * 1024;
  return options;
}

class HttpClientTest : public testing::HttpEngineTest {
 protected:
  HttpClientTest() : HttpEngineTest(QuickOptions()) {}

  std::shared_ptr<HttpRequest> GetAndWait(const std::string& url) {
    auto request = HttpRequest::Get(url);
    EXPECT_TRUE(RunFramesUntil([&] { return request->IsDone(); }, 10.0)) << url;
    return request;
  }
};

// A routine that awaits one request, to show the awaiting side.
class Fetcher : public Component {
 public:
  Routine Fetch(std::string url) {
    auto request = HttpRequest::Get(std::move(url));
    co_await request->Completion();
    body = request->Body();
    ++finished;
  }
  std::string body;
  int finished = 0;
};

TEST_F(HttpClientTest, AnAnswerOfAnyStatusIsAnAnswer) {
  LocalHttpServer server;
  server.Routes().Get("/ok", [](const httplib::Request& request, httplib::Response& response) {
    response.set_content("agent " + request.get_header_value("User-Agent"), "text/plain");
  });
  server.Routes().Get("/broken", [](const httplib::Request&, httplib::Response& response) {
    response.status = 500;
    response.set_content(R"({"show_inter_freq": 2})", "application/json");
  });
  server.Routes().Get("/hop",
                      [](const httplib::Request&, httplib::Response& response) { response.set_redirect("/ok"); });
  server.Start();

  const auto ok = GetAndWait(server.BaseUrl() + "/ok");
  EXPECT_FALSE(ok->Failed());
  EXPECT_EQ(ok->Status(), 200);
  EXPECT_EQ(ok->Body(), "agent jellyglide");

  const auto broken = GetAndWait(server.BaseUrl() + "/broken");
  EXPECT_FALSE(broken->Failed());
  EXPECT_EQ(broken->Status(), 500);
  EXPECT_EQ(broken->Body(), R"({"show_inter_freq": 2})");

  const auto missing = GetAndWait(server.BaseUrl() + "/nowhere");
  EXPECT_FALSE(missing->Failed());
  EXPECT_EQ(missing->Status(), 404);

  const auto hop = GetAndWait(server.BaseUrl() + "/hop");
  EXPECT_EQ(hop->Status(), 200) << "redirects are followed";
}

TEST_F(HttpClientTest, ARoutineResumesWhenItsRequestIsDone) {
  LocalHttpServer server;
  server.Routes().Get("/slow", [](const httplib::Request&, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    response.set_content("late", "text/plain");
  });
  server.Start();
  Fetcher& fetcher = engine.CreateObject("fetcher").AddComponent<Fetcher>();
  for (int i = 0; i < 20; ++i) {
    fetcher.StartRoutine(fetcher.Fetch(server.BaseUrl() + "/slow"));
  }
  EXPECT_EQ(client.InFlight(), 20u);
  ASSERT_TRUE(RunFramesUntil([&] { return fetcher.finished == 20; }));
  EXPECT_EQ(fetcher.body, "late");
  EXPECT_EQ(client.InFlight(), 0u);
}

TEST_F(HttpClientTest, InLockstepAnAnswerArrivesOneFrameAfterItsRequestHoweverSlowTheServer) {
  LocalHttpServer server;
  server.Routes().Get(R"(/after/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::stoi(request.matches[1])));
    response.set_content("late", "text/plain");
  });
  server.Start();
  for (const int delayMs : {0, 20, 250}) {
    SCOPED_TRACE(delayMs);
    Fetcher& fetcher = engine.CreateObject("fetcher").AddComponent<Fetcher>();
    fetcher.StartRoutine(fetcher.Fetch(server.BaseUrl() + "/after/" + std::to_string(delayMs)));
    fetcher.StartRoutine(fetcher.Fetch(server.BaseUrl() + "/after/0"));
    EXPECT_EQ(fetcher.finished, 0);
    RunFrames(1);
    EXPECT_EQ(fetcher.finished, 2) << "both answers, the slow and the quick, in the first frame after";
    EXPECT_EQ(fetcher.body, "late");
    EXPECT_EQ(client.InFlight(), 0u);
  }
}

TEST_F(HttpClientTest, InLockstepNothingFinishesInTheMiddleOfAFrame) {
  LocalHttpServer server;
  server.Routes().Get(
      "/", [](const httplib::Request&, httplib::Response& response) { response.set_content("at once", "text/plain"); });
  server.Start();
  const auto request = HttpRequest::Get(server.BaseUrl() + "/");
  // Present() pumps the transfers only outside lockstep; a frame's own systems never finish one.
  client.Present();
  client.Present();
  EXPECT_FALSE(request->IsDone());
  client.PollInput();
  EXPECT_TRUE(request->IsDone());
  EXPECT_EQ(request->Body(), "at once");
}

TEST_F(HttpClientTest, NetworkLevelFailuresAreFailures) {
  struct Case {
    const char* name;
    std::string url;
  };
  const Case cases[] = {
      {"refused", "http://127.0.0.1:1/"},
      {"not a web address", "file:///etc/passwd"},
      {"malformed", "http://[::1/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto request = GetAndWait(c.url);
    EXPECT_TRUE(request->Failed());
    EXPECT_FALSE(request->Error().empty());
    EXPECT_TRUE(request->Body().empty());
  }
}

TEST_F(HttpClientTest, ARedirectToAnotherSchemeIsRefused) {
  LocalHttpServer server;
  server.Routes().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.status = 302;
    response.set_header("Location", "file:///etc/passwd");
  });
  server.Start();
  EXPECT_TRUE(GetAndWait(server.BaseUrl() + "/")->Failed());
}

TEST_F(HttpClientTest, TooManyRedirectsFail) {
  LocalHttpServer server;
  server.Routes().Get(R"(/hop/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
    response.set_redirect("/hop/" + std::to_string(std::stoi(request.matches[1]) + 1));
  });
  server.Start();
  EXPECT_TRUE(GetAndWait(server.BaseUrl() + "/hop/0")->Failed());
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
  RawTcpServer silent([](int socket, const std::atomic<bool>& stopping) {
    RawTcpServer::ReadRequestHead(socket);
    while (!stopping) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  const auto started = std::chrono::steady_clock::now();
  const auto request = GetAndWait(silent.BaseUrl() + "/");
  const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  EXPECT_TRUE(request->Failed());
  EXPECT_NE(request->Error().find("imed out"), std::string::npos) << request->Error();
  EXPECT_GE(waited, 0.9) << "not before the timeout";
}

// Timeouts far beyond any test's patience, so that only the test decides when a hanging host lets go.
class PatientHttpClientTest : public testing::HttpEngineTest {
 protected:
  static HttpOptions PatientOptions() {
    HttpOptions options;
    options.connectTimeoutSeconds = 60.0;
    options.timeoutSeconds = 60.0;
    return options;
  }
  PatientHttpClientTest() : HttpEngineTest(PatientOptions()) {}
};

// Outside lockstep (a window's frames) a host that hangs holds up neither the frames nor another host.
TEST_F(PatientHttpClientTest, AHostThatHangsDoesNotHoldUpAnother) {
  client.SetLockstep(false);
  std::atomic<bool> released{false};
  // Hangs until the test lets go, then closes the connection unanswered.
  RawTcpServer silent([&released](int socket, const std::atomic<bool>& stopping) {
    RawTcpServer::ReadRequestHead(socket);
    while (!stopping && !released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  });
  LocalHttpServer fine;
  fine.Routes().Get(
      "/", [](const httplib::Request&, httplib::Response& response) { response.set_content("ok", "text/plain"); });
  fine.Start();
  std::vector<std::shared_ptr<HttpRequest>> stuck;
  for (int i = 0; i < 12; ++i) {
    stuck.push_back(HttpRequest::Get(silent.BaseUrl() + "/" + std::to_string(i)));
  }
  const auto answered = HttpRequest::Get(fine.BaseUrl() + "/");
  ASSERT_TRUE(RunFramesUntil([&] { return answered->IsDone(); }, 30.0));
  EXPECT_EQ(answered->Body(), "ok");
  for (const auto& request : stuck) {
    EXPECT_FALSE(request->IsDone()) << "the hanging host has answered nothing yet";
  }
  EXPECT_LE(silent.Accepted(), 4) << "one host gets at most four connections at once";
  released = true;
  ASSERT_TRUE(RunFramesUntil([&] { return client.InFlight() == 0; }, 30.0));
  for (const auto& request : stuck) {
    EXPECT_TRUE(request->Failed()) << "every queued request still ends, unanswered";
  }
}

long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

TEST_F(HttpClientTest, AHugeBodyIsCutOffAtTheCapAndFails) {
  struct Case {
    const char* name;
    bool announceLength;
  };
  for (const Case c : {Case{"announced", true}, Case{"chunked without a length", false}}) {
    SCOPED_TRACE(c.name);
    std::atomic<long> sent{0};
    RawTcpServer flood([&](int socket, const std::atomic<bool>& stopping) {
      RawTcpServer::ReadRequestHead(socket);
      const long total = 100L * 1024 * 1024;
      std::string head = "HTTP/1.1 200 OK\r\n";
      head += c.announceLength ? "Content-Length: " + std::to_string(total) + "\r\n\r\n" : "Connection: close\r\n\r\n";
      RawTcpServer::SendAll(socket, head);
      const std::string block(64 * 1024, 'x');
      while (!stopping && sent < total && RawTcpServer::SendAll(socket, block)) sent += static_cast<long>(block.size());
    });
    const long residentBefore = PeakResidentKilobytes();
    const auto request = GetAndWait(flood.BaseUrl() + "/");
    EXPECT_TRUE(request->Failed());
    EXPECT_NE(request->Error().find("body over 65536 bytes"), std::string::npos) << request->Error();
    EXPECT_LT(sent, 50L * 1024 * 1024) << "the transfer stops soon after the cap";
    EXPECT_LT(PeakResidentKilobytes() - residentBefore, 20 * 1024) << "memory stays bounded";
  }
}

TEST_F(HttpClientTest, GarbageAndCutOffAnswersFail) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"garbage", std::string("\x16\x03\x01\xff garbage ") + std::string(1, '\0') + "\x01 not http at all\r\n\r\n"},
      {"closed mid-body", "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{\"show_inter_freq\": "},
      {"closed before any answer", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RawTcpServer rude([&](int socket, const std::atomic<bool>&) {
      RawTcpServer::ReadRequestHead(socket);
      RawTcpServer::SendAll(socket, c.bytes);
    });
    const auto request = GetAndWait(rude.BaseUrl() + "/");
    EXPECT_TRUE(request->Failed());
    EXPECT_TRUE(request->Body().empty());
  }
}

TEST(HttpClientAlone, ARequestWithoutAnEngineFailsAtOnce) {
  const auto request = HttpRequest::Get("http://127.0.0.1:1/");
  EXPECT_TRUE(request->IsDone());
  EXPECT_TRUE(request->Failed());
}

}  // namespace
}  // namespace jg
