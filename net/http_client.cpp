#include "net/http_client.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "platform/ui.h"

namespace candora {

struct HttpClient {
  CURL* easy;
  CURLM* multi;  // kept with the easy handle so connections are reused
  std::string agent;
  HttpTimeouts timeouts;
  HttpRequest* open;  // the one request in flight, or nullptr
  const Progress* cancel;  // its flag ends every transfer, or nullptr
};

struct HttpRequest {
  HttpClient* client;
  // Bytes handed over by curl and not yet read. The write callback only
  // accepts data when this is empty and pauses the transfer otherwise, so
  // memory stays at one network buffer whatever the page size.
  char pend[CURL_MAX_WRITE_SIZE];
  size_t pendPos;
  size_t pendLen;
  bool paused;
  bool done;
  CURLcode result;
};

namespace {

std::once_flag g_curlInit;

size_t onBody(char* data, size_t size, size_t count, void* user) {
  auto* req = static_cast<HttpRequest*>(user);
  const size_t n = size * count;
  if (req->pendPos < req->pendLen) {
    req->paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  if (n > sizeof req->pend) return 0;  // cannot happen with curl's own bound; fails the transfer
  std::memcpy(req->pend, data, n);
  req->pendPos = 0;
  req->pendLen = n;
  return n;
}

bool cancelSet(const HttpClient* c) { return c->cancel && c->cancel->cancelled(); }

// libcurl calls this at least once a second while a transfer runs, also
// when nothing arrives; a non-zero answer aborts the transfer.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return cancelSet(static_cast<const HttpClient*>(user)) ? 1 : 0;
}

// Runs the transfer until body bytes are waiting or it has ended.
void pump(HttpRequest* req) {
  CURLM* multi = req->client->multi;
  while (!req->done && req->pendPos >= req->pendLen) {
    // Between polls as well as from the progress callback: the poll below
    // waits at most 200 ms, so a cancel is seen well within a second.
    if (cancelSet(req->client)) {
      req->done = true;
      req->result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      req->done = true;
      req->result = CURLE_RECV_ERROR;
      break;
    }
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg == CURLMSG_DONE && msg->easy_handle == req->client->easy) {
        req->done = true;
        req->result = msg->data.result;
      }
    }
    if (req->done || req->pendPos < req->pendLen) break;
    if (req->paused) break;  // nothing to wait for until the reader drains
    curl_multi_poll(multi, nullptr, 0, 200, nullptr);
  }
}

}  // namespace

HttpClient* openHttpClient(const char* agent, const HttpTimeouts* timeouts) {
  std::call_once(g_curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  auto* c = new (std::nothrow) HttpClient{};
  if (!c) return nullptr;
  c->easy = curl_easy_init();
  c->multi = curl_multi_init();
  if (!c->easy || !c->multi) {
    closeHttpClient(c);
    return nullptr;
  }
  c->agent = agent ? agent : "";
  if (timeouts) c->timeouts = *timeouts;
  return c;
}

HttpClient* openWorkerClient(int slot, const HttpTimeouts* timeouts) {
  char agent[32];
  std::snprintf(agent, sizeof agent, kWorkerAgentFormat, slot);
  return openHttpClient(agent, timeouts);
}

void closeHttpClient(HttpClient* client) {
  if (!client) return;
  if (client->open) httpClose(client->open);
  if (client->easy) curl_easy_cleanup(client->easy);
  if (client->multi) curl_multi_cleanup(client->multi);
  delete client;
}

const char* httpClientAgent(const HttpClient* client) { return client->agent.c_str(); }

void setHttpCancel(HttpClient* client, const Progress* progress) {
  if (client) client->cancel = progress;
}

bool httpCancelled(const HttpClient* client) { return client && cancelSet(client); }

HttpRequest* httpOpen(HttpClient* client, const char* url) {
  if (!client || !url || client->open || cancelSet(client)) return nullptr;
  auto* req = new (std::nothrow) HttpRequest;
  if (!req) return nullptr;
  req->client = client;
  req->pendPos = req->pendLen = 0;
  req->paused = req->done = false;
  req->result = CURLE_OK;

  CURL* e = client->easy;
  curl_easy_reset(e);
  curl_easy_setopt(e, CURLOPT_URL, url);
  curl_easy_setopt(e, CURLOPT_USERAGENT, client->agent.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(e, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, client->timeouts.connectMs);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, client->timeouts.lowSpeedBytes);
  curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, client->timeouts.lowSpeedSeconds);
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, client->timeouts.pageMs);
  curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, onProgress);
  curl_easy_setopt(e, CURLOPT_XFERINFODATA, client);
  curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 1024L);
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onBody);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, req);
  if (curl_multi_add_handle(client->multi, e) != CURLM_OK) {
    delete req;
    return nullptr;
  }
  client->open = req;
  pump(req);
  if (req->done && req->pendPos >= req->pendLen && req->result != CURLE_OK) {
    httpClose(req);
    return nullptr;
  }
  return req;
}

int httpRead(HttpRequest* req, char* buf, int cap) {
  if (!req || cap <= 0) return 0;
  pump(req);
  const size_t avail = req->pendLen - req->pendPos;
  if (avail == 0) return 0;
  const size_t n = avail < static_cast<size_t>(cap) ? avail : static_cast<size_t>(cap);
  std::memcpy(buf, req->pend + req->pendPos, n);
  req->pendPos += n;
  if (req->pendPos >= req->pendLen && req->paused) {
    req->paused = false;
    req->pendPos = req->pendLen = 0;
    curl_easy_pause(req->client->easy, CURLPAUSE_CONT);  // may deliver at once
  }
  return static_cast<int>(n);
}

void httpClose(HttpRequest* req) {
  if (!req) return;
  curl_multi_remove_handle(req->client->multi, req->client->easy);
  req->client->open = nullptr;
  delete req;
}

bool httpCompleted(const HttpRequest* req) {
  return req && req->done && req->result == CURLE_OK && req->pendPos >= req->pendLen;
}

}  // namespace candora
