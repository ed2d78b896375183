// The picture table's worker: a thread that runs the table's jobs one at a time, in the order
// they are handed over, while the caller goes on. The first fault of a job is kept and thrown to
// the caller when it next waits for every job; the jobs after it are passed over.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TableWorker {
 public:
  using Job = std::function<void()>;

  TableWorker() = default;
  ~TableWorker();
  TableWorker(const TableWorker&) = delete;
  TableWorker& operator=(const TableWorker&) = delete;

  // Hands a job over (the thread starts with the first); gives its number for wait_for.
  std::uint64_t post(Job job);
  // Waits until job `number` has run or been passed over.
  void wait_for(std::uint64_t number);
  // Waits until every job handed over has run or been passed over, then throws the kept fault,
  // if any. Until its next post the caller may use what the jobs use: the thread is idle.
  void wait_all();
  // Lets the job under way end, drops the others and ends the thread; the next post starts it
  // again. A kept fault stays kept.
  void stop();

 private:
  void serve();

  std::mutex mutex_;
  std::condition_variable work_;  // the thread waits here for a job or the stop
  std::condition_variable done_;  // the caller waits here for jobs to end
  std::deque<Job> jobs_;
  std::uint64_t posted_ = 0;
  std::uint64_t finished_ = 0;
  std::exception_ptr fault_;
  bool stopping_ = false;
  std::thread thread_;
};
