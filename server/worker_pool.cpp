/*
 * A fixed set of threads pulls jobs from a deque bounded by `max_waiting_`; each job's `work` runs
 * on a worker thread and its `done` is passed to `to_loop_`.
 */
#include "worker_pool.h"

WorkerPool::WorkerPool(size_t threads, size_t max_waiting, std::function<void(std::function<void()>)> to_loop)
    : to_loop_(std::move(to_loop)), max_waiting_(max_waiting) {
    for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { worker(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

bool WorkerPool::run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        // The bound counts only queued jobs, not running ones; a stopping pool refuses all work.
        if (stopping_ || jobs_.size() >= max_waiting_) return false;
        jobs_.push_back(Job{std::move(work), std::move(done)});
    }
    wake_.notify_one();
    return true;
}

void WorkerPool::worker() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Checked before taking a job, so after shutdown no queued job starts.
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.work();
        to_loop_(std::move(job.done));
    }
}
