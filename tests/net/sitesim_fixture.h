// Starts candora-sitesim (from $CANDORA_BIN_DIR or beside the test) as a child on a free
// loopback port and stops it again. Reusable by any test that needs the
// finance site:
//   SiteSim sim;
//   ASSERT_TRUE(sim.start({"--seed", "7"}));
//   sim.url()  -> "http://127.0.0.1:PORT"
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/data_folder.h"

namespace candora::testing {

class SiteSim {
 public:
  SiteSim() = default;
  SiteSim(const SiteSim&) = delete;
  SiteSim& operator=(const SiteSim&) = delete;
  ~SiteSim() { stop(); }

  // $CANDORA_BIN_DIR, else the test's own folder (build/bin holds both).
  static std::string binary() {
    const char* dir = std::getenv("CANDORA_BIN_DIR");
    return (dir && *dir ? std::string(dir) : programFolder()) + "/candora-sitesim";
  }

  // Extra arguments after "--port 0". False when the simulator did not
  // announce its port and answer a connection within five seconds.
  bool start(const std::vector<std::string>& args = {}) {
    stop();
    // Loopback only, never through a proxy from the environment.
    setenv("no_proxy", "127.0.0.1,localhost", 1);
    setenv("NO_PROXY", "127.0.0.1,localhost", 1);
    int fds[2];
    if (pipe(fds) != 0) return false;
    const std::string bin = binary();
    std::vector<std::string> all = {bin, "--port", "0"};
    all.insert(all.end(), args.begin(), args.end());
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      std::vector<char*> argv;
      for (auto& a : all) argv.push_back(const_cast<char*>(a.c_str()));
      argv.push_back(nullptr);
      execv(bin.c_str(), argv.data());
      _exit(127);
    }
    close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::string line;
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd p{fds[0], POLLIN, 0};
      if (poll(&p, 1, 100) <= 0) continue;
      char buf[256];
      const ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      line.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    const size_t colon = line.rfind(':');
    port_ = colon == std::string::npos ? 0 : std::atoi(line.c_str() + colon + 1);
    if (port_ <= 0) {
      stop();
      return false;
    }
    while (std::chrono::steady_clock::now() < deadline) {
      if (answers()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    stop();
    return false;
  }

  void stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      int status = 0;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
    pid_ = -1;
    port_ = 0;
  }

  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  bool answers() const {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    if (s < 0) return false;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port_));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

}  // namespace candora::testing
