/*
 * Runs HTTP requests one after another on a worker thread with libcurl and delivers the answers on
 * the main thread. send copies a request into a Job and queues it, workerLoop performs it and
 * moves it to the finished queue, and a frame listener hands finished jobs to the request's
 * selector and callback. The mutex guards both queues; a job itself needs no lock because one
 * thread at a time owns it. destroyInstance aborts the running transfer and drops undelivered jobs
 * without callbacks.
 */
#include "engine/net/HttpClient.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

#include <cctype>
#include <cstring>
#include <curl/curl.h>

namespace engine {

namespace {

// Doubles as a sign of life: the frame listener and the dispatch loop check it to notice that the
// client is gone.
HttpClient* sInstance = nullptr;

// Serves body and headers alike. curl treats a return value other than size * count as a failed
// write and aborts the transfer.
size_t appendBytes(char* data, size_t size, size_t count, void* userp) {
    auto* out = static_cast<std::vector<char>*>(userp);
    out->insert(out->end(), data, data + size * count);
    return size * count;
}

bool startsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

} // namespace

// Moves between the threads through a unique_ptr, so one side holds it at a time. Its destructor
// releases the response, so a job must be destroyed on the main thread.
struct HttpClient::Job {
    // Main-thread side: retained here, never touched by the worker.
    HttpResponse* response = nullptr;

    // Copied from the request when it was sent.
    HttpRequest::HttpRequestType type = HttpRequest::kHttpUnkown;
    std::string url;
    std::vector<char> body;
    std::vector<std::string> headers;
    long connectTimeout = 0;
    long readTimeout = 0;
    std::string caFile;

    // Filled in by the worker.
    bool succeed = false;
    long code = 0;
    std::vector<char> data;
    std::vector<char> headerBytes;
    std::string error;

    ~Job() {
        if (response) response->release();
    }
};

HttpClient* HttpClient::getInstance() {
    if (!sInstance) sInstance = new HttpClient();
    return sInstance;
}

void HttpClient::destroyInstance() {
    if (!sInstance) return;
    HttpClient* client = sInstance;
    // Cleared first, so that code looking for the instance during the shutdown sees none. The
    // release below may leave the object alive while dispatchResponseCallbacks holds it.
    sInstance = nullptr;
    client->stopWorker();
    client->release();
}

HttpClient::HttpClient() {
    // A function-local static, so a client created after destroyInstance does not initialise
    // libcurl again.
    static bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!curlReady) log("HttpClient: libcurl failed to initialise");
    // The listener looks the client up each time, so it stays harmless after destroyInstance.
    _frameListener = Director::getInstance()->addFrameListener([] {
        if (sInstance) sInstance->dispatchResponseCallbacks();
    });
}

HttpClient::~HttpClient() {
    stopWorker();
    Director::getInstance()->removeFrameListener(_frameListener);
}

void HttpClient::send(HttpRequest* request) {
    if (!request) {
        log("HttpClient: send() needs a request");
        return;
    }
    auto job = std::make_unique<Job>();
    job->response = new HttpResponse(request);
    job->type = request->getRequestType();
    job->url = request->getUrl();
    const char* body = request->getRequestData();
    if (body) job->body.assign(body, body + request->getRequestDataSize());
    job->headers = request->getHeaders();
    // Negative timeouts become 0, which curl takes as its default connect limit and, for the read
    // timeout, as no limit on the whole transfer.
    job->connectTimeout = _timeoutForConnect > 0 ? _timeoutForConnect : 0;
    job->readTimeout = _timeoutForRead > 0 ? _timeoutForRead : 0;
    job->caFile = _caFile;

    startWorker();
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back(std::move(job));
    }
    ++_undelivered;
    _wake.notify_one();
}

void HttpClient::startWorker() {
    if (_worker.joinable()) return;
    // Cleared before the thread starts; after an earlier stopWorker it is still true and the new
    // loop would return at once.
    _quit = false;
    _worker = std::thread([this] { workerLoop(); });
}

void HttpClient::stopWorker() {
    if (_worker.joinable()) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            // Set under the mutex, so the worker cannot test the flag, miss the notification and
            // then sleep forever.
            _quit = true;
        }
        _wake.notify_all();
        _worker.join();
    }
    // Released here, on the main thread, without callbacks.
    std::deque<std::unique_ptr<Job>> queued, finished;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        queued.swap(_queued);
        finished.swap(_finished);
    }
    _undelivered = 0;
}

void HttpClient::workerLoop() {
    for (;;) {
        std::unique_ptr<Job> job;
        {
            std::unique_lock<std::mutex> lock(_mutex);
            _wake.wait(lock, [this] { return _quit || !_queued.empty(); });
            // Quitting wins over waiting jobs; those stay queued for stopWorker to drop.
            if (_quit) return;
            job = std::move(_queued.front());
            _queued.pop_front();
        }
        perform(*job);
        // Even when quitting, the job goes back to the main thread, which alone
        // may release its response.
        std::lock_guard<std::mutex> lock(_mutex);
        _finished.push_back(std::move(job));
    }
}

// Worker thread. Touches only the job.
void HttpClient::perform(Job& job) {
    // Such a job still comes back as a normal failure, with code 0 and this error text.
    if (job.type < HttpRequest::kHttpGet || job.type > HttpRequest::kHttpDelete) {
        job.error = "unknown request type";
        return;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        job.error = "cannot create a transfer";
        return;
    }
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    bool acceptsEncoding = false;
    for (auto& line : job.headers) {
        headers = curl_slist_append(headers, line.c_str());
        if (startsWithNoCase(line, "accept-encoding:")) acceptsEncoding = true;
    }
    // Without this curl waits for a "100 Continue" before larger bodies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, job.url.c_str());
    // Keeps curl from using signals for timeouts, which is unsafe in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, job.connectTimeout);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, job.readTimeout);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!job.caFile.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, job.caFile.c_str());
        // Only the given file: the system's directory of roots must not widen the trust.
        curl_easy_setopt(curl, CURLOPT_CAPATH, static_cast<char*>(nullptr));
    }
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    // A caller that asks for compressed bodies gets them decoded.
    if (acceptsEncoding) curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &job.data);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, appendBytes);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &job.headerBytes);
    // With progress off curl would not call the function below, whose non-zero result aborts a
    // running transfer once stopWorker sets _quit.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION,
                     +[](void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) -> int {
                         return static_cast<HttpClient*>(self)->_quit.load() ? 1 : 0;
                     });

    const bool hasBody = !job.body.empty();
    switch (job.type) {
    case HttpRequest::kHttpGet: curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L); break;
    case HttpRequest::kHttpPost: curl_easy_setopt(curl, CURLOPT_POST, 1L); break;
    case HttpRequest::kHttpPut: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT"); break;
    case HttpRequest::kHttpDelete: curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE"); break;
    default: break;
    }
    if (job.type == HttpRequest::kHttpPost || job.type == HttpRequest::kHttpPut ||
        (job.type == HttpRequest::kHttpDelete && hasBody)) {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job.body.size()));
        // curl keeps this pointer without copying; the job holds the body until the transfer ends.
        // An empty vector may give null, which would make curl ask its read callback for data.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, hasBody ? job.body.data() : "");
    }

    CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &job.code);
    if (rc != CURLE_OK) {
        job.error = errorText[0] ? errorText : curl_easy_strerror(rc);
    } else if (job.code >= 400 || job.code == 0) {
        // The body is kept, so a 404 arrives as a failure with its page in the data. Code 0 means
        // no status was received.
        job.error = "HTTP status " + std::to_string(job.code);
    } else {
        job.succeed = true;
    }
    // Freed only after the transfer, because curl does not copy the list.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
}

void HttpClient::dispatchResponseCallbacks() {
    std::deque<std::unique_ptr<Job>> done;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        // Callbacks run without the mutex, so they may call send, which locks it. Jobs finished
        // meanwhile wait for the next dispatch.
        done.swap(_finished);
    }
    if (done.empty()) return;
    RefPtr<HttpClient> keep(this); // a callback may destroy the client
    for (auto& job : done) {
        // Comparing with this also catches a client created anew by a callback. Stopping before
        // the decrement matters, since stopWorker has already set the count to 0.
        if (sInstance != this) break; // destroyed by an earlier callback: drop the rest
        --_undelivered;
        HttpResponse* response = job->response;
        response->_succeed = job->succeed;
        response->_responseCode = static_cast<int>(job->code);
        response->_responseData = std::move(job->data);
        response->_responseHeader = std::move(job->headerBytes);
        response->_errorBuffer = std::move(job->error);

        HttpRequest* request = response->getHttpRequest();
        // With both set, the selector runs first, then the callback. The job releases its response
        // when done goes out of scope, so a receiver that wants it longer has to retain it.
        if (Ref* target = request->getTarget()) {
            if (SEL_HttpResponse selector = request->getSelector()) (target->*selector)(this, response);
        }
        if (request->getCallback()) {
            auto callback = request->getCallback(); // the callback may replace itself
            callback(this, response);
        }
    }
}

} // namespace engine
