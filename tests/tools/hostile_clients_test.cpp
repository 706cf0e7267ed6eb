// The backend against clients that try to tie it up: dripping requests, header floods, crowds of
// idle connections, and a stop or SIGTERM while they hang on. Waits here are hang guards only: each
// test asserts that something happens, never how fast.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/backend_process.h"
#include "tests/support/raw_http_client.h"
#include "tests/support/run_game.h"
#include "tools/backend/publishing_backend.h"

namespace jg::backend {
namespace {

using namespace std::chrono_literals;
using jg::testing::GetRequest;
using jg::testing::RawConnection;

constexpr auto kHangGuard = 30s;

// A request that never ends: the first line and one header, then a byte whenever asked.
RawConnection StartDripping(int port) {
  RawConnection dripper(port);
  EXPECT_TRUE(dripper.Send("GET /config.json HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: "));
  return dripper;
}

// A keep-alive connection that has had its answer and now sits idle.
RawConnection IdleAfterOneAnswer(int port) {
  RawConnection idle(port);
  EXPECT_TRUE(idle.Send(GetRequest(kTimePath)));
  const auto answer = idle.ReadAnswer(kHangGuard);
  EXPECT_TRUE(answer && answer->status == 200);
  return idle;
}

class HostileClientsTest : public ::testing::Test {
 protected:
  PublishingBackend& Backend(HttpServerLimits limits = {}) {
    backend_ = std::make_unique<PublishingBackend>(
        BackendOptions{.database = dir_.Path() / "events.sqlite3", .limits = limits});
    backend_->Start();
    return *backend_;
  }

  jg::testing::TempDir dir_;
  std::unique_ptr<PublishingBackend> backend_;
};

TEST_F(HostileClientsTest, StopReturnsWhileClientsDripTheirRequests) {
  PublishingBackend& backend = Backend();
  std::vector<RawConnection> drippers;
  for (int i = 0; i < 20; ++i) {
    drippers.push_back(StartDripping(backend.Port()));
    drippers.back().Send("a");
  }
  auto stopping = std::async(std::launch::async, [&backend] { backend.Stop(); });
  ASSERT_EQ(stopping.wait_for(kHangGuard), std::future_status::ready);
  for (RawConnection& dripper : drippers) {
    EXPECT_TRUE(dripper.ClosedByPeer(kHangGuard));
  }
}

TEST_F(HostileClientsTest, ARequestThatNeverEndsIsCutOffAtItsDeadline) {
  PublishingBackend& backend = Backend({.requestDeadline = 200ms});
  RawConnection dripper = StartDripping(backend.Port());
  // A byte every 20 ms keeps the connection far from idle; only the deadline can end it.
  bool closed = false;
  for (const auto giveUp = std::chrono::steady_clock::now() + kHangGuard;
       !closed && std::chrono::steady_clock::now() < giveUp;) {
    closed = dripper.Readable(20ms) ? dripper.ClosedByPeer(0ms) : !dripper.Send("a");
  }
  EXPECT_TRUE(closed);
  EXPECT_EQ(backend.Events().Count(), 0);
}

struct OversizedRequest {
  const char* name;
  std::string head;  // the request up to (without) the blank line that ends the headers
  int status;
};

void PrintTo(const OversizedRequest& request, std::ostream* out) { *out << request.name; }

class OversizedRequestTest : public HostileClientsTest, public ::testing::WithParamInterface<OversizedRequest> {};

TEST_P(OversizedRequestTest, IsAnsweredWithItsStatusAndTheConnectionClosed) {
  PublishingBackend& backend = Backend();
  RawConnection client(backend.Port());
  // The server answers as soon as it has seen too much and closes without reading the rest, so the
  // end of a request far over a limit may find the connection reset: only the answer counts.
  static_cast<void>(client.Send(GetParam().head + "\r\n"));
  const auto answer = client.ReadAnswer(kHangGuard);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, GetParam().status);
  EXPECT_TRUE(client.ClosedByPeer(kHangGuard));
}

std::string HeaderLines(std::size_t bytes) {
  std::string lines;
  for (int i = 0; lines.size() < bytes; ++i) {
    lines += "X-Filler-" + std::to_string(i) + ": " + std::string(100, 'f') + "\r\n";
  }
  return lines;
}

const std::string kEventRequestLine = std::string("GET ") + kEventsPath + "?event=x HTTP/1.1\r\nHost: 127.0.0.1\r\n";

INSTANTIATE_TEST_SUITE_P(
    Limits, OversizedRequestTest,
    ::testing::Values(
        OversizedRequest{"HeadersJustOverTheLimit", kEventRequestLine + HeaderLines(17 * 1024), 431},
        OversizedRequest{"HeadersFarOverTheLimit", kEventRequestLine + HeaderLines(1024 * 1024), 431},
        OversizedRequest{"OneHugeHeaderLine", kEventRequestLine + "X-Huge: " + std::string(200 * 1024, 'h') + "\r\n",
                         431},
        OversizedRequest{"ATargetOverTheLimit",
                         std::string("GET ") + kEventsPath + "?comment=" + std::string(9 * 1024, 'c') + " HTTP/1.1\r\n",
                         414},
        OversizedRequest{"ABodyAnnouncedOverTheLimit", kEventRequestLine + "Content-Length: 1048576\r\n", 413}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostileClientsTest, AHeaderFloodIsAnsweredBeforeItEnds) {
  PublishingBackend& backend = Backend();
  RawConnection flood(backend.Port());
  ASSERT_TRUE(flood.Send(kEventRequestLine));
  const std::string line = "X-Flood: " + std::string(1000, 'f') + "\r\n";
  constexpr std::size_t kFloodBytes = 256u << 20;
  std::size_t sent = 0;
  while (sent < kFloodBytes && !flood.Readable(0ms) && flood.Send(line)) {
    sent += line.size();
  }
  EXPECT_LT(sent, kFloodBytes) << "the server kept reading the headers";
  const auto answer = flood.ReadAnswer(kHangGuard);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 431);
  EXPECT_EQ(backend.Events().Count(), 0);
}

TEST_F(HostileClientsTest, ASmallBodyOnAGetIsReadAndIgnored) {
  PublishingBackend& backend = Backend();
  RawConnection client(backend.Port());
  ASSERT_TRUE(client.Send(kEventRequestLine + "Content-Length: 5\r\n\r\nhello" + GetRequest(kTimePath)));
  const auto event = client.ReadAnswer(kHangGuard);
  ASSERT_TRUE(event);
  EXPECT_EQ(event->status, 200);
  const auto time = client.ReadAnswer(kHangGuard);
  ASSERT_TRUE(time) << "the body was not taken for the next request";
  EXPECT_EQ(time->status, 200);
  EXPECT_EQ(backend.Events().Count(), 1);
}

TEST_F(HostileClientsTest, IdleKeepAliveConnectionsLeaveRoomForANormalRequest) {
  // One serving thread: with a thread per connection the first idle client would take it.
  PublishingBackend& backend = Backend({.threads = 1});
  std::vector<RawConnection> idle;
  for (int i = 0; i < 300; ++i) {
    idle.push_back(IdleAfterOneAnswer(backend.Port()));
  }
  std::vector<RawConnection> drippers;
  for (int i = 0; i < 50; ++i) {
    drippers.push_back(StartDripping(backend.Port()));
  }
  RawConnection normal(backend.Port());
  ASSERT_TRUE(normal.Send(GetRequest(kConfigPath, false)));
  const auto answer = normal.ReadAnswer(kHangGuard);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

TEST_F(HostileClientsTest, ClientsBeyondTheConnectionLimitWaitTheirTurn) {
  PublishingBackend& backend = Backend({.maxConnections = 2, .threads = 1});
  RawConnection first = IdleAfterOneAnswer(backend.Port());
  RawConnection second = IdleAfterOneAnswer(backend.Port());
  RawConnection waiting(backend.Port());
  ASSERT_TRUE(waiting.Send(GetRequest(kConfigPath, false)));
  first.Close();
  const auto answer = waiting.ReadAnswer(kHangGuard);
  ASSERT_TRUE(answer) << "a client beyond the limit was turned away";
  EXPECT_EQ(answer->status, 200);
}

TEST_F(HostileClientsTest, MoreThreadsThanConnectionPlacesStillServe) {
  PublishingBackend& backend = Backend({.maxConnections = 2, .threads = 64});
  RawConnection client = IdleAfterOneAnswer(backend.Port());
  EXPECT_TRUE(client.Send(GetRequest(kConfigPath)));
  const auto answer = client.ReadAnswer(kHangGuard);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->status, 200);
}

// The program on its own: SIGTERM ends it while clients hang on to their connections, with the
// default threads and with as many as a PostgreSQL collector runs.
TEST(JellyglideBackendProgramStop, SigtermEndsItWhileClientsAreStuck) {
  const std::vector<std::vector<std::string>> runs = {{}, {"--threads", "64"}};
  for (const std::vector<std::string>& arguments : runs) {
    SCOPED_TRACE(::testing::PrintToString(arguments));
    jg::testing::BackendProcess program(arguments);
    ASSERT_GT(program.Port(), 0);
    std::vector<RawConnection> stuck;
    for (int i = 0; i < 20; ++i) {
      stuck.push_back(StartDripping(program.Port()));
      stuck.push_back(IdleAfterOneAnswer(program.Port()));
    }
    EXPECT_EQ(program.Terminate(kHangGuard), 0);
  }
}

}  // namespace
}  // namespace jg::backend
