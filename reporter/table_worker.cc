// The picture table's worker thread. Every hand-over between it and the caller goes through one
// mutex, so whatever a job wrote is seen by the caller that waited for it, and the other way.
#include "reporter/table_worker.h"

#include "process/background_thread.h"

TableWorker::~TableWorker() {
  stop();
}

std::uint64_t TableWorker::post(Job job) {
  std::uint64_t number;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(std::move(job));
    number = ++posted_;
  }
  if (!thread_.joinable()) {
    thread_ = start_background_thread([this] { serve(); });
  } else {
    work_.notify_one();
  }
  return number;
}

void TableWorker::wait_for(std::uint64_t number) {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_ >= number; });
}

void TableWorker::wait_all() {
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [&] { return finished_ == posted_; });
  if (!fault_) return;
  std::exception_ptr kept = fault_;
  fault_ = nullptr;
  std::rethrow_exception(kept);
}

void TableWorker::stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  work_.notify_one();
  thread_.join();
  stopping_ = false;
}

void TableWorker::serve() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (stopping_) {
      finished_ += jobs_.size();
      jobs_.clear();
      done_.notify_all();
      return;
    }
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    const bool pass_over = fault_ != nullptr;
    lock.unlock();
    std::exception_ptr failed;
    if (!pass_over) {
      try {
        job();
      } catch (...) {
        failed = std::current_exception();
      }
    }
    job = nullptr;
    lock.lock();
    if (failed && !fault_) fault_ = failed;
    ++finished_;
    done_.notify_all();
  }
}
