// The HTTP client handle: one libcurl easy handle under an agent name, used
// by one thread at a time, with limits a hung server cannot defeat. A
// request is pulled chunk by chunk; at most one network buffer of the body
// is held at any time.
#pragma once

#include <cstdint>

namespace candora {

constexpr char kProgramAgent[] = "riz123";
// Worker slot agents: "namiinet%i" with the slot number.
constexpr char kWorkerAgentFormat[] = "namiinet%i";

// Limits a hung or trickling server cannot defeat. Tests shorten them.
struct HttpTimeouts {
  long connectMs = 15000;
  // The transfer is aborted when fewer than lowSpeedBytes arrive per second
  // over lowSpeedSeconds.
  long lowSpeedBytes = 64;
  long lowSpeedSeconds = 30;
  long pageMs = 120000;  // one whole page, connection included
};

struct HttpClient;
struct HttpRequest;
class Progress;

// nullptr when libcurl cannot give a handle. The proxy is taken from the
// environment as curl does.
HttpClient* openHttpClient(const char* agent, const HttpTimeouts* timeouts = nullptr);
// Worker slot k's client, agent "namiinet<k>".
HttpClient* openWorkerClient(int slot, const HttpTimeouts* timeouts = nullptr);
void closeHttpClient(HttpClient* client);
const char* httpClientAgent(const HttpClient* client);
// Ties the client's transfers to a cancel flag (nullptr: none). A request in
// flight ends within a fraction of a second once the flag is set, and
// httpOpen fails while it is set. The flag is only read, from the thread
// using the client.
void setHttpCancel(HttpClient* client, const Progress* progress);
bool httpCancelled(const HttpClient* client);

// Sends a GET and waits for the first body bytes. nullptr when the URL cannot
// be opened: bad URL, no connection, or an error status (4xx/5xx: an error
// page is never taken for the page asked for). One request per client at a
// time; a second open while one is open fails.
HttpRequest* httpOpen(HttpClient* client, const char* url);
// Up to cap body bytes; 0 at the end of the body or on any network error.
int httpRead(HttpRequest* request, char* buf, int cap);
// Aborts the transfer if it is still running.
void httpClose(HttpRequest* request);
// True when the body arrived complete (checked after httpRead returned 0).
bool httpCompleted(const HttpRequest* request);

}  // namespace candora
