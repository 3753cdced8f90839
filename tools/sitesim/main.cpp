// candora-sitesim: a local stand-in for the finance site. It answers the
// price-history, ranking and consolidated-statement paths from a synthetic
// market, on 127.0.0.1 only, and can misbehave on purpose for fault tests.
#include <httplib.h>
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/sitesim/market.h"
#include "tools/sitesim/pages.h"

namespace candora::sitesim {
namespace {

// Defaults for every flag main accepts; each flag overwrites one field with its number.
struct Options {
  int port = 8780;
  uint64_t seed = 1;
  int stocks = 4000;
  int latencyMs = 0;
  int threads = 32;
  // Shares of answers in percent, taken in this order from one hash of the
  // request: reset, error status, cut mid-body, trickled, wrong markers.
  int reset = 0, status = 0, cut = 0, trickle = 0, badMarkers = 0;
  int trickleMs = 2000;  // pause between trickled pieces
};

// One fault per answer, chosen by pickFault and carried out by answer; kBadMarkers changes the
// page itself rather than the transport.
enum class Fault { kNone, kReset, kStatus, kCut, kTrickle, kBadMarkers };

// httplib hides the connection's socket from handlers: find it by its
// peer's port, so that a reset can be forced on it.
int connectionSocket(const httplib::Request& req) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return -1;
  int found = -1;
  while (dirent* e = readdir(dir)) {
    const int fd = std::atoi(e->d_name);
    // Descriptors 0 to 2 are the standard streams; names such as "." give 0 from atoi and are
    // skipped here too.
    if (fd <= 2) continue;
    sockaddr_in peer{}, self{};
    socklen_t pl = sizeof peer, sl = sizeof self;
    // Listening sockets and non-socket descriptors fail getpeername, and only IPv4 peers can
    // match, since the server binds 127.0.0.1.
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &pl) != 0 || peer.sin_family != AF_INET)
      continue;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &sl) != 0) continue;
    // Both ports must match; -1 comes back when no descriptor does.
    if (ntohs(peer.sin_port) == req.remote_port && ntohs(self.sin_port) == req.local_port) {
      found = fd;
      break;
    }
  }
  closedir(dir);
  return found;
}

// Counts /t requests across the pool's threads, faulted ones included.
std::atomic<long> g_priceRequests{0};
std::mutex g_logMutex;
std::vector<std::string> g_log;  // recent price-history queries, bounded

// The same seed and target always give the same fault, so a client retrying an identical URL meets
// it again. With --reset 5 --status 10, r 0–4 resets, 5–14 answers 503 and 15–99 go through;
// shares beyond a running total of 100 are never picked.
Fault pickFault(const Options& o, const std::string& target) {
  const int r = static_cast<int>(mix(o.seed ^ 0xFA17, std::hash<std::string>{}(target)) % 100);
  int edge = o.reset;
  if (r < edge) return Fault::kReset;
  if (r < (edge += o.status)) return Fault::kStatus;
  if (r < (edge += o.cut)) return Fault::kCut;
  if (r < (edge += o.trickle)) return Fault::kTrickle;
  if (r < (edge += o.badMarkers)) return Fault::kBadMarkers;
  return Fault::kNone;
}

// Absent and non-numeric parameters both come out as 0.
int intParam(const httplib::Request& req, const char* key) {
  return req.has_param(key) ? std::atoi(req.get_param_value(key).c_str()) : 0;
}

void answer(const Options& o, const httplib::Request& req, Fault fault, std::string page, httplib::Response& res) {
  const char* type = "text/html; charset=EUC-JP";
  switch (fault) {
    case Fault::kReset: {
      // Linger 0 turns the close into a RST; nothing of the answer is sent.
      const int sock = connectionSocket(req);
      if (sock >= 0) {
        linger l{1, 0};
        setsockopt(sock, SOL_SOCKET, SO_LINGER, &l, sizeof l);
      }
      // Announces the page's length, but the provider writes nothing and returns false, ending the
      // response at once.
      res.set_content_provider(page.size(), type,
                               [](size_t, size_t, httplib::DataSink&) { return false; });
      return;
    }
    case Fault::kStatus:
      // The page built by the caller is dropped; only this short body goes out.
      res.status = 503;
      res.set_content("<html><body>Service Unavailable</body></html>\r\n", type);
      return;
    case Fault::kCut: {
      // Shared so the body lives as long as every copy of the provider lambda, after this function
      // has returned.
      auto body = std::make_shared<std::string>(std::move(page));
      res.set_content_provider(body->size(), type,
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 // For a 1000-byte page, bytes 0 to 499 are written, then false
                                 // stops the answer 500 bytes short of its Content-Length.
                                 const size_t half = body->size() / 2;
                                 if (offset < half) sink.write(body->data() + offset, half - offset);
                                 return false;  // the connection closes short of Content-Length
                               });
      return;
    }
    case Fault::kTrickle: {
      auto body = std::make_shared<std::string>(std::move(page));
      const int pause = o.trickleMs;
      res.set_content_provider(body->size(), type,
                               [body, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                 // Eight bytes per call, then a pause: a 24576-byte page needs
                                 // 3072 pieces, about 6144 s at the default 2000 ms.
                                 const size_t n = std::min<size_t>(8, body->size() - offset);
                                 // A closed or stalled client ends the stream instead of the loop
                                 // sleeping on.
                                 if (!sink.is_writable() || !sink.write(body->data() + offset, n))
                                   return false;
                                 std::this_thread::sleep_for(std::chrono::milliseconds(pause));
                                 return true;
                               });
      return;
    }
    default:
      // kNone and kBadMarkers take this path; the latter's wrong markers are already in page.
      res.set_content(std::move(page), type);
  }
}

int usage() {
  std::fprintf(stderr,
               "usage: candora-sitesim [--port P (0: any free port)] [--seed S] [--stocks N]\n"
               "       [--latency-ms L] [--threads T] [--reset PCT] [--status PCT] [--cut PCT]\n"
               "       [--trickle PCT] [--trickle-ms MS] [--bad-markers PCT]\n");
  return 2;
}

}  // namespace
}  // namespace candora::sitesim

int main(int argc, char** argv) {
  using namespace candora::sitesim;
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Every flag takes a value, so a final flag without one is rejected.
    if (i + 1 >= argc) return usage();
    const char* v = argv[++i];
    // Numbers are not range-checked: non-numeric text reads as 0.
    const long n = std::strtol(v, nullptr, 10);
    if (a == "--port") o.port = static_cast<int>(n);
    else if (a == "--seed") o.seed = std::strtoull(v, nullptr, 10);
    else if (a == "--stocks") o.stocks = static_cast<int>(n);
    else if (a == "--latency-ms") o.latencyMs = static_cast<int>(n);
    else if (a == "--threads") o.threads = static_cast<int>(n);
    else if (a == "--reset") o.reset = static_cast<int>(n);
    else if (a == "--status") o.status = static_cast<int>(n);
    else if (a == "--cut") o.cut = static_cast<int>(n);
    else if (a == "--trickle") o.trickle = static_cast<int>(n);
    else if (a == "--trickle-ms") o.trickleMs = static_cast<int>(n);
    else if (a == "--bad-markers") o.badMarkers = static_cast<int>(n);
    else return usage();
  }
  if (o.threads < 1) o.threads = 1;

  // Handlers read the market from pool threads; the lazily built walk sums are guarded per stock
  // by its once_flag.
  static SimMarket market;
  buildMarket(&market, o.seed, o.stocks);

  httplib::Server svr;
  const int threads = o.threads;
  svr.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  svr.set_keep_alive_max_count(1000);
  svr.set_tcp_nodelay(true);
  // httplib listens with a backlog of 5: sixteen clients connecting at once
  // would wait a SYN retry of a second. Keep the listening socket to widen it.
  int listenSocket = -1;
  // Setting this callback replaces httplib's defaults, so they are applied first; the socket seen
  // here is kept for the wider backlog below.
  svr.set_socket_options([&listenSocket](socket_t sock) {
    httplib::default_socket_options(sock);
    listenSocket = sock;
  });

  // Applied to the three page handlers only, not to /sitesim/requests.
  auto delay = [&o] {
    if (o.latencyMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(o.latencyMs));
  };

  // Parameters c, a, b give the start year, month and day, f, d, e the end, and s the code; a
  // missing one is 0, which fails priceHistoryPage's date check.
  svr.Get("/t", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    PriceQuery q;
    q.fromYear = intParam(req, "c");
    q.fromMonth = intParam(req, "a");
    q.fromDay = intParam(req, "b");
    q.toYear = intParam(req, "f");
    q.toMonth = intParam(req, "d");
    q.toDay = intParam(req, "e");
    q.code = intParam(req, "s");
    // Counted before the fault is picked, so faulted answers count as well.
    g_priceRequests++;
    {
      std::lock_guard<std::mutex> lock(g_logMutex);
      // Only the first 10000 targets are kept, while the counter keeps going.
      if (g_log.size() < 10000) g_log.push_back(req.target);
    }
    const Fault f = pickFault(o, req.target);
    answer(o, req, f, priceHistoryPage(market, q, f == Fault::kBadMarkers), res);
  });

  svr.Get("/ranking/search", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    std::vector<std::string> markets;
    auto range = req.params.equal_range("mk");
    for (auto it = range.first; it != range.second; ++it) markets.push_back(it->second);
    const Fault f = pickFault(o, req.target);
    answer(o, req, f, rankingPage(market, intParam(req, "kd"), markets, f == Fault::kBadMarkers), res);
  });

  // \s* lets blanks precede the digits; matches[1] holds the code alone.
  svr.Get(R"(/consolidate/\s*(\d+))", [&](const httplib::Request& req, httplib::Response& res) {
    delay();
    const Fault f = pickFault(o, req.target);
    const int code = std::atoi(req.matches[1].str().c_str());
    answer(o, req, f, statementsPage(market, code, f == Fault::kBadMarkers), res);
  });

  // For tests: how many price-history pages were asked for, and which.
  svr.Get("/sitesim/requests", [](const httplib::Request&, httplib::Response& res) {
    std::string body = std::to_string(g_priceRequests.load()) + "\n";
    std::lock_guard<std::mutex> lock(g_logMutex);
    for (const std::string& t : g_log) body += t + "\n";
    res.set_content(body, "text/plain");
  });

  int port = o.port;
  // Port 0 binds any free port; the printed line below is the only place the chosen port is
  // reported.
  if (port == 0) {
    port = svr.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      std::fprintf(stderr, "candora-sitesim: cannot bind 127.0.0.1\n");
      return 1;
    }
  } else if (!svr.bind_to_port("127.0.0.1", port)) {
    std::fprintf(stderr, "candora-sitesim: cannot bind 127.0.0.1:%d\n", port);
    return 1;
  }
  // The socket is already listening once bound; a second listen with 1024 widens its queue before
  // clients arrive.
  if (listenSocket >= 0) ::listen(listenSocket, 1024);
  std::printf("candora-sitesim listening on http://127.0.0.1:%d\n", port);
  // Flushed so a reader of a piped stdout sees the port before the server blocks in listen.
  std::fflush(stdout);
  return svr.listen_after_bind() ? 0 : 1;
}
