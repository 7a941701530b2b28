// A guard for tests that open a FIFO: after two seconds it opens the FIFO's two ends
// itself, without blocking, so that an open blocked on the FIFO returns (and the test
// fails on Fired()) instead of hanging the suite.
#pragma once

#include <fcntl.h>
#include <unistd.h>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>

class FifoWatchdog {
public:
    explicit FifoWatchdog(std::string path)
        : thread_([this, path] {
              for (int i = 0; i < 200 && !done_; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
              if (done_) return;
              fired_ = true;
              int reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK);
              int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
              std::this_thread::sleep_for(std::chrono::milliseconds(100));
              ::close(writer);
              ::close(reader);
          })
    {
    }
    ~FifoWatchdog()
    {
        done_ = true;
        thread_.join();
    }
    // True once it had to release a blocked open.
    bool Fired() const { return fired_; }

private:
    std::atomic<bool> done_{false};
    std::atomic<bool> fired_{false};
    std::thread thread_;
};
