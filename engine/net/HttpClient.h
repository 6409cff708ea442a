#pragma once
#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Runs requests one after another on a single worker thread (libcurl) and
// hands each response back on the main thread: once per frame the director
// calls dispatchResponseCallbacks(), which runs the callbacks of every response
// finished since the last frame, in the order the requests were sent.
//
// The worker never touches engine objects: send() copies the request's URL,
// method, body, headers and the current time-outs, and the results are moved
// into the response on the main thread just before its callback.
class HttpClient : public Ref {
public:
    static HttpClient* getInstance();
    // Stops the worker (aborting a transfer under way) and drops every request
    // not yet delivered, without calling their callbacks.
    static void destroyInstance();

    // Queues the request; a null request is logged and ignored.
    void send(HttpRequest* request);

    // Seconds; apply to requests sent afterwards. The read time-out bounds the
    // whole transfer. Values below 1 leave the limit off.
    void setTimeoutForConnect(int seconds) { _timeoutForConnect = seconds; }
    int getTimeoutForConnect() const { return _timeoutForConnect; }
    void setTimeoutForRead(int seconds) { _timeoutForRead = seconds; }
    int getTimeoutForRead() const { return _timeoutForRead; }

    // Peers are always verified (certificate chain and host name). By default
    // they are checked against the system's trusted roots; a PEM file set here
    // replaces those roots for requests sent afterwards (e.g. a private or
    // test CA). Null or "" goes back to the system roots.
    void setCAFile(const char* path) { _caFile = path ? path : ""; }
    const char* getCAFile() const { return _caFile.c_str(); }

    // Runs the callbacks of the responses finished so far. Main thread only.
    void dispatchResponseCallbacks();
    // Requests sent and not yet delivered.
    size_t getPendingCount() const { return _undelivered; }

    ~HttpClient() override;

private:
    struct Job;

    HttpClient();
    void startWorker();
    void stopWorker();
    void workerLoop();
    void perform(Job& job);

    int _timeoutForConnect = 30;
    int _timeoutForRead = 60;
    std::string _caFile;

    std::thread _worker;
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::unique_ptr<Job>> _queued;   // waiting for the worker
    std::deque<std::unique_ptr<Job>> _finished; // waiting for the main thread
    std::atomic<bool> _quit{false};
    size_t _undelivered = 0;
    int _frameListener = 0;
};

} // namespace engine
