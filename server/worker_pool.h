// Slow work (password hashing) off the event loop: a few threads take jobs from a bounded queue,
// and each result is handed back to the loop to be used there.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Runs work elsewhere and its completion on the event loop.
class AsyncRunner {
  public:
    virtual ~AsyncRunner() = default;
    // False (and nothing runs) when too much work is already waiting.
    virtual bool run(std::function<void()> work, std::function<void()> done) = 0;
};

class WorkerPool final : public AsyncRunner {
  public:
    // `to_loop` hands a completion to the event loop (it is called on a worker thread).
    WorkerPool(size_t threads, size_t max_waiting, std::function<void(std::function<void()>)> to_loop);
    ~WorkerPool() override; // waits for running jobs; waiting ones are dropped

    bool run(std::function<void()> work, std::function<void()> done) override;

  private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
    };
    void worker();

    std::function<void(std::function<void()>)> to_loop_;
    size_t max_waiting_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
