// A second connection to a picture table's SQLite store that holds its write lock, so that the
// table's next write fails as on a store it cannot write ("database is locked").
#pragma once

#include <sqlite3.h>

#include <string>

namespace testing_support {

class StoreWriteLock {
 public:
  // The store must exist: open the table first.
  explicit StoreWriteLock(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
  }
  ~StoreWriteLock() {
    if (held_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(db_);
  }
  StoreWriteLock(const StoreWriteLock&) = delete;
  StoreWriteLock& operator=(const StoreWriteLock&) = delete;

  bool held() const { return held_; }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace testing_support
