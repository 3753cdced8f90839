/*
 * These tests run HttpClient against a local SiteSim server. They cover a client's agent string,
 * its one-open-request rule, cancelling, refused connections, and reading in bounded pieces. The
 * fault and limit cases also check that parsePriceHistoryPage and fetchPriceHistory give up in
 * good time. Each test reads by calling httpRead until it returns zero or less, then checks
 * httpCompleted. It closes the request with httpClose before calling closeHttpClient, except where
 * a request is deliberately left open.
 */
#include "net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "net/page_reader.h"
#include "net/price_history.h"
#include "sitesim_fixture.h"
#include "platform/ui.h"
#include "store/price_store.h"

namespace candora {
namespace {

// The one-open-request rule applies per client, so a new client can open a request again after the
// old one is closed.
TEST(HttpClientTest, AgentsAndOneRequestAtATime) {
  HttpClient* c = openWorkerClient(3);
  ASSERT_TRUE(c);
  EXPECT_STREQ(httpClientAgent(c), "namiinet3");
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start());
  const std::string url = sim.url() + "/sitesim/requests";
  HttpRequest* r = httpOpen(c, url.c_str());
  ASSERT_TRUE(r);
  // While r is open, the same client refuses a second request and returns nullptr.
  EXPECT_EQ(httpOpen(c, url.c_str()), nullptr);
  char buf[16];
  // The loop body is empty because only the state after the last read is checked.
  while (httpRead(r, buf, sizeof buf) > 0) {
  }
  EXPECT_TRUE(httpCompleted(r));
  httpClose(r);
  closeHttpClient(c);  // also with a request left open
  c = openHttpClient(kProgramAgent);
  ASSERT_TRUE(c);
  EXPECT_STREQ(httpClientAgent(c), "riz123");
  // This request is left open on purpose, so closeHttpClient below must end it as well.
  ASSERT_TRUE(httpOpen(c, url.c_str()));
  closeHttpClient(c);
}

// Every fault mode ends a price-history fetch with the page's failure code,
// quickly, whatever the simulator does to the answer.
TEST(HttpClientTest, FaultModesEndWithTheFailureCode) {
  // Each flag goes to the simulator with "100" and a 2000 ms trickle pause, so the trickle case
  // sends its bytes slowly.
  const struct { const char* flag; } cases[] = {
      {"--reset"}, {"--status"}, {"--cut"}, {"--trickle"}, {"--bad-markers"}};
  HttpTimeouts t;
  t.connectMs = 2000;
  t.lowSpeedBytes = 100;  // the trickle sends 8 bytes every 2 s
  // At 8 bytes per 2 s the trickle stays far under the 100-byte threshold, so a one-second window
  // is enough to end it.
  t.lowSpeedSeconds = 1;
  for (const auto& c : cases) {
    testing::SiteSim sim;
    ASSERT_TRUE(sim.start({c.flag, "100", "--trickle-ms", "2000"})) << c.flag;
    // A fresh simulator, client and store for each case keep one fault's state out of the next.
    HttpClient* client = openWorkerClient(0, &t);
    ASSERT_TRUE(client);
    PriceStore store{};
    ASSERT_TRUE(allocateStore(&store, 400, 1));
    // The calendar runs from 2007-06-01 to 2008-06-30, which covers both the single page and the
    // longer fetch range below.
    ASSERT_TRUE(buildCalendar(&store, makeStoreTime(2007, 6, 1), makeStoreTime(2008, 6, 30)));
    // The clock starts before both calls, so the 20 s bound covers the parse and the fetch
    // together.
    const auto start = std::chrono::steady_clock::now();
    char url[kUrlUnits];
    ASSERT_TRUE(priceHistoryUrl(url, sizeof url, sim.url(), makeStoreTime(2008, 4, 1),
                                makeStoreTime(2008, 6, 6), 1301));
    // The single page must report kPageFailed, and the fetch over the same faulty server must
    // return 0.
    EXPECT_EQ(parsePriceHistoryPage(client, url, &store, &store.stocks[0]), kPageFailed) << c.flag;
    EXPECT_EQ(fetchPriceHistory(client, sim.url(), makeStoreTime(2008, 1, 1),
                                makeStoreTime(2008, 6, 30), &store, &store.stocks[0], 1301),
              0)
        << c.flag;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 20) << c.flag;  // a bound against hangs, not a speed check
    closeHttpClient(client);
    clearStore(&store);
  }
}

// Elapsed seconds since t0, from steady_clock so that wall-clock changes cannot skew the bound.
double secondsSince(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The low-speed limit and the page limit each end a page that would take
// far longer; the limits are shortened here as a caller may.
TEST(HttpClientTest, LimitsEndAPageThatDragsOn) {
  struct Case {
    const char* what;
    const char* trickleMs;  // 8 bytes per pause: the whole page takes minutes
    long lowSpeedSeconds;
    long pageMs;
  };
  // In the first case only the 1 s low-speed window can end the page. In the second, 8 bytes every
  // 5 ms is about 1600 bytes/s, which keeps the 30 s low-speed check quiet, so only the 1000 ms
  // page limit can end it.
  const Case cases[] = {{"under 64 bytes/s", "2000", 1, 120000}, {"page time", "5", 30, 1000}};
  for (const Case& c : cases) {
    testing::SiteSim sim;
    ASSERT_TRUE(sim.start({"--trickle", "100", "--trickle-ms", c.trickleMs}));
    HttpTimeouts t;
    t.lowSpeedSeconds = c.lowSpeedSeconds;
    t.pageMs = c.pageMs;
    HttpClient* client = openWorkerClient(0, &t);
    PriceStore store{};
    ASSERT_TRUE(allocateStore(&store, 80, 1));
    ASSERT_TRUE(buildCalendar(&store, makeStoreTime(2008, 4, 1), makeStoreTime(2008, 6, 6)));
    char url[kUrlUnits];
    ASSERT_TRUE(priceHistoryUrl(url, sizeof url, sim.url(), makeStoreTime(2008, 4, 1),
                                makeStoreTime(2008, 6, 6), 1301));
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(parsePriceHistoryPage(client, url, &store, &store.stocks[0]), kPageFailed) << c.what;
    // Both limits are far under 8 s, while the trickle alone would run for minutes.
    EXPECT_LT(secondsSince(t0), 8) << c.what << ": the limit did not end the page";
    closeHttpClient(client);
    clearStore(&store);
  }
}

// A cancel set on another thread ends a request in flight within a second,
// and no request opens while it is set.
TEST(HttpClientTest, CancelEndsATransferInFlight) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--trickle", "100", "--trickle-ms", "2000"}));
  NullProgress progress;
  HttpClient* c = openWorkerClient(0);
  // The client now follows progress's cancel flag, which the other thread sets below.
  setHttpCancel(c, &progress);
  const std::string url = sim.url() + "/t?c=2008&a=4&b=1&f=2008&d=6&e=6&g=d&s=1301&y=0&z=";
  HttpRequest* r = httpOpen(c, url.c_str());
  ASSERT_TRUE(r);
  // cancelledAt is written by the thread and read only after join, which orders the two.
  std::chrono::steady_clock::time_point cancelledAt;
  std::thread canceller([&progress, &cancelledAt] {
    // The 300 ms wait lands the cancel mid-transfer, because the trickle sends its next bytes only
    // after 2000 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    cancelledAt = std::chrono::steady_clock::now();
    progress.cancel();
  });
  char buf[64];
  while (httpRead(r, buf, sizeof buf) > 0) {
  }
  const auto ended = std::chrono::steady_clock::now();
  canceller.join();
  // The time is measured from the cancel, not from the open.
  EXPECT_LT(std::chrono::duration<double>(ended - cancelledAt).count(), 1.0) << "the read went on after the cancel";
  EXPECT_FALSE(httpCompleted(r));
  httpClose(r);
  EXPECT_TRUE(httpCancelled(c));
  // While the flag stays set, httpOpen refuses. After resetCancel it opens again.
  EXPECT_EQ(httpOpen(c, url.c_str()), nullptr);
  progress.resetCancel();
  EXPECT_TRUE(httpOpen(c, (sim.url() + "/sitesim/requests").c_str()));
  closeHttpClient(c);
}

TEST(HttpClientTest, RefusedConnectionCannotBeOpened) {
  HttpTimeouts t;
  t.connectMs = 1000;
  HttpClient* c = openHttpClient(kProgramAgent, &t);
  ASSERT_TRUE(c);
  // Nothing listens on port 1, and the 1000 ms connect limit bounds any wait. A malformed URL also
  // gives nullptr.
  EXPECT_EQ(httpOpen(c, "http://127.0.0.1:1/"), nullptr);
  EXPECT_EQ(httpOpen(c, "not a url"), nullptr);
  PageReader r;
  EXPECT_FALSE(openPageReader(&r, c, "http://127.0.0.1:1/"));
  // destroyPageReader is still called after a failed open.
  destroyPageReader(&r);
  closeHttpClient(c);
}

TEST(HttpClientTest, PageArrivesInBoundedPiecesAndWhole) {
  testing::SiteSim sim;
  ASSERT_TRUE(sim.start({"--latency-ms", "20"}));
  HttpClient* c = openWorkerClient(1);
  ASSERT_TRUE(c);
  char url[kUrlUnits];
  // Ten years on one page: far larger than any buffer of the client.
  ASSERT_TRUE(priceHistoryUrl(url, sizeof url, sim.url(), makeStoreTime(1998, 1, 1),
                              makeStoreTime(2008, 1, 1), 1301));
  HttpRequest* r = httpOpen(c, url);
  ASSERT_TRUE(r);
  char buf[kChunkCapacity];
  long total = 0;
  // Each read asks for at most kChunkCapacity - 1 bytes. Over 500000 bytes in total means the page
  // came in many bounded pieces.
  for (int n; (n = httpRead(r, buf, kChunkCapacity - 1)) > 0;) {
    EXPECT_LE(n, kChunkCapacity - 1);
    total += n;
  }
  EXPECT_TRUE(httpCompleted(r));
  EXPECT_GT(total, 500000);
  httpClose(r);
  closeHttpClient(c);
}

}  // namespace
}  // namespace candora
